/*
 * Tests for zixZavezuv::Editor, which shows a ContentEditor at a percent chosen from a menu under
 * a corner button and keeps that percent in a settings file. makeEditor builds the editor and
 * points its surface's clock at fakeNowMs. Time therefore moves only through advance, and the size
 * checks and fades run only when tick calls timerCallback. openWindow then places the editor in a
 * FakeHost whose mode decides how that host answers size requests. SetUp and TearDown delete the
 * settings file, so each test starts with nothing stored.
 */
#include "WrapperTestSupport.h"
#include "common/ScopedDeadline.h"
#include "common/ScopedFileSizeLimit.h"

using namespace wrapper_test;
using Surface = zixZavezuv::Surface;

namespace
{
// The settings file is found by this name, and the last test counts the files whose names hold it.
const juce::String productName = "Zorvath";

class ZavezuvEditorTest : public ::testing::Test
{
protected:
    void SetUp() override { settingsFile (productName).deleteFile(); }

    void TearDown() override
    {
        // The host is built around *editor, so it is destroyed first, while the editor still
        // exists.
        host.reset();
        editor.reset();
        settingsFile (productName).deleteFile();
    }

    void makeEditor (juce::AudioProcessor& p, int width = naturalWidth, int height = naturalHeight)
    {
        auto newContent = std::make_unique<ContentEditor> (p, width, height);
        // The raw pointer is taken before the move, because newContent is empty once it has been
        // moved.
        content = newContent.get();
        editor = std::make_unique<zixZavezuv::Editor> (p, std::move (newContent), productName,
                                                       makeMontserratMediumFont (18.0f));
        // Time starts where the constructor's request was made and moves only when a test says.
        fakeNowMs = juce::Time::getMillisecondCounterHiRes() + 1.0;
        surface().setClock ([this] { return fakeNowMs; });
    }

    void openWindow (FakeHost::Mode mode, int extraHeight = 0)
    {
        host = std::make_unique<FakeHost> (*editor, mode, extraHeight);
        pump (20);
    }

    Surface& surface() { return editor->getSurface(); }
    juce::Point<int> editorSize() const { return {editor->getWidth(), editor->getHeight()}; }
    // Each call is one pass of the size checks and fades. Time stays where it is, so a wait ends
    // only after advance.
    void tick (int times = 1)
    {
        for (int i = 0; i < times; ++i)
            surface().timerCallback();
    }
    void advance (double ms) { fakeNowMs += ms; }

    // Runs the size checks until the size the host shows is confirmed.
    void settle()
    {
        // No time is advanced here, so the 1500 ms give-up on a request that is not followed
        // cannot pass during settle.
        for (int i = 0; i < 6; ++i)
            tick();
    }

    void openMenuAndFinishFade()
    {
        clickOn (*host, surface().getResizeButton());
        ASSERT_EQ (surface().getMenuState(), Surface::menuOpening);
        advance (300);
        tick();
        ASSERT_EQ (surface().getMenuState(), Surface::menuOpen);
    }

    // Lets the posted release of the modal state run, then finishes the fade-out.
    void finishClosing()
    {
        pump (30);
        advance (300);
        tick();
    }

    // Returns nullptr when no menu is open or when no row has that percent, so a test can assert
    // that a size is not offered.
    Surface::Row* rowFor (int percent)
    {
        if (auto* menu = surface().getMenu())
            for (auto& row : menu->rows)
                if (row->getPercent() == percent)
                    return row.get();
        return nullptr;
    }

    DummyProcessor processor;
    std::unique_ptr<zixZavezuv::Editor> editor;
    ContentEditor* content = nullptr;
    std::unique_ptr<FakeHost> host;
    // This is reset in every makeEditor, so it carries nothing from one editor to the next.
    double fakeNowMs = 0.0;
};
} // namespace

TEST_F (ZavezuvEditorTest, StoredSizeOpensAtThatSizeWithoutRewritingTheFile)
{
    storePercentText (productName, "150");
    // The old date shows any rewrite of the file: opening at the stored size must leave both the
    // date and the text unchanged.
    const juce::Time longAgo (2020, 0, 1, 12, 0);
    ASSERT_TRUE (settingsFile (productName).setLastModificationTime (longAgo));

    makeEditor (processor);
    // 150 % of the natural 896 x 528 is 1344 x 792, and it is applied before any window exists.
    EXPECT_EQ (editorSize(), juce::Point<int> (1344, 792));

    openWindow (FakeHost::Mode::follows);
    settle();

    EXPECT_EQ (surface().getCurrentPercent(), 150);
    EXPECT_EQ (surface().getPendingPercent(), 0);
    EXPECT_EQ (editorSize(), juce::Point<int> (1344, 792));
    EXPECT_EQ (settingsFile (productName).getLastModificationTime(), longAgo);
    EXPECT_EQ (storedPercentText (productName), "150");
}

