#pragma once

#include "ui/dialogs/ModalTransitionHost.h"

#include <functional>

namespace ZixDialog
{
class ZixModalContent;

// The dialog kit's host: centres its content and turns Return and Escape into result codes
// through closeCallback. Keys a focused child consumes (a text field) never get here.
class EmbeddedDialogHost : public Tovrin::ui::ModalTransitionHost
{
public:
    EmbeddedDialogHost (ZixModalContent* content, std::function<void (int)> closeCallback);
    ~EmbeddedDialogHost() override;

    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

    ZixModalContent* const modalContent;
    std::function<void (int)> closeCallback;

    // Laid out at this size when the content has not sized itself.
    static constexpr int fallbackContentWidth = 640;
    static constexpr int fallbackContentHeight = 384;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmbeddedDialogHost)
};
} // namespace ZixDialog
