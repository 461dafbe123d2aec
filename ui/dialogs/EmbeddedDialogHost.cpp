/*
 * Hosts one dialog content, which it owns through its base class while keeping a plain pointer to
 * ask it questions. It maps Return and Escape to result codes through closeCallback, and centres
 * the content at the content's own size, or at a fallback size if the content has none.
 */
#include "ui/dialogs/EmbeddedDialogHost.h"

#include "ui/dialogs/ZixModalContent.h"

namespace ZixDialog
{
// Ownership of content passes to the base class; modalContent points at the same object without
// owning it.
EmbeddedDialogHost::EmbeddedDialogHost (ZixModalContent* content, std::function<void (int)> callback)
    : Tovrin::ui::ModalTransitionHost (std::unique_ptr<juce::Component> (content)), modalContent (content),
      closeCallback (std::move (callback))
{
}

EmbeddedDialogHost::~EmbeddedDialogHost()
{
    closeCallback = nullptr;
}

bool EmbeddedDialogHost::keyPressed (const juce::KeyPress& key)
{
    // A closing dialog has answered already; nothing below it may react meanwhile.
    if (isClosing)
        return true;

    const auto deliver = [this] (int code)
    {
        if (closeCallback)
            closeCallback (code);
        return true;
    };

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        if (modalContent == nullptr)
            return false;
        // Return answers 1 outright when the content allows it; otherwise only Ctrl+Return or
        // Cmd+Return do, and a plain Return goes unhandled.
        if (modalContent->returnKeyConfirms())
            return deliver (1);
        const auto mods = key.getModifiers();
        if (mods.isCtrlDown() || mods.isCommandDown())
            return deliver (1);
        return false;
    }

    // Escape answers 0 even when the content shows no cancel button.
    if (key.getKeyCode() == juce::KeyPress::escapeKey)
        return deliver (0);

    return false;
}

void EmbeddedDialogHost::resized()
{
    if (modalContent == nullptr)
        return;

    auto w = modalContent->getWidth();
    auto h = modalContent->getHeight();
    // Content that hasn't sized itself, inside an 800x600 host, gets 640x384 at (80, 108).
    if (w < 1)
        w = fallbackContentWidth;
    if (h < 1)
        h = fallbackContentHeight;
    modalContent->setBounds ((getWidth() - w) / 2, (getHeight() - h) / 2, w, h);
}
} // namespace ZixDialog