TEST_F (ZavezuvEditorTest, OddOrMissingStoredSizeGives100)
{
    const auto file = settingsFile (productName);
    // The cases are a percent the menu does not offer, text that is no number, a file that holds
    // only another key, no file at all, cut-off XML, and a plain file where the folder belongs.
    // Each case must give 100 %.
    const std::function<void()> writers[] = {
        [] { storePercentText (productName, "120"); },
        [] { storePercentText (productName, "big"); },
        [&]
        {
            file.deleteFile();
            juce::PropertiesFile::Options options;
            juce::PropertiesFile other (file, options);
            other.setValue ("scale", 150);
        },
        [&] { file.deleteFile(); },
        [&] { file.replaceWithText ("<?xml version=\"1.0\"?><PROPERTIES><VALUE name=\"percent\""); },
        [&]
        {
            const auto folder = file.getParentDirectory();
            folder.deleteRecursively();
            folder.getParentDirectory().createDirectory();
            folder.replaceWithText ("a file where the folder belongs");
        },
    };

    for (size_t i = 0; i < std::size (writers); ++i)
    {
        writers[i]();
        makeEditor (processor);
        EXPECT_EQ (surface().getSavedPercent(), 100) << "case " << i;
        EXPECT_EQ (editorSize(), juce::Point<int> (naturalWidth, naturalHeight)) << "case " << i;
        editor.reset();
        // The folder is removed both as a folder and as a file, because the last case leaves a
        // file in its place.
        file.getParentDirectory().deleteRecursively();
        file.getParentDirectory().deleteFile();
    }
}

