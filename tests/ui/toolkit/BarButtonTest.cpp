/*
 * Tests drive a BarButton by calling its mouse, key and timer handlers directly and by rendering
 * it to an image, then read the callback counters, its public state and its pixels. The fixture's
 * button is 120 by 32 and has callbacks that count plain and right clicks.
 * FillColourPerStyleAndState builds a fresh button for each case, so no style carries over from
 * one case to the next. Pixel checks sample the centre or the corners, and the text checks count
 * pixels close to the button's own text colours.
 */
#include "ui/toolkit/BarButton.h"
#include "ToolkitTestSupport.h"
#include "ui/toolkit/EmbeddedTypefaces.h"

#include <gtest/gtest.h>

using namespace ToolkitTestSupport;

namespace
{
struct BarButtonFixture : ::testing::Test
{
    BarButtonFixture()
    {
        button.setBounds (0, 0, 120, 32);
        button.setVisible (true);
        // Both callbacks only count, so each test can tell which path a press took.
        button.onClick = [this] { ++clicks; };
        button.onRightClick = [this] (const juce::MouseEvent&) { ++rightClicks; };
    }

    // Sends a down and then an up at the centre of the 120 by 32 bounds. The up keeps the
    // modifiers but drops the mouse buttons, as a real release reports no button held.
    void press (juce::ModifierKeys mods)
    {
        const juce::Point<float> middle (60.0f, 16.0f);
        button.mouseDown (mouseEventAt (button, middle, mods));
        button.mouseUp (mouseEventAt (button, middle, mods.withoutMouseButtons()));
    }

    juce::Colour pixel (int x, int y) { return renderComponent (button).getPixelAt (x, y); }

    // The reference drawing in the text test uses the same word, the same embedded face and the
    // same 16 px height.
    BarButton button{"SAVE", makeMontserratMediumFont (16.0f)};
    int clicks = 0, rightClicks = 0;
};

const auto leftButton = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
} // namespace

