#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The transparent area of the top bar (the product logo) that opens and closes the info panel.
// Its look-and-feel draws a soft dark highlight whose strength follows hoverLevel.
class InfoPanelToggleHitbox : public juce::TextButton, private juce::Timer
{
public:
    static constexpr int hoverFadeMs = 250;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    float hoverLevel = 0.0f;
    float hoverFrom = 0.0f;
    float hoverTo = 0.0f;
    juce::uint32 hoverStartMs = 0;

private:
    void timerCallback() override;
    void startHoverFade (float target);
};

// Covers the whole editor while the info panel is open, so that a click anywhere else closes
// the panel instead of reaching the control below.
class InfoPanelClickAwayOverlay : public juce::Component
{
public:
    void mouseDown (const juce::MouseEvent&) override
    {
        if (onClose)
            onClose();
    }

    void paint (juce::Graphics&) override {}

    std::function<void()> onClose;
};

// Look of the info-panel hitbox: no text, only the hover highlight.
class TovrinHitboxLNF : public juce::LookAndFeel_V4
{
public:
    void drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                               bool highlighted, bool down) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};
