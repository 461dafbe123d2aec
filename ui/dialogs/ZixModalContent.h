#pragma once

#include "ui/dialogs/ZixDialogLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZixDialog
{
// The base of every dialog content: a dark rounded panel that sizes itself and carries the look
// the dialog is drawn with (the factory installs it on the host).
class ZixModalContent : public juce::Component
{
public:
    ZixModalContent();
    ~ZixModalContent() override;

    void paint (juce::Graphics& g) override;

    // Whether Return alone answers the dialog with its first choice.
    virtual bool returnKeyConfirms();

    ZixDialogLookAndFeel dialogLookAndFeel;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZixModalContent)
};
} // namespace ZixDialog
