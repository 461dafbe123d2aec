/*
 * Tests for several small UI pieces: a timed flash overlay, and a label that shows a slider's
 * value during a drag and then fades back to a caption. They also cover the seam drawn between two
 * touching buttons, an info panel, a call-out look-and-feel that draws no box, and breaking long
 * words to fit a width. Timer-driven pieces are stepped by calling timerCallback by hand, either
 * counting ticks until the timer stops or moving an injected millisecond clock, so results do not
 * depend on real time. Drawn pieces are checked by rendering them and reading single pixels.
 */
#include "ToolkitTestSupport.h"
#include "ui/toolkit/EmbeddedTypefaces.h"
#include "ui/toolkit/EphemeralOverlay.h"
#include "ui/toolkit/InfoPanel.h"
#include "ui/toolkit/JoinedUnderlay.h"
#include "ui/toolkit/TextBreaking.h"
#include "ui/toolkit/TransparentCalloutLaf_Global.h"
#include "ui/toolkit/ValueLabelFader.h"

#include <gtest/gtest.h>

using namespace ToolkitTestSupport;

namespace
{
// Runs ticks by hand until the overlay stops its timer and returns how many ran; the limit keeps a
// timer that never stops from hanging the test, which then returns limit.
int ticksUntilStopped (EphemeralOverlay& overlay, int limit = 1000)
{
    int ticks = 0;
    while (overlay.isTimerRunning() && ticks < limit)
    {
        overlay.timerCallback();
        ++ticks;
    }
    return ticks;
}

// Sets the fade lengths, repeat count and peak alpha before startFlash, which starts the timer;
// the bounds give the overlay an area to paint.
void configureFlash (EphemeralOverlay& overlay, int inMs, int outMs, int repeats, float peak = 0.2f)
{
    overlay.setBounds (0, 0, 100, 30);
    overlay.fadeInMs = inMs;
    overlay.fadeOutMs = outMs;
    overlay.repeatsLeft = repeats;
    overlay.peakAlpha = peak;
    overlay.startFlash();
}
} // namespace

// A new overlay is invisible and fully transparent, and passes clicks through both for itself and
// for any children.
TEST (EphemeralOverlay, StartsHiddenAndIgnoresClicks)
{
    EphemeralOverlay overlay;
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_EQ (overlay.getAlpha(), 0.0f);
    bool self = true, children = true;
    overlay.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);
}

// The timer counts ticks of 1/60 s: 60 ms in takes 4 ticks, 260 ms out 16, whatever the jitter.
TEST (EphemeralOverlay, FlashesCountTicksAndRepeat)
{
    struct Case
    {
        int inMs, outMs, repeats, expectedTicks;
    };
    // Worked counts: 60 ms is 3.6 ticks and 260 ms is 15.6, counted as 4 and 16, so one flash
    // takes 20 ticks and two take 40. A 0/0 flash still costs one tick per phase. A 50/300 flash
    // takes 3 + 18 = 21 ticks, so repeats 0 still plays once.
    for (const auto& c : {Case{60, 260, 1, 20}, Case{60, 260, 2, 40}, Case{0, 0, 1, 2}, Case{50, 300, 0, 21}})
    {
        EphemeralOverlay overlay;
        configureFlash (overlay, c.inMs, c.outMs, c.repeats);
        EXPECT_EQ (ticksUntilStopped (overlay), c.expectedTicks)
            << c.inMs << "/" << c.outMs << " x" << c.repeats;
        EXPECT_FALSE (overlay.isVisible());
    }

    EphemeralOverlay overlay;
    configureFlash (overlay, 60, 260, 1, 0.4f);
    // After the 4 fade-in ticks the alpha sits at the 0.4 peak, within one 8-bit step.
    for (int i = 0; i < 4; ++i)
        overlay.timerCallback();
    EXPECT_NEAR (overlay.getAlpha(), 0.4f, 1.0f / 255.0f);
    EXPECT_TRUE (overlay.isVisible());

    EphemeralOverlay instant;
    configureFlash (instant, 0, 300, 1, 0.3f);
    instant.timerCallback();
    EXPECT_NEAR (instant.getAlpha(), 0.3f, 1.0f / 255.0f) << "fadeInMs 0 reaches the peak on the first tick";
}

