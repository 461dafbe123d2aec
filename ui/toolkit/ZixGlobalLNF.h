#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The process-wide look-and-feel: it answers JUCE's typeface requests for fonts made by name
// (menus, text fields and other text JUCE builds itself) with the embedded typefaces. JUCE asks
// only the default look-and-feel, so the editor installs one instance as the default.
class ZixGlobalLNF : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override;
};
