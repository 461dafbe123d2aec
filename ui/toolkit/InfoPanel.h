#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The dark rounded panel behind the settings, info and developer panels; the editor adds the
// panels' contents as children.
class InfoPanel : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;
};