// JUCE's settings reader expands entities without limit: this file would hang the window's
// opening for ever if it were read. It is neither read nor kept.
TEST_F (ZavezuvEditorTest, SettingsFileTheXmlScreenRefusesIsIgnoredAndReplacedOnTheNextStore)
{
    const auto file = settingsFile (productName);
    // The first text nests entity definitions; the second is well formed but padded with 70000
    // spaces. The test expects neither to be used.
    const juce::String refused[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE PROPERTIES [ <!ENTITY e0 \"AAAA\" > <!ENTITY e1 "
        "\"&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;&e0;\" > <!ENTITY e2 "
        "\"&e1;&e1;&e1;&e1;&e1;&e1;&e1;&e1;&e1;&e1;\" "
        "> ]><PROPERTIES><VALUE name=\"percent\" val=\"&e2;\"/></PROPERTIES>",
        "<PROPERTIES><VALUE name=\"percent\" val=\"150\"/></PROPERTIES>" +
            juce::String::repeatedString (" ", 70000),
    };

    for (const auto& text : refused)
    {
        file.getParentDirectory().createDirectory();
        ASSERT_TRUE (file.replaceWithText (text));
        {
            // The deadline covers only the constructor, where the settings are read.
            const ScopedDeadline deadline (std::chrono::seconds (20), "opening with a refused settings file");
            makeEditor (processor);
        }
        EXPECT_EQ (surface().getSavedPercent(), 100);

        openWindow (FakeHost::Mode::follows);
        settle();
        openMenuAndFinishFade();
        clickOn (*host, *rowFor (150));
        settle();
        // Picking a size writes over the refused file with a readable one.
        EXPECT_EQ (storedPercentText (productName), "150");

        host.reset();
        editor.reset();
        file.deleteFile();
    }
}

// 200 % of a 1000 x 600 interface needs 2032 pixels across, more than the 1920 x 1200 test
// screen; 150 % fits.
TEST_F (ZavezuvEditorTest, DisplayTooSmallSettlesOnTheLargestSizeThatFitsAndKeepsTheFile)
{
    storePercentText (productName, "200");
    makeEditor (processor, 1000, 600);
    // 200 % of 1000 x 600 is 2000 x 1200.
    EXPECT_EQ (editorSize(), juce::Point<int> (2000, 1200)); // off screen nothing is known yet

    openWindow (FakeHost::Mode::follows);
    settle();

    EXPECT_EQ (surface().getCurrentPercent(), 150);
    // 150 % gives 1500 x 900, which fits the 1920 x 1200 screen, while the file keeps 200.
    EXPECT_EQ (editorSize(), juce::Point<int> (1500, 900));
    EXPECT_EQ (storedPercentText (productName), "200");

    // The menu offers only the sizes that fit.
    openMenuAndFinishFade();
    ASSERT_NE (surface().getMenu(), nullptr);
    EXPECT_EQ (surface().getMenu()->rows.size(), 3u);
    // Three rows of 32 pixels plus 8 gives 104.
    EXPECT_EQ (surface().getMenu()->getHeight(), 3 * 32 + 8);
    EXPECT_EQ (rowFor (200), nullptr);
}

// A host that keeps a too large window: the smaller size is asked for once, not on every check.
TEST_F (ZavezuvEditorTest, TooLargeSizeIsShrunkOnceWhenTheHostRefusesTheSmallerOne)
{
    storePercentText (productName, "200");
    makeEditor (processor, 1000, 600);
    // The recorder counts each size the editor is given, so the count of 1500 x 900 shows how
    // often the smaller size was asked for.
    SizeRecorder recorder;
    editor->addComponentListener (&recorder);
    openWindow (FakeHost::Mode::ignoresRequests);

    settle();
    ASSERT_EQ (recorder.count ({1500, 900}), 1);

    // Each round goes 100 ms past the 1500 ms give-up; after five rounds the smaller size must
    // still have been asked for only once.
    for (int i = 0; i < 5; ++i)
    {
        advance (1600);
        settle();
    }

    EXPECT_EQ (recorder.count ({1500, 900}), 1);
    EXPECT_EQ (surface().getCurrentPercent(), 200) << "follows what the host shows";
    EXPECT_EQ (storedPercentText (productName), "200");
    editor->removeComponentListener (&recorder);
}

TEST_F (ZavezuvEditorTest, HostThatIgnoresARequestIsFollowedAgainAfter1500ms)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::ignoresRequests);
    settle();
    ASSERT_EQ (surface().getCurrentPercent(), 100);

    surface().setScale (150, true);
    // The editor takes the new size at once, even though the host ignores it.
    EXPECT_EQ (editorSize(), juce::Point<int> (1344, 792));

    tick();
    // After 1400 ms the request is still pending. 200 ms more makes 1600, which passes 1500, so
    // the request is dropped and the editor goes back to what the host shows.
    advance (1400);
    tick();
    EXPECT_EQ (surface().getPendingPercent(), 150) << "gave up before 1500 ms";

    advance (200);
    tick();
    EXPECT_EQ (surface().getPendingPercent(), 0);
    EXPECT_EQ (editorSize(), juce::Point<int> (naturalWidth, naturalHeight));

    settle();
    EXPECT_EQ (surface().getCurrentPercent(), 100);
    EXPECT_EQ (storedPercentText (productName), "100") << "what the window shows, not the size picked";
}

TEST_F (ZavezuvEditorTest, SizePickedFromTheMenuIsStoredOnceTheHostShowsItAndUsedByTheNextEditor)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);
    settle();

    openMenuAndFinishFade();
    auto* row150 = rowFor (150);
    ASSERT_NE (row150, nullptr);
    clickOn (*host, *row150);

    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
    EXPECT_EQ (editorSize(), juce::Point<int> (1344, 792));
    tick();
    // One tick sees the host at the new size; the second confirms it, and only then is the size
    // stored.
    EXPECT_EQ (storedPercentText (productName), "<none>") << "stored before the host was seen twice";
    tick();
    EXPECT_EQ (surface().getCurrentPercent(), 150);
    EXPECT_EQ (storedPercentText (productName), "150");

    host.reset();
    editor.reset();
    // A fresh editor reads the stored 150 and opens at 1344 x 792.
    makeEditor (processor);
    EXPECT_EQ (editorSize(), juce::Point<int> (1344, 792));
}

