#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Draws the knobs and fader thumbs from bitmap art. A rotary slider shows the knob picture its
// "knob_type" property names, turned to the slider's position; a horizontal fader shows only
// the thumb picture its "linear_thumb_image" property names, sized by "linear_thumb_w" and
// "linear_thumb_h" (its track is part of the background art). Anything without a picture gets
// JUCE's own look. Every font resolves to one of the embedded typefaces.
class BroskLookAndFeel : public juce::LookAndFeel_V4
{
public:
    BroskLookAndFeel() = default;
    ~BroskLookAndFeel() override;

    // Decodes the eight pictures from the plug-in's embedded PNG resources.
    void loadEmbeddedImages();

    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float minSliderPos, float maxSliderPos, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;

    // Any of these may stay null; the slider that asks for it then gets JUCE's look.
    juce::Image knobBlueBig;
    juce::Image knobBlueSmall;
    juce::Image knobPurpleSmall;
    juce::Image knobPurpleBig;
    juce::Image knobWhiteSmall;
    juce::Image sliderBlue;
    juce::Image sliderPurple;
    juce::Image legacyWhite;

private:
    const juce::Image* findKnobImage (const juce::String& knobType) const;
    const juce::Image* findThumbImage (const juce::String& thumbName) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BroskLookAndFeel)
};
