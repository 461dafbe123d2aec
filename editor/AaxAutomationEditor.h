#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace zixAaxAutomation
{
// The base of the plug-in's editor for hosts that pick a parameter for automation by a
// modifier-click on its control (AAX). Under that wrapper a transparent GestureShield lies over
// the whole editor, takes only such clicks over a tagged control and remembers the parameter,
// which the wrapper then asks for through getControlParameterIndex. Under every other wrapper
// there is no shield and every component answers -1. Message thread only.
class Editor : public juce::AudioProcessorEditor
{
public:
    class GestureShield;

    explicit Editor (juce::AudioProcessor& processorToEdit);
    ~Editor() override;

    // The shield's latest picked parameter when asked about the shield, else -1.
    int getControlParameterIndex (juce::Component& component) override;

    // Null unless the wrapper is AAX.
    GestureShield* getGestureShield() const noexcept { return gestureShield.get(); }

private:
    std::unique_ptr<GestureShield> gestureShield;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace zixAaxAutomation
