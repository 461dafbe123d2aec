/*
 * Shows dialog contents inside a parent component. showContent wraps the content in a host, adds
 * it to the parent, pushes it onto a ModalHostStack when the parent is one, starts the open
 * transition, and then runs setup to wire the controls to a close function. Every copy of that
 * function shares one DialogSession. The first call marks the session delivered, starts the
 * fade-out with a step that later removes and deletes the host, and then runs the result step.
 * HostFollowsParent deletes the host if the parent is deleted first. The public show functions
 * differ only in the content they build and in which control sends which code.
 */
#include "ui/dialogs/Factory.h"

#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/ModalHostStack.h"
#include "ui/dialogs/PresetNameContent.h"
#include "ui/dialogs/ThreeChoiceContent.h"

#include <atomic>
#include <memory>

namespace ZixDialog
{
namespace
{
using HostPointer = juce::Component::SafePointer<EmbeddedDialogHost>;
using ParentPointer = juce::Component::SafePointer<juce::Component>;

// The host's look-and-feel lives inside its content: let go of it before the content goes.
void deleteHost (EmbeddedDialogHost& host)
{
    host.setLookAndFeel (nullptr);
    delete &host;
}

// The parent holds its dialog hosts as children without owning them. A host whose parent is
// deleted would otherwise live on, unreachable, with the caller's callback inside it: this
// deletes it together with its parent, without an answer.
class HostFollowsParent final : private juce::ComponentListener
{
public:
    HostFollowsParent (juce::Component& parentToWatch, EmbeddedDialogHost& hostToDelete)
        : parent (&parentToWatch), host (&hostToDelete)
    {
        // The listener is removed in the destructor only while the parent still exists; once the
        // parent is deleted its SafePointer reads null.
        parent->addComponentListener (this);
    }

    ~HostFollowsParent() override
    {
        if (parent != nullptr)
            parent->removeComponentListener (this);
    }

private:
    void componentBeingDeleted (juce::Component&) override
    {
        // Deleting the host may delete this watcher too (it goes with the last close
        // function): nothing of it is touched afterwards.
        if (auto* dialogHost = host.getComponent())
            deleteHost (*dialogHost);
    }

