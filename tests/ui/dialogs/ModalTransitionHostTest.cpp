/*
 * Exercises EmbeddedDialogHost directly. The fixture builds hosts around fixed-size contents the
 * way the factory does, adds them over a white parent and calls beginOpen. It records the codes
 * keys produce and which hosts finished closing. Tests follow the fades through the backdrop
 * level, the content's alpha and a corner pixel of the parent, including a second host taking the
 * dim from the first and handing it back. Others check how Return, Escape and clicks are routed.
 */
#include "DialogTestSupport.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/ZixModalContent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace DialogTestSupport;
using ZixDialog::EmbeddedDialogHost;

namespace
{
// Content of a set size whose returnKeyConfirms answer decides whether a plain Return confirms.
struct SizedContent : ZixDialog::ZixModalContent
{
    SizedContent (int w, int h, bool returnConfirms = true) : confirms (returnConfirms) { setSize (w, h); }
    bool returnKeyConfirms() override { return confirms; }
    bool confirms;
};

// Hosts over a white parent, shown the way the factory shows them.
struct HostFixture : ::testing::Test
{
    HostFixture()
    {
        parent.setSize (400, 300);
        parent.setVisible (true);
    }

    // Hosts stay owned by the fixture after closing, so tests can still read them. closedHosts
    // records only closes that finished.
    EmbeddedDialogHost& open (bool returnConfirms = true)
    {
        auto* host = new EmbeddedDialogHost (new SizedContent (200, 100, returnConfirms), {});
        host->closeCallback = [this] (int code) { codes.push_back (code); };
        hosts.emplace_back (host);
        parent.addAndMakeVisible (host);
        host->setBounds (parent.getLocalBounds());
        host->beginOpen();
        return *host;
    }

    void close (EmbeddedDialogHost& host)
    {
        // The lambda runs when the fade-out ends. The host it captures by reference stays alive in
        // hosts for the whole test.
        host.beginClose ([this, &host] { closedHosts.push_back (&host); });
    }

    // The parent's pixel in a corner, away from the contents.
    juce::Colour cornerPixel() { return parent.createComponentSnapshot ({0, 0, 4, 4}).getPixelAt (1, 1); }

    struct WhiteParent : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::white); }
    } parent;
    std::vector<std::unique_ptr<EmbeddedDialogHost>> hosts;
    std::vector<int> codes;
    std::vector<EmbeddedDialogHost*> closedHosts;
};

// White under black at alpha a.
juce::uint8 dimmedWhite (float level)
{
    // A full dim darkens white to 255 times 0.45, which is 114.75 and rounds to 115.
    return (juce::uint8)juce::roundToInt (255.0f * (1.0f - level * 0.55f));
}
} // namespace

// The dim level and the content's alpha rise together from near zero to 1 without ever going back.
// The corner ends at fully dimmed white.
TEST_F (HostFixture, FirstDialogFadesDimAndContentInAlongOneCurve)
{
    auto& host = open();
    EXPECT_LT (host.getBackdropLevel(), 0.05f);
    EXPECT_EQ (host.getChildComponent (0)->getAlpha(), 0.0f);

    // Content alpha and dim level move together, never backwards, and end at full.
    float lastLevel = 0.0f;
    pumpUntil (
        [&]
        {
            const auto level = host.getBackdropLevel();
            EXPECT_GE (level, lastLevel);
            // A component keeps its alpha in one byte.
            EXPECT_NEAR (host.getChildComponent (0)->getAlpha(), level, 1.0f / 255.0f);
            lastLevel = level;
            return level >= 1.0f;
        });
    EXPECT_EQ (host.getBackdropLevel(), 1.0f);
    EXPECT_EQ (host.getChildComponent (0)->getAlpha(), 1.0f);
    EXPECT_NEAR (cornerPixel().getRed(), dimmedWhite (1.0f), 2);
}

TEST_F (HostFixture, SecondDialogKeepsTheDimSteadyAndHandsItBack)
{
    auto& first = open();
    pump (afterFadeMs);
    const auto fullDim = cornerPixel();

    auto& second = open();
    EXPECT_FALSE (first.drawsDimBackdrop());
    EXPECT_TRUE (second.drawsDimBackdrop());
    EXPECT_EQ (second.getBackdropLevel(), 1.0f);
    // Twenty frames of 16 ms, longer than a 250 ms fade, with the corner unchanged throughout.
    for (int i = 0; i < 20; ++i, pump (16))
        ASSERT_EQ (cornerPixel(), fullDim) << "frame " << i << " of the second fade-in";

    // Closing the second host hands the dim back to the first at once, so the level stays at full.
    close (second);
    EXPECT_TRUE (first.drawsDimBackdrop());
    EXPECT_FALSE (second.drawsDimBackdrop());
    for (int i = 0; i < 20; ++i, pump (16))
        ASSERT_EQ (cornerPixel(), fullDim) << "frame " << i << " of the second fade-out";
    ASSERT_EQ (closedHosts, std::vector<EmbeddedDialogHost*>{&second});

    close (first);
    pump (afterFadeMs);
    EXPECT_EQ (first.getBackdropLevel(), 0.0f);
    EXPECT_EQ (cornerPixel(), juce::Colour (juce::Colours::white));
}

