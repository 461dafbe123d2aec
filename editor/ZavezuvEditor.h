#pragma once

#include "editor/ZavezuvSurface.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace zixZavezuv
{
// The editor the host sees: it shows the plug-in's own editor on a Surface at the chosen
// interface size and passes the host's editor queries and context through to it.
class Editor : public juce::AudioProcessorEditor
{
public:
    Editor (juce::AudioProcessor& processor, std::unique_ptr<juce::AudioProcessorEditor> wrappedEditor,
            const juce::String& name, const juce::Font& menuFont);
    ~Editor() override;

    void resized() override;
    void setControlHighlight (ParameterControlHighlightInfo) override;
    int getControlParameterIndex (juce::Component&) override;
    bool supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable) override;
    void parentHierarchyChanged() override;

    Surface& getSurface() noexcept { return surface; }
    juce::AudioProcessorEditor* getWrappedEditor() const noexcept;

private:
    void requestWrapperSize (int width, int height);
    void handOverHostContext();

    Surface surface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
} // namespace zixZavezuv
