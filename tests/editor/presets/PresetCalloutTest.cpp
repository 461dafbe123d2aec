/*
 * Exercises the preset callout list through the real editor: how rows are grouped, marked, sized
 * and scrolled; how a header click collapses a folder; how a row click loads a preset; and how a
 * click outside, the display button, another thread or closing the window shuts the list. Most
 * tests open it with togglePresetCallout, pump the message loop so timers run, and then read
 * calloutContent's allRows and visibleRows or send real events through the peer. The install
 * notice's share of the box is checked, and the last test writes a screenshot and samples its
 * pixels.
 */
#include "PresetBrowserTestSupport.h"
#include "common/ScreenshotWriter.h"

#include "editor/MillisecondGuardDetail.h"
#include "engine/ParameterIds.h"
#include "state/FactoryPresetInstaller.h"

#include <thread>

namespace
{
// Keeps just the folder header labels, in row order, so group order can be compared without the
// preset rows in between.
std::vector<juce::String> headerLabels (const std::vector<PresetMenuRow>& rows)
{
    std::vector<juce::String> labels;
    for (const auto& row : rows)
        if (row.type == PresetMenuRow::folderHeader)
            labels.push_back (row.label);
    return labels;
}

} // namespace

TEST_F (BrowserFixture, CalloutGroupsThePresetsAndMarksTheCurrentOne)
{
    editor->loadPresetByName ("User/Warm");
    editor->togglePresetCallout();
    auto* content = calloutContent();
    ASSERT_NE (content, nullptr);

    // Factory first, then the folders in natural order, the root file under a second USER.
    EXPECT_EQ (headerLabels (content->allRows),
               (std::vector<juce::String>{"FACTORY", "LIVE", "USER", "USER"}));
    // Row 1 follows the FACTORY header; the list ends with the last preset, here the root-level
    // Loose, then a separator, save and delete.
    const auto& rows = content->allRows;
    EXPECT_EQ (rows[1].key, "Factory/Default");
    EXPECT_EQ (rows[rows.size() - 3].type, PresetMenuRow::separator);
    EXPECT_EQ (rows[rows.size() - 2].type, PresetMenuRow::saveAction);
    EXPECT_EQ (rows.back().type, PresetMenuRow::deleteAction);
    EXPECT_EQ (rows[rows.size() - 4].key, "Loose");

    // Exactly one row across the whole list is marked current: Warm, loaded above.
    int current = 0;
    for (const auto& row : rows)
        current += row.isCurrent ? 1 : 0;
    EXPECT_EQ (current, 1);
    const auto warm = visibleRowIndex ("Warm");
    ASSERT_GE (warm, 0);
    EXPECT_TRUE (content->visibleRows[(size_t)warm].isCurrent);
    EXPECT_TRUE (content->canDeleteCurrent);

    // Pinned under the bar, as wide as it, ten rows high, scrolled to just above the current row.
    auto* box = callout();
    // The box is pinned in place by a timer, so the loop runs before its bounds are read.
    pump (50);
    // Ten rows of 28 plus 8 gives 288, the same sum as 6 * 28 + 8 in the collapse test; the top
    // sits 6 px below the display button.
    EXPECT_EQ (box->getBounds(),
               juce::Rectangle<int> (
                   editor->previousPresetButton.getX(), editor->presetDisplayButton.getBottom() + 6,
                   editor->nextPresetButton.getRight() - editor->previousPresetButton.getX(), 288));
    // The largest scroll offset is the height of all rows minus the viewport; the view should
    // start one row above Warm, clamped to that offset, so if Warm were row 12 it would start at
    // 28 * 11 = 308 unless lastStart is smaller.
    const auto lastStart = 28 * content->getNumRows() - content->listBox.getViewport()->getViewHeight();
    EXPECT_EQ (content->listBox.getViewport()->getViewPositionY(), juce::jmin (28 * (warm - 1), lastStart));
    EXPECT_EQ (content->listBox.getSelectedRow(), warm);
    // All three bar buttons carry menuHoverLock while the list is open; later tests check that
    // closing clears it.
    for (auto* button :
         {&editor->previousPresetButton, &editor->presetDisplayButton, &editor->nextPresetButton})
        EXPECT_TRUE ((bool)button->getProperties()["menuHoverLock"]);
}