// The first host is closed and caught partway down its fade. The second host starts from that
// exact level rather than from zero and rises to 1, while the first still finishes its close.
TEST_F (HostFixture, NewDialogTakesOverTheDimOfOneFadingOut)
{
    auto& first = open();
    pump (afterFadeMs);
    close (first);
    pumpUntil ([&] { return first.getBackdropLevel() < 0.9f; });
    const auto reached = first.getBackdropLevel();
    ASSERT_GT (reached, 0.0f);
    ASSERT_LT (reached, 1.0f);

    auto& second = open();
    EXPECT_FALSE (first.drawsDimBackdrop());
    EXPECT_EQ (second.getBackdropLevel(), reached);
    pump (afterFadeMs);
    EXPECT_EQ (second.getBackdropLevel(), 1.0f);
    EXPECT_EQ (closedHosts, std::vector<EmbeddedDialogHost*>{&first});
}

// Closing 100 ms into the fade-in disables the content at once. The alpha then falls from where it
// stood to 0, with one finished close.
TEST_F (HostFixture, CloseDuringFadeInFadesOutFromWhereItWas)
{
    auto& host = open();
    pump (100);
    const auto alpha = host.getChildComponent (0)->getAlpha();
    close (host);
    EXPECT_FALSE (host.getChildComponent (0)->isEnabled());
    pump (30);
    EXPECT_LE (host.getChildComponent (0)->getAlpha(), alpha);
    pump (afterFadeMs);
    EXPECT_EQ (host.getChildComponent (0)->getAlpha(), 0.0f);
    EXPECT_EQ (closedHosts.size(), 1u);
}

// A close already under way ignores another beginClose, and that call's callback never runs.
TEST_F (HostFixture, SecondCloseIsIgnored)
{
    auto& host = open();
    close (host);
    int secondCloses = 0;
    host.beginClose ([&] { ++secondCloses; });
    pump (afterFadeMs);
    EXPECT_EQ (closedHosts.size(), 1u);
    EXPECT_EQ (secondCloses, 0);
}

struct KeyCase
{
    const char* name;
    bool returnConfirms;
    juce::KeyPress key;
    bool consumed;
    int code; // -1: none
};

// Escape always cancels, and a plain letter is never taken. With returnKeyConfirms false, Return
// and Shift+Return go on to the content and only Ctrl+Return confirms. Each case opens a fresh
// host on the fixture.
TEST_F (HostFixture, ReturnAndEscapeFollowTheContent)
{
    const auto ret = juce::KeyPress::returnKey;
    const KeyCase cases[] = {
        {"Return", true, juce::KeyPress (ret), true, 1},
        {"Shift+Return", true, juce::KeyPress (ret, juce::ModifierKeys::shiftModifier, 0), true, 1},
        {"Escape", true, juce::KeyPress (juce::KeyPress::escapeKey), true, 0},
        {"letter", true, juce::KeyPress ('a', {}, 'a'), false, -1},
        {"Return, multi-line", false, juce::KeyPress (ret), false, -1},
        {"Shift+Return, multi-line", false, juce::KeyPress (ret, juce::ModifierKeys::shiftModifier, 0), false,
         -1},
        {"Ctrl+Return, multi-line", false, juce::KeyPress (ret, juce::ModifierKeys::ctrlModifier, 0), true,
         1},
        {"Escape, multi-line", false, juce::KeyPress (juce::KeyPress::escapeKey), true, 0},
    };
    for (const auto& c : cases)
    {
        codes.clear();
        auto& host = open (c.returnConfirms);
        EXPECT_EQ (host.keyPressed (c.key), c.consumed) << c.name;
        EXPECT_EQ (codes, c.code < 0 ? std::vector<int>{} : std::vector<int>{c.code}) << c.name;
    }
}

// Once closing, the host takes every key so that none reaches anything below it, and it gives no
// code.
TEST_F (HostFixture, ClosingHostSwallowsEveryKey)
{
    auto& host = open();
    close (host);
    EXPECT_TRUE (host.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_TRUE (host.keyPressed (juce::KeyPress ('a', {}, 'a')));
    EXPECT_TRUE (codes.empty());
}

// The point 10, 10 lies inside the button's 50 by 50 area, yet the host is found there, so the dim
// stops clicks. The point 200, 150 is the centre of the 400 by 300 parent, inside the content that
// spans 100 to 300 across and 100 to 200 down.
TEST_F (HostFixture, ClicksOnTheDimStopAtTheHost)
{
    juce::TextButton below;
    parent.addAndMakeVisible (below);
    below.setBounds (0, 0, 50, 50);
    auto& host = open();
    host.toFront (false);
    EXPECT_EQ (parent.getComponentAt (10, 10), &host);
    // The content's own area is the content's.
    EXPECT_EQ (parent.getComponentAt (200, 150), host.getChildComponent (0));
}

// Centring drops half pixels: (896 − 201) / 2 gives 347 and (528 − 101) / 2 gives 213. Content of
// zero size is given 640 by 384, centred at 128, 72.
TEST (EmbeddedDialogHost, CentresItsContentAndSizesAnUnsizedOne)
{
    EmbeddedDialogHost sized (new SizedContent (201, 101), {});
    sized.setSize (896, 528);
    EXPECT_EQ (sized.getChildComponent (0)->getBounds(), juce::Rectangle<int> (347, 213, 201, 101));

    EmbeddedDialogHost unsized (new SizedContent (0, 0), {});
    unsized.setSize (896, 528);
    EXPECT_EQ (unsized.getChildComponent (0)->getBounds(), juce::Rectangle<int> (128, 72, 640, 384));
}

// With no content there is nothing to confirm, so Return is declined and only Escape is taken.
TEST (EmbeddedDialogHost, WithoutContentOnlyEscapeIsTaken)
{
    EmbeddedDialogHost host (nullptr, {});
    host.setSize (100, 100);
    EXPECT_FALSE (host.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_TRUE (host.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}
