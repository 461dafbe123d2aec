/*
 * Paints nothing behind a call-out box and gives it a zero border, so its content covers the whole
 * box.
 */
#include "ui/toolkit/TransparentCalloutLaf_Global.h"

void TransparentCalloutLaf_Global::drawCallOutBoxBackground (juce::CallOutBox&, juce::Graphics&,
                                                             const juce::Path&, juce::Image&)
{
}

int TransparentCalloutLaf_Global::getCallOutBoxBorderSize (const juce::CallOutBox&)
{
    return 0;
}