// Another instance saved a preset and another program removed one since the list was last read:
// the list shows the folder as it is now.
TEST_F (BrowserFixture, OpeningTheListReadsTheFolderAgain)
{
    // Both disk changes happen after the load and before opening, so only a fresh read on opening
    // can show them.
    editor->loadPresetByName ("User/Warm");
    presets.writePreset ("User/Saved Elsewhere.zix");
    presets.root.getChildFile ("User/Bass2.zix").deleteFile();

    editor->togglePresetCallout();
    ASSERT_NE (calloutContent(), nullptr);
    EXPECT_GE (visibleRowIndex ("Saved Elsewhere"), 0);
    EXPECT_LT (visibleRowIndex ("Bass2"), 0);
    EXPECT_GE (visibleRowIndex ("Warm"), 0);
}

TEST_F (BrowserFixture, CollapsedFoldersStayCollapsedAndShrinkTheBox)
{
    showOnDesktop();
    // Nine rows: the FACTORY header and three presets, the USER header and Warm, then separator,
    // save and delete.
    keepOnlyPresets ({"Factory/Default.zix", "Factory/Bass 10.zix", "Factory/Bass 2.zix", "User/Warm.zix"});
    editor->togglePresetCallout();
    auto* content = calloutContent();
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->getNumRows(), 9);
    EXPECT_EQ (content->getHeight(), 260);
    pump (300);

    // Row 0 is the FACTORY header; collapsing it hides three presets, 9 - 3 = 6 rows, and USER
    // moves up to row 1.
    clickAt (rowCentre (0));
    ASSERT_EQ (calloutContent(), content) << "a header click keeps the list open";
    EXPECT_EQ (content->getNumRows(), 6);
    EXPECT_EQ (content->visibleRows[1].label, "USER");
    // The box shrinks with the list: 6 * 28 + 8 = 176.
    EXPECT_EQ (callout()->getHeight(), 6 * 28 + 8);
    EXPECT_FALSE (editor->expandedFolders["Factory"]);
    pump (50);
    EXPECT_EQ (callout()->getY(), editor->presetDisplayButton.getBottom() + 6) << "stays pinned";

    // The test waits for the box to go before reopening; the collapsed state is kept in the
    // editor's expandedFolders, so the reopened list still has 6 rows.
    editor->dismissPresetCallout();
    ASSERT_TRUE (pumpUntil ([this] { return callout() == nullptr; }));
    editor->showPresetCalloutMenu();
    ASSERT_NE (calloutContent(), nullptr);
    EXPECT_EQ (calloutContent()->getNumRows(), 6);
}

TEST_F (BrowserFixture, ClickingAPresetRowLoadsItAndClosesTheList)
{
    showOnDesktop();
    editor->togglePresetCallout();
    ASSERT_NE (calloutContent(), nullptr);
    pump (300);
    // The first row after the LIVE header is the nested Live/Sub/Bass; it is scrolled into view so
    // that rowCentre lands on it.
    const auto row = visibleRowIndex ("LIVE") + 1;
    ASSERT_EQ (calloutContent()->visibleRows[(size_t)row].key, "Live/Sub/Bass");
    calloutContent()->listBox.scrollToEnsureRowIsOnscreen (row);

    clickAt (rowCentre (row));
    EXPECT_EQ (activeKey(), "Live/Sub/Bass");
    // The display shows only the last part of the key, with a space on each side.
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Bass ");
    // The box goes once the loop has run, and the hover lock is cleared with it.
    EXPECT_TRUE (pumpUntil ([this] { return callout() == nullptr; }));
    EXPECT_FALSE ((bool)editor->presetDisplayButton.getProperties()["menuHoverLock"]);
}

TEST_F (BrowserFixture, ListStaysOpenUntilAClickOutsideIt)
{
    showOnDesktop();
    editor->togglePresetCallout();
    ASSERT_NE (callout(), nullptr);
    pump (600); // longer than any foreground check would wait
    ASSERT_NE (callout(), nullptr);
    EXPECT_TRUE (callout()->isShowing());
    EXPECT_FLOAT_EQ (callout()->getAlpha(), 1.0f);

    const auto keyBefore = activeKey();
    // A click away from the box only closes it; the active key is unchanged.
    clickAt ({40, 500});
    EXPECT_TRUE (pumpUntil ([this] { return callout() == nullptr; }));
    EXPECT_EQ (activeKey(), keyBefore);
    EXPECT_FALSE ((bool)editor->nextPresetButton.getProperties()["menuHoverLock"]);
}

