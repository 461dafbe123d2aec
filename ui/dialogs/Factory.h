#pragma once

#include "ui/dialogs/ZixModalContent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <type_traits>

namespace ZixDialog
{
// The integer a dialog answers with.
using ResultCode = int;
constexpr ResultCode resultCancel = 0;  // cancel button or Escape
constexpr ResultCode resultConfirm = 1; // confirm or first choice, Return as the content allows
constexpr ResultCode resultSecond = 2;  // the second choice of a three-choice dialog

// Shows dialogs inside a component (never as windows of their own). Each call returns at once;
// the answer arrives later, exactly once, on the message thread, inside the click or key
// handler that closes the dialog, while it fades out. Nothing arrives when no dialog could be
// shown or when the parent is deleted before an answer was given: the dialog goes with it.
class Factory
{
public:
    using CloseFunction = std::function<void (ResultCode)>;

    // An empty confirmText gives "OK", an empty cancelText no cancel button (Escape still gives 0).
    static void showConfirm (juce::Component* parent, const juce::String& title, const juce::String& message,
                             const juce::String& confirmText, const juce::String& cancelText,
                             std::function<void (ResultCode)> onResult);

    static void showThreeChoice (juce::Component* parent, const juce::String& title,
                                 const juce::String& message, const juce::String& firstText,
                                 const juce::String& secondText, const juce::String& cancelText,
                                 std::function<void (ResultCode)> onResult);

    // The preset-name prompt: the field opens focused with its whole text selected; the callback
    // gets the answer and the field's text (empty when the content is gone).
    static void showPresetName (juce::Component* parent, const juce::String& title,
                                const juce::String& message, const juce::String& initialText,
                                std::function<void (ResultCode, juce::String&)> onResult);

    // The shared routine: makeContent builds the content, setup (run last, when the dialog is
    // shown) wires its controls to the close function, onResult turns an answer into the
    // caller's callback.
    template <typename Content>
    static void showOwnedContent (juce::Component* parent, std::function<Content*()> makeContent,
                                  std::function<void (Content*, juce::Component*, CloseFunction)> setup,
                                  std::function<void (Content*, ResultCode)> onResult)
    {
        static_assert (std::is_base_of_v<ZixModalContent, Content>);
        std::function<void (ZixModalContent*, juce::Component*, CloseFunction)> baseSetup;
        if (setup)
            baseSetup = [setup] (ZixModalContent* content, juce::Component* host, CloseFunction close)
            { setup (static_cast<Content*> (content), host, std::move (close)); };

        std::function<void (ZixModalContent*, ResultCode)> baseResult;
        if (onResult)
            baseResult = [onResult] (ZixModalContent* content, ResultCode code)
            { onResult (static_cast<Content*> (content), code); };

        showContent (
            parent, [makeContent]() -> ZixModalContent* { return makeContent ? makeContent() : nullptr; },
            std::move (baseSetup), std::move (baseResult));
    }

private:
    static void showContent (juce::Component* parent, const std::function<ZixModalContent*()>& makeContent,
                             std::function<void (ZixModalContent*, juce::Component*, CloseFunction)> setup,
                             std::function<void (ZixModalContent*, ResultCode)> onResult);
};
} // namespace ZixDialog
