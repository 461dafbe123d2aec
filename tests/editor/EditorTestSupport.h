/*
 * Gives editor tests a fixture that owns a processor and an editor built on it, and helpers that
 * run the message loop, set parameters the way a host gesture would, snapshot the editor and
 * measure areas of the snapshot. A test sets parameters with setParameter, pumps until the editor
 * reacts, then renders and compares areas with countDifferentPixels or meanBrightness.
 */
#pragma once

#include "common/MessageLoopPump.h"
#include "editor/EditorCommandId.h"
#include "editor/ZorvathAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <memory>

// A processor with its editor, as a host holds them while the window is open.
struct EditorFixture : ::testing::Test
{
    std::unique_ptr<ZorvathAudioProcessor> processor = std::make_unique<ZorvathAudioProcessor>();
    // Members initialise in declaration order, so the processor exists before the editor that
    // takes it by reference.
    std::unique_ptr<ZorvathAudioProcessorEditor> editor =
        std::make_unique<ZorvathAudioProcessorEditor> (*processor);

    void TearDown() override
    {
        // The editor goes first because it holds a reference to the processor. The pump lets
        // anything still queued run while the processor is alive.
        editor.reset();
        pump (20);
        processor.reset();
    }

    // Runs the message loop, so pollers, attachments and animations make progress.
    static void pump (int milliseconds) { pumpMessageLoop (milliseconds); }

    template <typename Condition>
    static bool pumpUntil (Condition condition, int timeoutMs = 2000)
    {
        return pumpMessageLoopUntil (condition, timeoutMs);
    }

    juce::RangedAudioParameter& parameter (const char* id) const
    {
        // The id must name a parameter in valueTreeState, as the returned pointer is dereferenced
        // unchecked.
        return *processor->valueTreeState.getParameter (id);
    }

    void setParameter (const char* id, float normalised) const
    {
        auto& p = parameter (id);
        // Wrapping the change in a gesture makes the host hear begin, value, end, as for a user
        // edit.
        p.beginChangeGesture();
        p.setValueNotifyingHost (normalised);
        p.endChangeGesture();
    }

    juce::Image render (float scale = 1.0f) const
    {
        return editor->createComponentSnapshot (editor->getLocalBounds(), true, scale);
    }
};

// The number of pixels that differ noticeably between two images of the same size.
inline int countDifferentPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int different = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // The delta sums the three channel differences, so it ranges from 0 to 765.
            const auto delta = std::abs ((int)p.getRed() - (int)q.getRed()) +
                               std::abs ((int)p.getGreen() - (int)q.getGreen()) +
                               std::abs ((int)p.getBlue() - (int)q.getBlue());
            // Differences of 10, 10 and 5 sum to 25 and count; 8, 8 and 8 sum to 24 and do not.
            if (delta > 24)
                ++different;
        }
    return different;
}

inline float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
{
    double sum = 0.0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            sum += image.getPixelAt (x, y).getPerceivedBrightness();
    // With an empty area the divisor is clamped to 1, so the result is 0 rather than a division by
    // zero.
    return (float)(sum / juce::jmax (1, area.getWidth() * area.getHeight()));
}