// A host that never goes below the size it opened at (100 %): 75 % picked at 200 % ends at
// 100 %, which is stored and opens the next window.
TEST_F (ZavezuvEditorTest, PickedSizeTheHostWillNotShowStoresTheSizeTheWindowSettlesOn)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::staysAtLeastOpeningSize);
    settle();
    surface().setScale (200, true);
    settle();
    ASSERT_EQ (surface().getCurrentPercent(), 200);
    ASSERT_EQ (storedPercentText (productName), "200");

    surface().setScale (75, true);
    tick();
    // 1600 ms passes the 1500 ms give-up, so the pending 75 % is dropped. The window then settles
    // on 100 %, the smallest size this host shows, and that size is stored.
    advance (1600);
    settle();

    EXPECT_EQ (surface().getPendingPercent(), 0);
    EXPECT_EQ (surface().getCurrentPercent(), 100);
    EXPECT_EQ (editorSize(), juce::Point<int> (naturalWidth, naturalHeight));
    EXPECT_EQ (storedPercentText (productName), "100");

    host.reset();
    editor.reset();
    makeEditor (processor);
    EXPECT_EQ (editorSize(), juce::Point<int> (naturalWidth, naturalHeight));
}

// The standalone window is taller than the editor by its own notice strip, so its size never
// equals an interface size; there the editor's own size counts.
TEST_F (ZavezuvEditorTest, StandaloneWindowConfirmsAndStoresAChosenSize)
{
    // This setting applies to the next processor constructed. It is put back right after, so
    // processors made later are not standalone.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    DummyProcessor standaloneProcessor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (standaloneProcessor.wrapperType, juce::AudioProcessor::wrapperType_Standalone);

    makeEditor (standaloneProcessor);
    // The host is 36 pixels taller than the editor, so the host's size never matches an interface
    // size.
    openWindow (FakeHost::Mode::follows, 36);
    settle();
    EXPECT_EQ (surface().getCurrentPercent(), 100);

    openMenuAndFinishFade();
    auto* row75 = rowFor (75);
    ASSERT_NE (row75, nullptr);
    clickOn (*host, *row75);
    settle();

    EXPECT_EQ (surface().getCurrentPercent(), 75);
    EXPECT_EQ (surface().getPendingPercent(), 0);
    // 75 % of 896 x 528 is 672 x 396.
    EXPECT_EQ (editorSize(), juce::Point<int> (672, 396));
    EXPECT_EQ (storedPercentText (productName), "75");

    host.reset();
    editor.reset();
}

TEST_F (ZavezuvEditorTest, HostSizeIsTakenWithinOnePixel)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::ignoresRequests);

    editor->setSize (1344, 792);
    // 1345 x 791 is one pixel from 1344 x 792 in each direction, so it counts as 150 %. In the
    // next case 1347 is three pixels wide of 1344, which gives 0, meaning no size was found.
    host->setSize (1345, 791);
    EXPECT_EQ (surface().detectHostScale(), 150);

    host->setSize (1347, 792);
    EXPECT_EQ (surface().detectHostScale(), 0);

    // Off the desktop nothing is known.
    host->removeFromDesktop();
    host->setSize (1344, 792);
    EXPECT_EQ (surface().detectHostScale(), 0);
}

TEST_F (ZavezuvEditorTest, MenuRowsAndBoxSitAboveTheCornerButtonAtNaturalSize)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);
    settle();
    openMenuAndFinishFade();

    auto* menu = surface().getMenu();
    auto* box = surface().getMenuBox();
    ASSERT_NE (menu, nullptr);
    ASSERT_NE (box, nullptr);

    // Four rows of 32 starting at y 4, with 4 pixels below the last row, make 136 pixels (4 x 32 +
    // 8).
    EXPECT_EQ (menu->getBounds(), juce::Rectangle<int> (0, 0, 80, 136));
    const int expectedY[] = {4, 36, 68, 100};
    const char* expectedText[] = {"75%", "100%", "150%", "200%"};

    for (size_t i = 0; i < 4; ++i)
    {
        const auto& row = *menu->rows[i];
        EXPECT_EQ (row.getBounds(), juce::Rectangle<int> (0, expectedY[i], 80, 32));
        EXPECT_EQ (row.getButtonText(), expectedText[i]);
        EXPECT_EQ (row.isCurrent, row.getPercent() == 100);
        EXPECT_TRUE (row.isEnabled());
    }

    EXPECT_EQ (box->getParentComponent(), content);
    // In the content's coordinates the box ends at x 856 and y 520, beside the corner button at
    // (860, 494, 28, 28).
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (776, 384, 80, 136));
    EXPECT_TRUE (box->isCurrentlyModal());
    EXPECT_FLOAT_EQ (box->getAlpha(), 1.0f);
    EXPECT_TRUE (surface().getResizeButton().isMenuOpen());
}