TEST_F (BrowserFixture, DeleteRowWithAFactoryPresetOnlyClosesTheList)
{
    showOnDesktop();
    editor->togglePresetCallout();
    auto* content = calloutContent();
    ASSERT_NE (content, nullptr);
    // With a factory preset active, canDeleteCurrent is false.
    EXPECT_FALSE (content->canDeleteCurrent);
    int deleteRequests = 0;
    // The handler is swapped for a counter, so the test sees whether a delete would be requested
    // without any dialog opening.
    content->onDeletePreset = [&deleteRequests] { ++deleteRequests; };
    pump (300);

    auto& list = content->listBox;
    // The last row is the delete action, scrolled into view before the click.
    list.scrollToEnsureRowIsOnscreen (content->getNumRows() - 1);
    clickAt (rowCentre (content->getNumRows() - 1));
    EXPECT_EQ (deleteRequests, 0);
    EXPECT_TRUE (pumpUntil ([this] { return callout() == nullptr; }));
}

TEST_F (BrowserFixture, DisplayClickTogglesTheListAndCannotReopenItInTheSameGesture)
{
    // Called directly, with no peer and no mouse gesture.
    editor->buttonClicked (&editor->presetDisplayButton);
    ASSERT_NE (callout(), nullptr);
    const auto beforeClose = juce::Time::getMillisecondCounter();
    editor->buttonClicked (&editor->presetDisplayButton);
    const auto afterClose = juce::Time::getMillisecondCounter();
    EXPECT_EQ (editor->presetCallout, nullptr);
    // Closing sets the reopen deadline 220 ms after the close; the upper bound allows for the time
    // the call took, so a close taking 3 ms allows 220 to 223.
    const auto blockedFor = editor->calloutReopenBlockedUntilMs - beforeClose;
    EXPECT_GE (blockedFor, 220u);
    EXPECT_LE (blockedFor, 220u + (afterClose - beforeClose));

    // While the block lasts a click does nothing; once it has passed the list opens again.
    editor->calloutReopenBlockedUntilMs = juce::Time::getMillisecondCounter() + 60000;
    editor->buttonClicked (&editor->presetDisplayButton);
    EXPECT_EQ (editor->presetCallout, nullptr);
    editor->calloutReopenBlockedUntilMs = juce::Time::getMillisecondCounter();
    editor->buttonClicked (&editor->presetDisplayButton);
    EXPECT_NE (callout(), nullptr);
}

// X11 wheel notches are never smooth; a notch over a row must scroll the list once.
TEST_F (BrowserFixture, OneWheelNotchOverARowScrollsTheListOnce)
{
    showOnDesktop();
    editor->togglePresetCallout();
    auto* content = calloutContent();
    ASSERT_NE (content, nullptr);
    pump (300);
    auto* viewport = content->listBox.getViewport();
    // Starting from the top lets one notch's offset be compared against zero.
    viewport->setViewPosition (0, 0);

    juce::MouseWheelDetails notch;
    notch.deltaX = 0.0f;
    // A notch is -50/256, neither smooth nor inertial.
    notch.deltaY = -50.0f / 256.0f;
    notch.isReversed = false;
    notch.isSmooth = false;
    notch.isInertial = false;

    const auto position = rowCentre (3);
    // The pointer moves over row 3 first, so the peer has a component under it when the wheel
    // event arrives.
    mouseAt (position, {});
    editor->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(),
                                         juce::Time::currentTimeMillis(), notch);
    // 50 / 256 * 14 * 28 = 76.5625, rounded to 77 px; a notch handled twice would scroll about
    // twice as far.
    const auto oneStep = juce::roundToInt (50.0f / 256.0f * 14.0f * 28.0f);
    EXPECT_EQ (viewport->getViewPositionY(), oneStep);
}

TEST_F (BrowserFixture, DismissFromAnotherThreadClosesTheListOnTheMessageThread)
{
    editor->togglePresetCallout();
    ASSERT_NE (callout(), nullptr);
    // The call finishes on the other thread before the join, and the check after the join shows
    // nothing has closed yet.
    std::thread other ([this] { editor->dismissPresetCallout(); });
    other.join();
    EXPECT_NE (editor->presetCallout, nullptr) << "nothing is touched off the message thread";
    // The close happens only once the message loop runs.
    EXPECT_TRUE (pumpUntil ([this] { return editor->presetCallout == nullptr; }));
}

