#pragma once

#include "ui/toolkit/ZixGlobalLNF.h"

// Makes a call-out box invisible (no background, no arrow, no border) so that its content paints
// the whole panel itself.
class TransparentCalloutLaf_Global : public ZixGlobalLNF
{
public:
    void drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                   juce::Image& cachedImage) override;
    int getCallOutBoxBorderSize (const juce::CallOutBox& box) override;
};