TEST_F (ZavezuvEditorTest, EscapeClosesTheMenuAndIsConsumedOtherKeysAreNot)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);
    settle();
    openMenuAndFinishFade();
    auto* box = surface().getMenuBox();

    // These keys return false, so they go on to other handlers and the menu stays open.
    EXPECT_FALSE (box->keyPressed (juce::KeyPress ('a')));
    EXPECT_FALSE (box->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpen);

    // Escape is consumed. It starts the fade-out; the box is not removed at once.
    EXPECT_TRUE (box->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);

    finishClosing();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    EXPECT_EQ (surface().getMenuBox(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

TEST_F (ZavezuvEditorTest, ClickOutsideClosesTheMenuWithoutReachingTheControlUnderIt)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);
    settle();
    openMenuAndFinishFade();

    clickOn (*host, content->controls[2]);
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
    // While the box is modal, the click only closes the menu; after the close, the same click
    // reaches the control.
    EXPECT_EQ (content->totalClicks(), 0);

    finishClosing();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);

    clickOn (*host, content->controls[2]);
    EXPECT_EQ (content->clicks[2], 1);
}

TEST_F (ZavezuvEditorTest, ClickOnTheCornerButtonWhileTheMenuOpensClosesItForGood)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);
    settle();

    clickOn (*host, surface().getResizeButton());
    ASSERT_EQ (surface().getMenuState(), Surface::menuOpening);
    // The click comes 100 ms into the 300 ms opening fade, and a second click on the button during
    // it starts the close.
    advance (100);
    tick();

    clickOn (*host, surface().getResizeButton());
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosing);
    finishClosing();
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    EXPECT_FALSE (surface().getResizeButton().isMenuOpen());
}

TEST_F (ZavezuvEditorTest, ClickOnTheCornerButtonWhileASizeIsPendingIsIgnored)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);
    settle();

    // With false, 150 % stays pending; a click on the corner button during that time opens no
    // menu.
    surface().setScale (150, false);
    ASSERT_EQ (surface().getPendingPercent(), 150);
    clickOn (*host, surface().getResizeButton());

    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    EXPECT_EQ (surface().getMenuBox(), nullptr);
}

TEST_F (ZavezuvEditorTest, ReopeningDuringTheFadeOutReusesTheMenuFromTheAlphaReached)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);
    settle();
    openMenuAndFinishFade();
    auto* menu = surface().getMenu();

    surface().closeMenu();
    advance (100);
    tick();
    // 100 ms into the fade-out the alpha has dropped from 1 to about 0.6.
    const auto alphaReached = surface().getMenuBox()->getAlpha();
    EXPECT_NEAR (alphaReached, 0.6f, 0.01f);

    // Reopening keeps the same menu object and fades in from the alpha already reached, not from
    // 0.
    surface().showMenu();
    EXPECT_EQ (surface().getMenu(), menu);
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpening);
    tick();
    EXPECT_NEAR (surface().getMenuBox()->getAlpha(), alphaReached, 0.01f);

    // The release posted by the close must not undo the reopened box's modal state.
    pump (30);
    advance (300);
    tick();
    EXPECT_EQ (surface().getMenuState(), Surface::menuOpen);
    EXPECT_TRUE (surface().getMenuBox()->isCurrentlyModal());
}

TEST_F (ZavezuvEditorTest, MousePositionsReachTheRightControlAtEverySize)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);

    for (auto percent : {75, 100, 150, 200})
    {
        SCOPED_TRACE (percent);
        surface().setScale (percent, false);
        settle();
        ASSERT_EQ (surface().getCurrentPercent(), percent);

        for (int i = 0; i < ContentEditor::numControls; ++i)
        {
            const auto before = content->clicks;
            // Where the control's centre lands on screen at this scale, worked out by hand.
            const auto centre = content->controls[(size_t)i].getBounds().getCentre();
            // The centre is scaled by the percent with integer division; for example, (100, 50) at
            // 150 % becomes (150, 75). Only control i may gain a click.
            clickAt (*host, {centre.x * percent / 100, centre.y * percent / 100});

            for (int j = 0; j < ContentEditor::numControls; ++j)
                EXPECT_EQ (content->clicks[(size_t)j], before[(size_t)j] + (i == j ? 1 : 0))
                    << "control " << i;
        }

        // The corner button sits at (860, 494, 28, 28) in the interface's own coordinates.
        clickAt (*host, {874 * percent / 100, 508 * percent / 100});
        EXPECT_EQ (surface().getMenuState(), Surface::menuOpening);
        // The menu closes with no fade, so the next size starts with the menu closed.
        surface().closeMenuNow();
    }
}

