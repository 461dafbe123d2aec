#pragma once

#include "editor/EditorTestSupport.h"
#include "state/PresetStore.h"
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/PresetNameContent.h"

#include <vector>

// The real editor over a presets root whose User folder starts empty, with the dialogs it shows
// read and answered as a user would: by their buttons, Return and Escape.
struct PresetFlowFixture : EditorFixture
{
    // Longer than a dialog's fade (250 ms) by a wide margin, for slow sanitizer runs.
    static constexpr int settleTimeoutMs = 3000;

    juce::File root = processor->presetStore->getPresetsRoot();
    juce::File userFolder = root.getChildFile ("User");

    void SetUp() override
    {
        ASSERT_TRUE (root.isDirectory());
        userFolder.deleteRecursively();
        ASSERT_TRUE (userFolder.createDirectory());
        editor->rescanPresetList();
    }

    void TearDown() override
    {
        userFolder.deleteRecursively();
        userFolder.createDirectory();
        EditorFixture::TearDown();
    }

    // Not getChildFile, which reads a name starting with "~" as the home folder.
    juce::File userFile (const juce::String& fileName) const
    {
        return juce::File (userFolder.getFullPathName() + "/" + fileName);
    }

    static void writeFile (const juce::File& file, const juce::String& text)
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    void setActiveKey (const juce::String& key) const
    {
        editor->slotPresetKey[(size_t)editor->activeSlot()] = key;
    }

    bool listHas (const juce::String& key) const
    {
        for (const auto& entry : editor->presetList)
            if (entry.key == key)
                return true;
        return false;
    }

    // The dialogs over the editor that still wait for an answer, bottom first.
    std::vector<ZixDialog::EmbeddedDialogHost*> openDialogs() const
    {
        std::vector<ZixDialog::EmbeddedDialogHost*> open;
        for (auto* child : editor->getChildren())
            if (auto* host = dynamic_cast<ZixDialog::EmbeddedDialogHost*> (child))
                if (!host->isClosingDown())
                    open.push_back (host);
        return open;
    }

    // Waits until answered dialogs have faded out and left the editor's modal stack.
    void settle() const
    {
        EXPECT_TRUE (pumpUntil ([this] { return editor->modalHostCount == (int)openDialogs().size(); },
                                settleTimeoutMs));
    }

    ZixDialog::EmbeddedDialogHost* onlyDialog() const
    {
        const auto open = openDialogs();
        EXPECT_EQ (open.size(), 1u);
        return open.size() == 1 ? open.front() : nullptr;
    }

    ZixDialog::PresetNameContent* nameDialog() const
    {
        auto* host = onlyDialog();
        return host == nullptr ? nullptr : dynamic_cast<ZixDialog::PresetNameContent*> (host->modalContent);
    }

    ZixDialog::ConfirmContent* confirmDialog() const
    {
        auto* host = onlyDialog();
        return host == nullptr ? nullptr : dynamic_cast<ZixDialog::ConfirmContent*> (host->modalContent);
    }

    // What a confirm dialog shows: title, message, confirm button, cancel button ("" when hidden).
    struct Shown
    {
        juce::String title, message, confirm, cancel;

        bool operator== (const Shown& other) const
        {
            return title == other.title && message == other.message && confirm == other.confirm &&
                   cancel == other.cancel;
        }
        friend std::ostream& operator<< (std::ostream& out, const Shown& s)
        {
            return out << "[" << s.title << " | " << s.message << " | " << s.confirm << " | " << s.cancel
                       << "]";
        }
    };

    Shown shownConfirm() const
    {
        auto* content = confirmDialog();
        if (content == nullptr)
            return {"(no confirm dialog)", {}, {}, {}};
        return {content->titleLabel.getText(), content->messageLabel.getText(),
                content->confirmButton.getButtonText(),
                content->cancelButton.isVisible() ? content->cancelButton.getButtonText() : juce::String()};
    }

    static Shown notice (const juce::String& title, const juce::String& message)
    {
        return {title, message, "OK", ""};
    }

    static void click (juce::Button& button)
    {
        button.triggerClick();
        pump (30);
    }

    // Types into the name field as keys do (the whole proposed name is selected, so it goes),
    // then presses SAVE.
    void typeNameAndSave (const juce::String& name) const
    {
        auto* content = nameDialog();
        ASSERT_NE (content, nullptr);
        content->inputEditor.keyPressed (juce::KeyPress (juce::KeyPress::backspaceKey));
        for (auto c : name)
            content->inputEditor.keyPressed (juce::KeyPress (0, {}, c));
        ASSERT_EQ (content->inputEditor.getText(), name);
        click (content->confirmButton);
    }

    void answerConfirm (bool yes) const
    {
        auto* content = confirmDialog();
        ASSERT_NE (content, nullptr);
        click (yes ? content->confirmButton : content->cancelButton);
    }

    // Closes whatever notice is open with its single OK button.
    void dismissNotice() const
    {
        answerConfirm (true);
        settle();
    }
};
