#pragma once

#include "IdlePoller.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The product's window at its natural size with nothing in it but one picture, drawn once,
// and the editor's idle poller: the floor that the product's idle cost is measured against.
class BareWindowEditor final : public juce::AudioProcessorEditor
{
public:
    explicit BareWindowEditor (juce::AudioProcessor& owner);

    void paint (juce::Graphics& g) override;

private:
    static juce::Image drawPicture (int width, int height);
    static void reportRefreshRate();

    const juce::Image picture;
    IdlePoller poller;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BareWindowEditor)
};