TEST_F (BrowserFixture, ClosingTheWindowWithTheListOpenLeavesNothingModal)
{
    showOnDesktop();
    editor->togglePresetCallout();
    // The SafePointer turns null when the box is deleted, which the wait below relies on.
    juce::Component::SafePointer<juce::Component> box (callout());
    ASSERT_NE (box, nullptr);
    // The window and the editor go while the box is still up; no modal component may be left
    // behind.
    editor->removeFromDesktop();
    editor.reset();
    EXPECT_EQ (juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_TRUE (pumpUntil ([&box] { return box == nullptr; })) << "box and list are deleted";
}

TEST_F (BrowserFixture, InstallProblemNoticeTakesAtMostHalfTheList)
{
    // The flag is read when the list opens and is cleared right after, before any ASSERT can
    // return early and leave it set for later tests.
    installProblemFlag = true;
    keepOnlyPresets ({"Factory/Default.zix", "Factory/A.zix", "Factory/B.zix", "Factory/C.zix",
                      "Factory/D.zix", "Factory/E.zix"});
    editor->togglePresetCallout();
    auto* content = calloutContent();
    installProblemFlag = false;
    ASSERT_NE (content, nullptr);
    // Ten rows: FACTORY and its six presets plus the three action rows, so the content is 10 * 28
    // + 8 = 288 px.
    ASSERT_EQ (content->getNumRows(), 10);
    EXPECT_EQ (content->getHeight(), 288);
    EXPECT_TRUE (content->noticeLabel.isVisible());
    EXPECT_EQ (content->noticeLabel.getText(),
               "Some factory presets couldn't be updated. If this continues, contact support.");
    EXPECT_GT (content->noticeLabel.getHeight(), 0);
    // 140 stays below half of 288.
    EXPECT_LE (content->noticeLabel.getHeight(), 140);
    // The list starts 4 px below the notice and ends at 284, 4 px above the bottom of the content.
    EXPECT_EQ (content->listBox.getY(), 4 + content->noticeLabel.getHeight());
    EXPECT_EQ (content->listBox.getBottom(), 284);
}

// The window at 100 % with the list open over it, the factory group collapsed, the current
// preset ticked and the pointer over another row, for a person to look at.
TEST_F (BrowserFixture, PresetListScreenshot)
{
    showOnDesktop();
    editor->loadPresetByName ("Live/Sub/Bass");
    // Set before opening, so the list is built with Factory already collapsed.
    editor->expandedFolders["Factory"] = false;
    editor->togglePresetCallout();
    auto* content = calloutContent();
    ASSERT_NE (content, nullptr);
    pump (400);
    content->listBox.getViewport()->setViewPosition (0, 0); // scrolled up to the collapsed group

    const auto hovered = visibleRowIndex ("Bass2");
    mouseAt (rowCentre (hovered) - juce::Point<int> (40, 0), {}); // entering the row, then moving in it
    mouseAt (rowCentre (hovered), {});
    pump (50);
    // Passing this shows the hovered row is tracked from real move events.
    ASSERT_EQ (content->listBox.hoveredRow, hovered);

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    writeScreenshot (image, "preset-list.png");

    // With Factory collapsed the list begins with FACTORY, then the LIVE group with the current
    // Bass, then USER; row 4, the plain bass row, is the comparison for hover.
    const std::vector<juce::String> top{"FACTORY", "LIVE", "Bass", "USER", "bass", "Bass2"};
    for (size_t i = 0; i < top.size(); ++i)
        EXPECT_EQ (content->visibleRows[i].label, top[i]);
    EXPECT_TRUE (content->visibleRows[2].isCurrent);

    // The current row's dark fill, the hovered row's grey, nothing behind a plain row.
    const auto rowPixel = [&] (int row)
    {
        // Samples 30 px in from the row's right edge at its vertical centre; the snapshot covers
        // the editor's local bounds, so editor coordinates index it directly.
        const auto area =
            editor->getLocalArea (&content->listBox, content->listBox.getRowPosition (row, true));
        return image.getPixelAt (area.getRight() - 30, area.getCentreY());
    };
    EXPECT_EQ (rowPixel (2), juce::Colour (0xFF1C1C1C));
    // The hovered row must be brighter than the plain row by more than 0.1.
    EXPECT_GT (rowPixel (hovered).getBrightness(), rowPixel (4).getBrightness() + 0.1f);
    // The whole list box must lie inside the callout's bounds.
    EXPECT_TRUE (callout()->getBounds().contains (
        editor->getLocalArea (&content->listBox, content->listBox.getLocalBounds())));
}
