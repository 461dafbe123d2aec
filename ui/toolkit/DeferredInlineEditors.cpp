#include "ui/toolkit/DeferredInlineEditors.h"

namespace ZixUI
{
DeferredInlineEditors::~DeferredInlineEditors()
{
    cancelPendingUpdate();
    deletePendingLabels();
}

void DeferredInlineEditors::retire (std::unique_ptr<juce::Label> label)
{
    if (label == nullptr)
        return;

    pendingLabels.push_back (std::move (label));
    triggerAsyncUpdate();
}

void DeferredInlineEditors::handleAsyncUpdate()
{
    deletePendingLabels();
}

void DeferredInlineEditors::deletePendingLabels()
{
    // The callbacks capture their slider; a label must never call back while it goes away.
    for (auto& label : pendingLabels)
    {
        label->onEditorShow = nullptr;
        label->onEditorHide = nullptr;
    }

    while (!pendingLabels.empty())
        pendingLabels.pop_back();
}
} // namespace ZixUI