    ParentPointer parent;
    HostPointer host;
};

// What the close function of one shown dialog knows; all its copies share it.
struct DialogSession
{
    ParentPointer parent;
    juce::Component::SafePointer<ZixModalContent> content;
    HostPointer host;
    std::function<void (ZixModalContent*, ResultCode)> resultStep;
    // Shared and atomic, so that the first close wins and any later one, such as a second click or
    // a click followed by Escape, returns at once.
    std::shared_ptr<std::atomic<bool>> delivered = std::make_shared<std::atomic<bool>> (false);
    // The watcher is owned by the session, which lives as long as any copy of the close function
    // does.
    std::unique_ptr<HostFollowsParent> parentWatch;
};

// Run by the host when its fade-out has ended.
std::function<void()> makeClosedStep (const DialogSession& session)
{
    // Only the two SafePointers are captured, so if the host was already deleted along with its
    // parent, the step does nothing.
    return [parent = session.parent, host = session.host]
    {
        auto* dialogHost = host.getComponent();
        if (dialogHost == nullptr)
            return;

        dialogHost->setLookAndFeel (nullptr);
        if (auto* parentComponent = parent.getComponent())
        {
            // The host is popped from the stack before it leaves the parent, mirroring the push in
            // showContent.
            if (auto* stack = dynamic_cast<ModalHostStack*> (parentComponent))
                stack->popModalHost (dialogHost);
            parentComponent->removeChildComponent (dialogHost);
        }
        deleteHost (*dialogHost);
    };
}

// Takes its own reference to the session: the caller's callback may delete the parent, and with
// it the host, the buttons and the close functions this call came through.
void closeDialog (std::shared_ptr<DialogSession> session, ResultCode code)
{
    // exchange returns the previous value, so only the first call sees false and goes on.
    if (session->delivered->exchange (true))
        return;

    auto* host = session->host.getComponent();
    // With the host or the parent gone, nothing is answered and nothing is closed.
    if (host == nullptr || session->parent == nullptr)
        return;

    // The fade-out starts before the caller hears the answer. If the callback deletes the parent,
    // the watcher deletes the host, and the closed step later finds it null.
    host->beginClose (makeClosedStep (*session));

    // The session parameter keeps the session alive through the callback, even if every close
    // function is destroyed during it.
    if (session->resultStep && session->content != nullptr)
        session->resultStep (session->content.getComponent(), code);
}

void useDialogLook (ZixModalContent& content, juce::Component& host)
{
    // The look-and-feel belongs to the content; deleteHost and the closed step clear it from the
    // host before the content is destroyed.
    host.setLookAndFeel (&content.dialogLookAndFeel);
}

std::function<void (ZixModalContent*, ResultCode)> forwardCode (std::function<void (ResultCode)> onResult)
{
    // An empty onResult becomes a step that does nothing.
    return [onResult = std::move (onResult)] (ZixModalContent*, ResultCode code)
    {
        if (onResult)
            onResult (code);
    };
}
} // namespace

void Factory::showContent (juce::Component* parent, const std::function<ZixModalContent*()>& makeContent,
                           std::function<void (ZixModalContent*, juce::Component*, CloseFunction)> setup,
                           std::function<void (ZixModalContent*, ResultCode)> onResult)
{
    // A null parent, or a maker that returns null, means nothing is shown and no answer is ever
    // given.
    if (parent == nullptr)
        return;
    auto* content = makeContent();
    if (content == nullptr)
        return;

    auto session = std::make_shared<DialogSession>();
    session->parent = parent;
    session->content = content;
    // The host starts with an empty callback, which is replaced once the close function exists,
    // because the close function needs the host in the session.
    auto* host = new EmbeddedDialogHost (content, {});
    session->host = host;
    session->resultStep = std::move (onResult);
    // The watcher is in place before the host joins the parent, so the parent's deletion is
    // covered from the start.
    session->parentWatch = std::make_unique<HostFollowsParent> (*parent, *host);

    const CloseFunction close = [session] (ResultCode code) { closeDialog (session, code); };
    host->closeCallback = close;

    // addChildComponent doesn't change visibility, so the host is made visible first.
    host->setVisible (true);
    parent->addChildComponent (host);
    // The host covers the whole parent, and its resized centres the content within it.
    host->setBounds (parent->getLocalBounds());
    host->toFront (true);
    host->grabKeyboardFocus();

    if (auto* stack = dynamic_cast<ModalHostStack*> (parent))
        stack->pushModalHost (host);

    // setup runs after the host has taken keyboard focus, so a setup that focuses a child, as
    // showPresetName does, keeps that focus.
    host->beginOpen();

    if (setup)
        setup (content, host, close);
}

void Factory::showConfirm (juce::Component* parent, const juce::String& title, const juce::String& message,
                           const juce::String& confirmText, const juce::String& cancelText,
                           std::function<void (ResultCode)> onResult)
{
    // The maker captures the arguments by reference; showContent calls it before returning, while
    // they still exist.
    showContent (
        parent, [&] { return new ConfirmContent (title, message, confirmText, cancelText); },
        [] (ZixModalContent* base, juce::Component* host, CloseFunction close)
        {
            // The cast matches the type that the maker built.
            auto* content = static_cast<ConfirmContent*> (base);
            content->confirmButton.onClick = [close] { close (resultConfirm); };
            content->cancelButton.onClick = [close] { close (resultCancel); };
            useDialogLook (*content, *host);
        },
        forwardCode (std::move (onResult)));
}

void Factory::showThreeChoice (juce::Component* parent, const juce::String& title,
                               const juce::String& message, const juce::String& firstText,
                               const juce::String& secondText, const juce::String& cancelText,
                               std::function<void (ResultCode)> onResult)
{
    showContent (
        parent, [&] { return new ThreeChoiceContent (title, message, firstText, secondText, cancelText); },
        [] (ZixModalContent* base, juce::Component* host, CloseFunction close)
        {
            auto* content = static_cast<ThreeChoiceContent*> (base);
            content->confirmButton.onClick = [close] { close (resultConfirm); };
            content->secondButton.onClick = [close] { close (resultSecond); };
            content->cancelButton.onClick = [close] { close (resultCancel); };
            useDialogLook (*content, *host);
        },
        forwardCode (std::move (onResult)));
}

void Factory::showPresetName (juce::Component* parent, const juce::String& title, const juce::String& message,
                              const juce::String& initialText,
                              std::function<void (ResultCode, juce::String&)> onResult)
{
    // An empty onResult leaves resultStep empty, so no result step is passed on.
    std::function<void (PresetNameContent*, ResultCode)> resultStep;
    if (onResult)
        resultStep = [onResult = std::move (onResult)] (PresetNameContent* content, ResultCode code)
        {
            // The field is read when the answer is given, before the fade-out ends and deletes the
            // content.
            auto text = content != nullptr ? content->inputEditor.getText() : juce::String();
            onResult (code, text);
        };

    showOwnedContent<PresetNameContent> (
        parent, [&] { return new PresetNameContent (title, message, initialText); },
        [] (PresetNameContent* content, juce::Component* host, CloseFunction close)
        {
            content->confirmButton.onClick = [close] { close (resultConfirm); };
            content->cancelButton.onClick = [close] { close (resultCancel); };
            useDialogLook (*content, *host);

            // Typing replaces the proposed name at once.
            auto& field = content->inputEditor;
            field.grabKeyboardFocus();
            field.setCaretPosition (0);
            // Selecting from 0 to the character count covers all the text.
            field.setHighlightedRegion ({0, field.getTotalNumChars()});
            // A submit from the content answers like the confirm button.
            content->onSubmit = [close] { close (resultConfirm); };
        },
        std::move (resultStep));
}
} // namespace ZixDialog