TEST_F (BarButtonFixture, RightAndControlClicksGoToTheCallbackOnly)
{
    press (leftButton);
    EXPECT_EQ (clicks, 1);
    EXPECT_EQ (rightClicks, 0);

    press (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    // A left press with control held counts as a popup click, just like the right button.
    press (juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier));
    EXPECT_EQ (clicks, 1) << "a popup click must never click, not even on release";
    EXPECT_EQ (rightClicks, 2);
    // After the release, no popup click may still be pending.
    EXPECT_FALSE (button.popupClickActive);

    // Without a right-click callback, a right press still does not fall through to onClick.
    button.onRightClick = nullptr;
    press (juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (clicks, 1);
}

TEST_F (BarButtonFixture, KeysNeverClick)
{
    for (auto key : {juce::KeyPress (juce::KeyPress::returnKey), juce::KeyPress (juce::KeyPress::spaceKey)})
        EXPECT_FALSE (button.keyPressed (key));
    EXPECT_EQ (clicks, 0);
}

TEST_F (BarButtonFixture, HoverFadesWithSmoothstepAndMenuLockKeepsIt)
{
    button.mouseEnter (mouseEventAt (button, {5.0f, 5.0f}, {}));
    EXPECT_TRUE (button.isTimerRunning());
    EXPECT_EQ (button.hoverTo, 1.0f);

    // Half-way through the fade: smoothstep(0.5) = 0.5.
    button.hoverStartMs = juce::Time::getMillisecondCounter() - 125;
    // Backdating the fade start by 125 ms and ticking once gives t = 0.5 for the 250 ms fade this
    // implies. Smoothstep 3t² − 2t³ is then 0.75 − 0.25 = 0.5.
    button.timerCallback();
    EXPECT_NEAR (button.hoverLevel, 0.5f, 0.05f);

    // 1000 ms back is past the end of the fade, so the level clamps to 1 and the timer stops.
    button.hoverStartMs = juce::Time::getMillisecondCounter() - 1000;
    button.timerCallback();
    EXPECT_EQ (button.hoverLevel, 1.0f);
    EXPECT_FALSE (button.isTimerRunning());

    // With menuHoverLock set, leaving keeps the hover target at 1 and starts no fade.
    button.getProperties().set ("menuHoverLock", true);
    button.mouseExit (mouseEventAt (button, {-5.0f, 5.0f}, {}));
    EXPECT_EQ (button.hoverTo, 1.0f);
    EXPECT_FALSE (button.isTimerRunning());

    // Once the lock is cleared, leaving starts a fade from the current level 1 down to 0.
    button.getProperties().set ("menuHoverLock", false);
    button.mouseExit (mouseEventAt (button, {-5.0f, 5.0f}, {}));
    EXPECT_EQ (button.hoverTo, 0.0f);
    EXPECT_EQ (button.hoverFrom, 1.0f);
}

TEST_F (BarButtonFixture, TextAreaNeverGoesNegative)
{
    // Widths too small for the margins give an empty area rather than a negative width.
    EXPECT_EQ (button.getTextArea (2.0f, 20.0f).getWidth(), 0.0f);
    EXPECT_EQ (button.getTextArea (1.0f, 20.0f).getWidth(), 0.0f);
    // Indent 70 on a 120-wide button gives 120 − 2 × 71, which is negative, so the width clamps to
    // 0.
    button.textIndent = 70;
    EXPECT_EQ (button.getTextArea (120.0f, 20.0f).getWidth(), 0.0f);
    button.textIndent = 16;
    // With indent 16, x = 16 + 1 = 17 and width = 120 − 2 × 17 = 86, which is one pixel of margin
    // beyond the indent on each side.
    EXPECT_EQ (button.getTextArea (120.0f, 20.0f), juce::Rectangle<float> (17.0f, 0.0f, 86.0f, 20.0f));
    // A preset display ignores the indent and keeps only the one-pixel margins: 120 − 2 = 118.
    button.getProperties().set ("isPresetDisplay", true);
    EXPECT_EQ (button.getTextArea (120.0f, 20.0f), juce::Rectangle<float> (1.0f, 0.0f, 118.0f, 20.0f));
}

TEST_F (BarButtonFixture, FillColourPerStyleAndState)
{
    struct Case
    {
        const char* name;
        std::function<void (BarButton&)> setUp;
        juce::uint32 expectedFill;
    };
    // Each case sets one combination of styles on a fresh button, and the expected value is the
    // exact ARGB word of the fill.
    const Case cases[] = {
        {"plain", [] (BarButton&) {}, 0xFF4C4C4C},
        {"plain ignores hover in the fill", [] (BarButton& b) { b.hoverLevel = 1.0f; }, 0xFF4C4C4C},
        {"bar idle", [] (BarButton& b) { b.barStyle = true; }, 0xFF383838},
        {"bar hovered",
         [] (BarButton& b)
         {
             b.barStyle = true;
             b.hoverLevel = 1.0f;
         },
         0xFF4C4C4C},
        {"bar disabled while hovered and on",
         [] (BarButton& b)
         {
             b.barStyle = true;
             b.hoverLevel = 1.0f;
             b.setToggleState (true, juce::dontSendNotification);
             // Disabled wins over both hover and toggle, so the expected fill is the idle bar one.
             b.setEnabled (false);
         },
         0xFF383838},
        {"accent", [] (BarButton& b) { b.accentStyle = true; }, 0xFF2D2D2D},
        {"accent without a hover colour shows no hover",
         [] (BarButton& b)
         {
             b.accentStyle = true;
             b.hoverLevel = 1.0f;
         },
         0xFF2D2D2D},
        {"accent hover tint",
         [] (BarButton& b)
         {
             b.accentStyle = true;
             b.hoverTint = true;
             b.hoverLevel = 1.0f;
         },
         0xFFD368AC},
        {"accent hoverARGB",
         [] (BarButton& b)
         {
             b.accentStyle = true;
             b.hoverLevel = 1.0f;
             // Properties hold an int, so the ARGB word is cast, and the button must read it back
             // as the same 32 bits.
             b.getProperties().set ("hoverARGB", (int)0xFF187F7F);
         },
         0xFF187F7F},
        {"accent custom fill",
         [] (BarButton& b)
         {
             b.accentStyle = true;
             b.useCustomColours = true;
             b.customFill = juce::Colour (0xFF821782);
         },
         0xFF821782},
    };

    for (const auto& c : cases)
    {
        // The text is empty, so the centre pixel (60, 16) shows only the fill and no glyph.
        BarButton b ("", makeMontserratMediumFont (16.0f));
        b.setBounds (0, 0, 120, 32);
        c.setUp (b);
        EXPECT_EQ (renderComponent (b).getPixelAt (60, 16).getARGB(), c.expectedFill) << c.name;
    }
}

TEST_F (BarButtonFixture, CornersRoundOnlyWhereAsked)
{
    // With no text, only the rounded shape decides the alpha at the corners, and the corners
    // checked start transparent.
    button.setButtonText ({});
    EXPECT_EQ (pixel (0, 0).getAlpha(), 0);
    EXPECT_EQ (pixel (119, 31).getAlpha(), 0);

    button.roundTopLeft = button.roundBottomRight = false;
    EXPECT_EQ (pixel (0, 0).getAlpha(), 255);
    EXPECT_GE (pixel (119, 31).getAlpha(), 250);
    EXPECT_EQ (pixel (119, 0).getAlpha(), 0);

    button.roundTopRight = button.roundBottomLeft = false;
    button.roundTopLeft = button.roundBottomRight = true;
    // A zero corner size squares even the corners still marked round.
    button.cornerSize = 0.0f;
    EXPECT_EQ (pixel (0, 0).getAlpha(), 255);
}

// Dark text on the plain fill when off, light when on; in the embedded face either way.
TEST_F (BarButtonFixture, TextIsDrawnInTheButtonsFontAndColour)
{
    button.setSize (200, 40);
    // Counts the pixels within distance 6 of a colour, as a measure of how much text ink was drawn
    // in it.
    const auto textInk = [] (const juce::Image& image, juce::Colour colour)
    {
        int count = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                count += isCloseTo (image.getPixelAt (x, y), colour, 6) ? 1 : 0;
        return count;
    };

    EXPECT_GT (textInk (renderComponent (button), BarButton::darkText), 30);
    button.setToggleState (true, juce::dontSendNotification);
    const auto on = renderComponent (button);
    EXPECT_GT (textInk (on, BarButton::lightText), 30);
    // When the button is on, none of the off-state text colour may remain.
    EXPECT_EQ (textInk (on, BarButton::darkText), 0);

    // The same word drawn directly with the embedded face gives the same pixels.
    const auto expected =
        render (200, 40,
                [&] (juce::Graphics& g)
                {
                    g.setColour (BarButton::plainFill);
                    g.fillRoundedRectangle (0.0f, 0.0f, 200.0f, 40.0f, 12.0f);
                    g.setColour (BarButton::lightText);
                    g.setFont (juce::Font (getMontserratMediumTypeface()).withHeight (16.0f));
                    g.drawText ("SAVE", juce::Rectangle<float> (1.0f, 0.0f, 198.0f, 40.0f),
                                juce::Justification::centred, true);
                });
    // The on-state render must match the reference within a tolerance of 1. The reference fills a
    // 200 by 40 shape with corner size 12 and draws light text in a rectangle inset one pixel on
    // each side.
    EXPECT_EQ (countDifferentPixels (on, expected, 1), 0);
}

TEST_F (BarButtonFixture, LongTextStaysOnOneLineInsideItsArea)
{
    button.setButtonText ("A PRESET NAME FAR TOO LONG FOR THIS BUTTON");
    button.setToggleState (true, juce::dontSendNotification);
    button.textIndent = 10;
    // Columns 0–9 and 110–119 are the 10-pixel indent bands at each end. Light text within
    // distance 40 there would mean the long text spilled past its area.
    const auto image = renderComponent (button);
    int inkOutside = 0;
    for (int y = 0; y < 32; ++y)
        for (int x : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119})
            inkOutside += isCloseTo (image.getPixelAt (x, y), BarButton::lightText, 40) ? 1 : 0;
    EXPECT_EQ (inkOutside, 0);
}
