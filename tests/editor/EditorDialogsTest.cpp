#include "ShownEditorSupport.h"

#include "ui/dialogs/Factory.h"

#include <vector>

namespace
{
// Dialogs over the editor hide the bypass veil while any of them is open; once the last one
// has faded out the veil comes back when bypass is on, and stays away when it is off.
TEST_F (ShownEditorFixture, DialogsHideTheBypassVeilUntilTheLastOneHasClosed)
{
    for (const bool bypassed : {true, false})
    {
        SCOPED_TRACE (bypassed ? "bypass on" : "bypass off");
        setParameter (ParameterIds::bypassOn, bypassed ? 1.0f : 0.0f);
        ASSERT_TRUE (pumpUntil ([&] { return editor->bypassOverlay.isVisible() == bypassed; }));

        std::vector<int> answers;
        const auto record = [&answers] (int code) { answers.push_back (code); };
        ZixDialog::Factory::showConfirm (editor, "Delete Preset", "Delete it?", "DELETE", "CANCEL", record);
        EXPECT_FALSE (editor->bypassOverlay.isVisible()) << "hidden at once, not faded";
        ZixDialog::Factory::showThreeChoice (editor, "Unsaved Changes", "Save them first?", "SAVE", "DISCARD",
                                             "CANCEL", record);
        ASSERT_EQ (dialogHosts().size(), 2u);
        EXPECT_EQ (editor->modalHostCount, 2);
        EXPECT_EQ (editor->topModalHost.getComponent(), dialogHosts().back());

        // A bypass change while dialogs are open is remembered, not shown.
        setParameter (ParameterIds::bypassOn, bypassed ? 0.0f : 1.0f);
        pump (60);
        setParameter (ParameterIds::bypassOn, bypassed ? 1.0f : 0.0f);
        pump (60);
        EXPECT_FALSE (editor->bypassOverlay.isVisible());

        escapeTopDialog();
        EXPECT_EQ (editor->modalHostCount, 1);
        EXPECT_EQ (editor->topModalHost.getComponent(), dialogHosts().back());
        pump (100);
        EXPECT_FALSE (editor->bypassOverlay.isVisible()) << "one dialog is still open";

        escapeTopDialog();
        EXPECT_EQ (editor->modalHostCount, 0);
        if (bypassed)
        {
            EXPECT_TRUE (editor->bypassOverlay.isVisible());
            EXPECT_LT (editor->bypassOverlay.getAlpha(), 0.8f) << "fades back in";
            EXPECT_TRUE (pumpUntil ([this] { return editor->bypassOverlay.getAlpha() > 0.79f; }));
        }
        pump (300);
        EXPECT_EQ (editor->bypassOverlay.isVisible(), bypassed);
        EXPECT_EQ (answers, (std::vector<int>{0, 0}));
    }
}

// The dialog on top keeps the whole window and the keyboard focus whatever else restacks.
TEST_F (ShownEditorFixture, TopDialogStaysOnTopWhenPanelsAndFlashesMove)
{
    ZixDialog::Factory::showConfirm (editor, "Delete Preset", "Delete it?", "DELETE", "CANCEL", nullptr);
    auto* dialog = dialogHosts().back();
    EXPECT_EQ (dialog->getBounds(), editor->getLocalBounds());

    editor->handleCommandMessage (toggleSettingsPanelCommandId);
    editor->handleCommandMessage (copyActiveSlotCommandId);
    editor->toggleInfoPanel();
    EXPECT_EQ (editor->getChildren().getLast(), dialog);
    EXPECT_EQ (dialog->getBounds(), editor->getLocalBounds());
    escapeTopDialog();
}
} // namespace