TEST_F (ZavezuvEditorTest, ForwardsHostQueriesToTheWrappedEditor)
{
    makeEditor (processor);
    // The expected values are the content's own answers to these queries, passed through by the
    // editor.
    EXPECT_EQ (editor->getControlParameterIndex (content->controls[0]), 7);
    EXPECT_EQ (editor->getControlParameterIndex (content->controls[1]), -1);
    EXPECT_EQ (editor->getWrappedEditor(), content);
}

TEST_F (ZavezuvEditorTest, ContentThatChangesSizeIsShownAtTheSameScale)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);
    surface().setScale (150, false);
    settle();
    openMenuAndFinishFade();

    // A content resize closes the menu at once, skipping the closing state. The new 1000 x 600
    // content is shown at the same 150 %, which gives 1500 x 900.
    content->setSize (1000, 600);
    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    EXPECT_EQ (editorSize(), juce::Point<int> (1500, 900));
    settle();
    EXPECT_EQ (surface().getCurrentPercent(), 150);
}

TEST_F (ZavezuvEditorTest, HidingTheWindowClosesTheMenuAtOnce)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);
    settle();
    openMenuAndFinishFade();

    host->setVisible (false);
    // One tick after the host is hidden, the menu is gone, with no fade and no modal component
    // left.
    tick();

    EXPECT_EQ (surface().getMenuState(), Surface::menuClosed);
    EXPECT_EQ (surface().getMenuBox(), nullptr);
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
}

// Root ignores permissions, so the settings folder is made unusable by a plain file in its place.
TEST_F (ZavezuvEditorTest, SizeIsStillAppliedWhenTheSettingsCannotBeWritten)
{
    const auto folder = settingsFile (productName).getParentDirectory();
    folder.deleteRecursively();
    folder.getParentDirectory().createDirectory();
    // With a plain file where the folder should be, the settings file cannot be created.
    ASSERT_TRUE (folder.replaceWithText ("not a folder"));

    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);
    settle();
    openMenuAndFinishFade();
    clickOn (*host, *rowFor (150));
    settle();

    EXPECT_EQ (surface().getCurrentPercent(), 150);
    // 150 % still applies, so the editor is 1344 x 792 even though nothing could be stored.
    EXPECT_EQ (editorSize(), juce::Point<int> (1344, 792));
    EXPECT_TRUE (folder.existsAsFile());
    folder.deleteFile();
}

// A full disk or a quota, as a file-size limit: the stored size stays whole when the new one
// cannot be written at all (0) or only in part (40 of its 120 or so bytes), and nothing is left
// beside it. The size picked still applies to the open window.
TEST_F (ZavezuvEditorTest, AStoreThatFailsOrComesUpShortKeepsTheStoredSize)
{
    const auto file = settingsFile (productName);
    for (const rlim_t limit : {rlim_t (0), rlim_t (40)})
    {
        storePercentText (productName, "200");
        juce::MemoryBlock before;
        ASSERT_TRUE (file.loadFileAsData (before));
        makeEditor (processor);
        openWindow (FakeHost::Mode::follows);
        settle();
        openMenuAndFinishFade();
        {
            // The limit applies only while the size is picked and settled, so later writes and the
            // test's own reads are unaffected.
            const ScopedFileSizeLimit limited (limit);
            ASSERT_TRUE (limited.isApplied());
            clickOn (*host, *rowFor (150));
            settle();
        }

        EXPECT_EQ (surface().getCurrentPercent(), 150) << limit;
        juce::MemoryBlock after;
        EXPECT_TRUE (file.loadFileAsData (after));
        // The file's bytes must match those read before the store. Only one matching file may
        // remain, so nothing partial is left beside it.
        EXPECT_EQ (after, before) << limit;
        EXPECT_EQ (
            file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*Zavezuv-Zorvath*"), 1);
        host.reset();
        editor.reset();
    }
}

// The modal release posted by a close arrives after the window is gone.
TEST_F (ZavezuvEditorTest, ClosingTheWindowWhileTheMenuFadesOutLeavesNothingBehind)
{
    makeEditor (processor);
    openWindow (FakeHost::Mode::follows);
    settle();
    openMenuAndFinishFade();

    // The fade-out starts and the window goes before the posted release can run. pump lets that
    // release run afterwards, and no modal component may remain.
    surface().closeMenu();
    host.reset();
    editor.reset();
    pump (50);

    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
