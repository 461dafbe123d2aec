#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zixZavezuv::surfaceParts
{
// The corner button that opens the interface size menu. It lights up while hovered, pressed
// or while its menu is open, and clicks only for a press it saw itself, so the release of a
// click that closed the menu never opens it again.
class ResizeButton : public juce::Button, private juce::Timer
{
public:
    ResizeButton();
    ~ResizeButton() override;

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

    void setMenuOpen (bool isOpen);
    bool isMenuOpen() const noexcept { return menuOpen; }
    float getHighlight() const noexcept { return highlight; }

    // Retargets the highlight fade to what the button shows now.
    void startHighlightFade();

private:
    void timerCallback() override;
    void updateHighlight();

    juce::Path icon;
    bool pressStarted = false;
    bool menuOpen = false;
    float highlight = 0.0f;
    float highlightFrom = 0.0f;
    float highlightTo = 0.0f;
    double highlightStartMs = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResizeButton)
};
} // namespace zixZavezuv::surfaceParts