TEST (EphemeralOverlay, HoldAtPeakStaysUntilTheOwnerFadesItOut)
{
    EphemeralOverlay overlay;
    overlay.holdAtPeak = true;
    // With holdAtPeak the timer stops after the 4 fade-in ticks, and the overlay stays visible at
    // the peak; the 3 repeats play no part.
    configureFlash (overlay, 60, 100, 3, 0.8f);
    EXPECT_EQ (ticksUntilStopped (overlay), 4);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_NEAR (overlay.getAlpha(), 0.8f, 1.0f / 255.0f);

    // startFadeOut runs the 100 ms fade-out in 6 ticks, then hides the overlay.
    overlay.startFadeOut();
    EXPECT_EQ (ticksUntilStopped (overlay), 6);
    EXPECT_FALSE (overlay.isVisible()) << "a held overlay ends without repeats";
}

TEST (EphemeralOverlay, PanelStyleOnlyWithAllCornersRounded)
{
    EphemeralOverlay overlay;
    overlay.setBounds (0, 0, 120, 60);
    overlay.fillColour = juce::Colours::white;
    overlay.panelStyle = true;
    overlay.setVisible (true);

    // With panelStyle and all four corners rounded, the overlay paints a dark panel instead of the
    // white fillColour.
    const auto panelCentre =
        overlay.createComponentSnapshot (overlay.getLocalBounds(), true, 1.0f).getPixelAt (60, 30);
    EXPECT_LT (panelCentre.getBrightness(), 0.2f) << "dark panel look";

    // One square corner turns panel style off: the plain white fill shows with a square
    // bottom-left corner, while the rounded top-left leaves its corner pixel transparent.
    overlay.roundBottomLeft = false;
    const auto flat = overlay.createComponentSnapshot (overlay.getLocalBounds(), true, 1.0f);
    EXPECT_EQ (flat.getPixelAt (60, 30).getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ (flat.getPixelAt (0, 59).getARGB(), 0xFFFFFFFFu) << "square corner";
    EXPECT_EQ (flat.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
}

namespace
{
// A 0..10 slider and a label joined by a fader in showIdleText mode with the caption DRIVE; the
// fader reads time from clockMs.
struct LabelFaderFixture : ::testing::Test
{
    LabelFaderFixture()
    {
        slider.setRange (0.0, 10.0);
        fader->now = [this] { return clockMs; };
    }

    // Steps in 16 ms chunks with a shorter last one, and ticks only while the fader's timer runs,
    // so the clock ends exactly ms later.
    void advance (juce::uint32 ms)
    {
        // Ticks every 16 ms, as the timer would.
        for (juce::uint32 step = 0; step < ms; step += 16)
        {
            clockMs += juce::jmin<juce::uint32> (16, ms - step);
            if (fader->isTimerRunning())
                fader->timerCallback();
        }
    }

    juce::uint32 clockMs = 100000;
    juce::Slider slider;
    // Held in a unique_ptr so a test can delete the label while the fader still refers to it.
    std::unique_ptr<juce::Label> label = std::make_unique<juce::Label>();
    int previousDragEnds = 0;
    // Built last, after slider and label; the slider's onDragEnd is set before the fader exists,
    // so tests can see the fader keep calling it.
    std::unique_ptr<ValueLabelFader> fader = [this]
    {
        slider.onDragEnd = [this] { ++previousDragEnds; };
        return std::make_unique<ValueLabelFader> (
            slider, *label, [this] { return juce::String (slider.getValue(), 1) + " dB"; },
            ValueLabelFader::Mode::showIdleText, "DRIVE");
    }();
};
} // namespace

TEST_F (LabelFaderFixture, DragShowsValueHoldsFadesAndReturnsTheCaption)
{
    // Before any drag the label shows the caption in the embedded black face and ignores clicks,
    // which reach whatever lies under it.
    EXPECT_EQ (label->getText(), "DRIVE");
    EXPECT_EQ (label->getFont().getTypefacePtr().get(), getJostBlackTypeface().get());
    bool clicks = true, childClicks = true;
    label->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);

    // A drag shows the formatted value at full alpha, and each value change during it updates the
    // text.
    slider.onDragStart();
    slider.setValue (4.0, juce::sendNotificationSync);
    EXPECT_EQ (label->getText(), "4.0 dB");
    EXPECT_EQ (label->getAlpha(), 1.0f);

    // After release the value holds for about 2.5 s. It is still holding at 2480 ms and fading out
    // by 2512, near half alpha 128 ms later, and the caption is fading in after another 128.
    slider.onDragEnd();
    EXPECT_EQ (previousDragEnds, 1) << "the fader's own callback still runs";
    EXPECT_EQ (fader->getState(), ValueLabelFader::holding);

    advance (2480);
    EXPECT_EQ (fader->getState(), ValueLabelFader::holding);
    slider.setValue (5.0, juce::sendNotificationSync);
    EXPECT_EQ (label->getText(), "5.0 dB") << "changes during the hold show";

    advance (32);
    EXPECT_EQ (fader->getState(), ValueLabelFader::valueFadingOut);
    advance (128);
    EXPECT_NEAR (label->getAlpha(), 0.5f, 0.1f);
    slider.setValue (6.0, juce::sendNotificationSync);
    EXPECT_EQ (label->getText(), "6.0 dB") << "changes during the fade-out show";

    advance (128);
    EXPECT_EQ (fader->getState(), ValueLabelFader::idleTextFadingIn);
    EXPECT_EQ (label->getText(), "DRIVE");
    slider.setValue (7.0, juce::sendNotificationSync);
    EXPECT_EQ (label->getText(), "DRIVE") << "automation after the fade-out leaves the caption";

    // The caption fade-in finishes within 272 ms more; with nothing left to animate, the timer
    // stops.
    advance (272);
    EXPECT_EQ (fader->getState(), ValueLabelFader::idleTextShown);
    EXPECT_EQ (label->getAlpha(), 1.0f);
    EXPECT_FALSE (fader->isTimerRunning());
}

TEST_F (LabelFaderFixture, NewDragDuringTheFadeJumpsBackToTheValue)
{
    slider.onDragStart();
    slider.onDragEnd();
    // 2600 ms is past the hold, so the value is fading out; a new drag restores it at full alpha
    // at once.
    advance (2600);
    ASSERT_EQ (fader->getState(), ValueLabelFader::valueFadingOut);
    slider.onDragStart();
    EXPECT_EQ (fader->getState(), ValueLabelFader::valueShown);
    EXPECT_EQ (label->getAlpha(), 1.0f);
}

TEST_F (LabelFaderFixture, LabelDeletedMidFadeStopsTheTimer)
{
    slider.onDragStart();
    slider.onDragEnd();
    // The label is deleted mid-fade: the next tick finds it gone and stops the timer, and later
    // value changes leave it alone.
    label.reset();
    ASSERT_TRUE (fader->isTimerRunning());
    advance (16);
    EXPECT_FALSE (fader->isTimerRunning());
    slider.setValue (3.0, juce::sendNotificationSync); // must not touch the deleted label
}

TEST_F (LabelFaderFixture, DestructionGivesTheSliderItsCallbacksBack)
{
    // Destroying the fader restores the slider's earlier onDragEnd, so only the fixture's counter
    // runs.
    fader.reset();
    slider.onDragEnd();
    EXPECT_EQ (previousDragEnds, 1);
}

TEST (ValueLabelFaderHidden, FadesInAndHidesAgain)
{
    juce::uint32 clockMs = 5000;
    juce::Slider slider;
    juce::Label label;
    // hideWhenIdle with an empty caption: the label is hidden before a drag and fades in over 50
    // ms, at 0.5 after 25. After the 2.5 s hold and a 250 ms fade-out it is hidden again with its
    // text cleared.
    ValueLabelFader fader (slider, label, [] { return juce::String ("12"); },
                           ValueLabelFader::Mode::hideWhenIdle, {});
    fader.now = [&] { return clockMs; };
    EXPECT_FALSE (label.isVisible());

    slider.onDragStart();
    EXPECT_EQ (fader.getState(), ValueLabelFader::valueFadingIn);
    clockMs += 25;
    fader.timerCallback();
    EXPECT_NEAR (label.getAlpha(), 0.5f, 0.01f);
    clockMs += 25;
    fader.timerCallback();
    EXPECT_EQ (fader.getState(), ValueLabelFader::valueShown);

    slider.onDragEnd();
    clockMs += 2500;
    fader.timerCallback();
    clockMs += 250;
    fader.timerCallback();
    EXPECT_EQ (fader.getState(), ValueLabelFader::hidden);
    EXPECT_FALSE (label.isVisible());
    EXPECT_TRUE (label.getText().isEmpty());
}

TEST (JoinedUnderlay, SeamOnlyWhereButtonsTouchAlike)
{
    juce::Component a, b;
    using Pair = zixZavezuv::JoinedUnderlay::Pair;
    struct Case
    {
        juce::Rectangle<int> first, second;
        juce::Rectangle<int> expected;
    };
    // A seam appears only when the second button starts exactly at the first one's right edge with
    // the same top and height; it is 2 px wide, x 49 and 50, one pixel on each side of the join.
    const Case cases[] = {
        {{10, 5, 40, 20}, {50, 5, 30, 20}, {49, 5, 2, 20}},
        {{10, 5, 40, 20}, {51, 5, 30, 20}, {}}, // one pixel apart
        {{10, 5, 40, 20}, {50, 5, 30, 21}, {}}, // different heights
        {{10, 5, 40, 20}, {50, 6, 30, 20}, {}}, // different tops
    };
    for (const auto& c : cases)
    {
        a.setBounds (c.first);
        b.setBounds (c.second);
        EXPECT_EQ (zixZavezuv::JoinedUnderlay::seamFor (Pair{&a, &b}), c.expected);
    }
    // A pair with a missing button gives an empty seam.
    EXPECT_TRUE (zixZavezuv::JoinedUnderlay::seamFor (Pair{&a, nullptr}).isEmpty());

    zixZavezuv::JoinedUnderlay underlay;
    underlay.setBounds (0, 0, 100, 40);
    a.setBounds (10, 5, 40, 20);
    b.setBounds (50, 5, 30, 20);
    // Only pair slot 1 is filled; the render must show the seam colour in columns 49 and 50 and
    // transparency right beside them.
    underlay.pairs[1] = {&a, &b};
    const auto image = renderComponent (underlay);
    EXPECT_EQ (image.getPixelAt (49, 10).getARGB(), 0xFF383838u);
    EXPECT_EQ (image.getPixelAt (50, 10).getARGB(), 0xFF383838u);
    EXPECT_EQ (image.getPixelAt (48, 10).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (51, 10).getAlpha(), 0);
}

TEST (InfoPanel, PaintsTheStandardPanel)
{
    // The panel's corner pixel stays transparent while its middle is nearly opaque and dark.
    InfoPanel panel;
    panel.setBounds (0, 0, 300, 200);
    const auto image = renderComponent (panel);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_GT (image.getPixelAt (150, 100).getAlpha(), 200);
    EXPECT_LT (image.getPixelAt (150, 100).getBrightness(), 0.15f);
}

TEST (TransparentCalloutLaf, DrawsNoBoxAndUsesEmbeddedFaces)
{
    TransparentCalloutLaf_Global lnf;
    juce::Label content;
    content.setSize (100, 50);
    juce::Component parent;
    parent.setSize (400, 400);
    juce::CallOutBox box (content, {150, 150, 10, 10}, &parent);
    // The call-out gets no border, and its background paint leaves the image empty; any font
    // resolves to the embedded medium face.
    EXPECT_EQ (lnf.getCallOutBoxBorderSize (box), 0);

    juce::Image image (juce::Image::ARGB, 50, 50, true);
    juce::Graphics g (image);
    juce::Path path;
    path.addRectangle (0, 0, 50, 50);
    juce::Image cached;
    lnf.drawCallOutBoxBackground (box, g, path, cached);
    EXPECT_EQ (countDifferentPixels (image, juce::Image (juce::Image::ARGB, 50, 50, true)), 0);
    EXPECT_EQ (lnf.getTypefaceForFont (juce::Font (12.0f)).get(), getMontserratMediumTypeface().get());
}

// Linux lays text out breaking only between words; a long word must still stay in its box.
TEST (TextBreaking, LongWordsBreakBetweenCharacters)
{
    const auto font = makeMontserratMediumFont (16.0f);
    const juce::String text (
        "Could not write /home/user/.config/Tovrin/Zorvath/Presets/User/AVeryLongPresetNameWithoutSpaces.zix "
        "now");
    // At each width the text needs more than one line, every line fits, and nothing is lost once
    // spaces are removed, since a break may drop a space. The layout made with the same breaking
    // has as many lines, each within the width plus half a pixel.
    for (const float width : {60.0f, 140.0f, 300.0f})
    {
        const auto broken = breakTextToWidth (text, font, width);
        juce::StringArray lines;
        lines.addLines (broken);
        EXPECT_GT (lines.size(), 1);
        for (const auto& line : lines)
            EXPECT_LE (font.getStringWidthFloat (line), width) << line;
        EXPECT_EQ (lines.joinIntoString (" ").removeCharacters (" "), text.removeCharacters (" "))
            << "nothing lost";

        const auto layout =
            layoutBrokenByCharacter (text, font, juce::Colours::white, juce::Justification::centred, width);
        EXPECT_EQ (layout.getNumLines(), lines.size());
        for (int i = 0; i < layout.getNumLines(); ++i)
            EXPECT_LE (layout.getLine (i).getLineBoundsX().getLength(), width + 0.5f);
    }

    // Text that already fits, or breaks only at its own newline, comes back unchanged.
    EXPECT_EQ (breakTextToWidth ("short words wrap normally", font, 1000.0f), "short words wrap normally");
    EXPECT_EQ (breakTextToWidth ("one\ntwo", font, 1000.0f), "one\ntwo");
}
