#pragma once

#include "ui/dialogs/ConfirmContent.h"

namespace ZixDialog
{
// A question with three answers: first (1), second (2) and cancel (0), in that order.
class ThreeChoiceContent : public ConfirmContent
{
public:
    ThreeChoiceContent (const juce::String& title, const juce::String& message, const juce::String& firstText,
                        const juce::String& secondText, const juce::String& cancelText);

    void resized() override;

    BarButton secondButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThreeChoiceContent)
};
} // namespace ZixDialog
