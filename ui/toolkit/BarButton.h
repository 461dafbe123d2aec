#pragma once

#include "ui/toolkit/RoundedCorners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The one text button of the interface. Draws a flat rounded look in one of three styles
// (accent, bar, plain), fades its hover highlight over 250 ms, reports right-clicks to its owner
// instead of clicking and never clicks from the keyboard. Owners set the public members and
// call repaint(); three component properties tune it further:
//   "hoverARGB" (int)         accent style: blend the fill towards this colour on hover
//   "menuHoverLock" (bool)    leaving the button keeps the highlight (a list it opened is showing)
//   "isPresetDisplay" (bool)  centre the text over the whole button
class BarButton : public juce::Button, public juce::Timer
{
public:
    BarButton (const juce::String& text, const juce::Font& font);
    ~BarButton() override;

    std::function<void (const juce::MouseEvent&)> onRightClick;
    juce::Font font;
    bool lightTextWhenOff = false;
    bool innerOutline = false;
    bool forceLightText = false;
    float cornerSize = 12.0f;
    bool roundTopLeft = true, roundTopRight = true, roundBottomLeft = true, roundBottomRight = true;
    bool accentStyle = false;
    bool barStyle = false;
    bool hoverTint = false;
    bool useCustomColours = false;
    juce::Colour customFill{0u};
    juce::Colour customText{0u};
    bool popupClickActive = false;
    float hoverLevel = 0.0f;
    float hoverFrom = 0.0f, hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;
    int textJustification = juce::Justification::centred;
    int textIndent = 0;

    static constexpr int hoverFadeMs = 250;
    static const juce::Colour lightText, darkText, defaultHoverColour, barIdleFill, barHoverFill, accentFill,
        plainFill, innerOutlineColour;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void paintButton (juce::Graphics& g, bool shouldDrawAsHighlighted, bool shouldDrawAsDown) override;
    void timerCallback() override;

    // The area the text is drawn into, for a button of the given size.
    juce::Rectangle<float> getTextArea (float width, float height) const;

private:
    RoundedCorners corners() const noexcept;
    void startHoverFade (float target);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BarButton)
};
