#include "PresetSaveTestSupport.h"
#include "common/ScreenshotWriter.h"

// The real window at 100 % with the name dialog of the save flow open and a name typed into it,
// written where a person looks at screenshots, and checked for what a broken dialog gets wrong.
namespace
{
using SaveScreenshot = PresetFlowFixture;

int brightPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                ++count;
    return count;
}
} // namespace

TEST_F (SaveScreenshot, NameDialogWithATypedName)
{
    // A window on the desktop, so that the field shows its focus and caret as a user sees them.
    editor->setOpaque (true);
    editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    editor->setVisible (true);
    // The picture needs no focus to be checked; it only looks as a user sees it with it.
    pumpUntil ([this] { return editor->hasKeyboardFocus (true); }, 5000);
    pump (250);
    const auto before = render();

    setActiveKey ("Factory/Default");
    editor->doSavePreset();
    auto* content = nameDialog();
    ASSERT_NE (content, nullptr);
    // Straight to the field: another test's window on the same display may hold the focus.
    for (auto c : juce::String ("Warm Bass Drive"))
        content->inputEditor.keyPressed (juce::KeyPress (0, {}, c));
    ASSERT_EQ (content->inputEditor.getText(), "Warm Bass Drive") << "typing replaced the proposed name";

    ASSERT_TRUE (pumpUntil ([this] { return onlyDialog()->getBackdropLevel() >= 1.0f; }, 3000));
    pump (60);
    content->inputEditor.grabKeyboardFocus();
    const auto image = render();
    writeScreenshot (image, "preset-save.png");

    // The dialog sits in the middle of the window at its own size, the window dimmed around it.
    const auto dialog = content->getBoundsInParent();
    EXPECT_EQ (dialog.getWidth(), 640);
    EXPECT_EQ (dialog.getHeight(), 224);
    EXPECT_EQ (dialog.getCentre(), editor->getLocalBounds().getCentre());
    const juce::Rectangle<int> besideDialog{0, 0, 896, dialog.getY()};
    EXPECT_LT (meanBrightness (image, besideDialog), 0.75f * meanBrightness (before, besideDialog));

    // The typed name is drawn in white inside the field.
    const auto field = content->inputEditor.getBounds() + dialog.getPosition();
    EXPECT_GT (brightPixels (image, field), 100);

    click (content->cancelButton);
    settle();
    editor->removeFromDesktop();
    EXPECT_EQ (userFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}
