#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace ZixUI
{
// Holds finished inline-edit labels until the next message-loop turn. A label is retired from
// inside its own editor-hide callback, where deleting it would pull the object out from under
// the JUCE code that is still running on it.
class DeferredInlineEditors final : public juce::AsyncUpdater
{
public:
    DeferredInlineEditors() = default;
    ~DeferredInlineEditors() override;

    // Takes the label and deletes it on the next message-loop turn.
    void retire (std::unique_ptr<juce::Label> label);

    void handleAsyncUpdate() override;

private:
    void deletePendingLabels();

    std::vector<std::unique_ptr<juce::Label>> pendingLabels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeferredInlineEditors)
};
} // namespace ZixUI
