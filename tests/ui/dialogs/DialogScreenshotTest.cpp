/*
 * Opens each dialog kind over a PlainParent and waits until the fade-in is complete. It then
 * snapshots the parent, writes the picture as a PNG into the screenshots folder, and fails if any
 * pixel outside the dialog's bounds is bright. check chains these steps and then closes the dialog
 * with Escape. The preset-name tests put the parent in a desktop window, so the field can hold the
 * focus that draws its outline.
 */
#include "DialogTestSupport.h"
#include "ui/dialogs/Factory.h"
#include "ui/dialogs/PresetNameContent.h"

#include <gtest/gtest.h>

// Each dialog over a plain dark parent of the editor's size, written where a person looks at
// screenshots. The pictures are checked too: nothing bright is drawn outside the dialog.
namespace
{
using namespace DialogTestSupport;

// Twenty-two copies of a nine-letter word make 198 characters with no space, fewer than the cut at
// 200. The dialog and the field get a word they cannot break anywhere.
const juce::String longUnbrokenWord = juce::String::repeatedString ("Overdrive", 22).substring (0, 200);

// Once the dialog has faded in. Other programs' windows on the same display may take the
// keyboard focus meanwhile, so the field that shows it takes it back just before the picture.
juce::Image pictureOf (juce::Component& parent, juce::Component* focused)
{
    // The backdrop level reaching 1.0 marks the end of the fade-in, and 60 ms more pass before the
    // picture is taken.
    pumpUntil ([&] { return topHost (parent) != nullptr && topHost (parent)->getBackdropLevel() >= 1.0f; });
    pump (60);
    if (focused != nullptr)
    {
        focused->grabKeyboardFocus();
        EXPECT_TRUE (focused->hasKeyboardFocus (false)) << "the field shows its focus outline";
    }
    return parent.createComponentSnapshot (parent.getLocalBounds());
}

void save (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::File (ZORVATH_SCREENSHOTS_DIR);
    folder.createDirectory();
    auto file = folder.getChildFile (name);
    // juce::FileOutputStream writes at the end of an existing file, so the old picture is removed
    // first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    juce::PNGImageFormat().writeImageToStream (image, out);
}

// The parent is dark and then dimmed, so any pixel above half brightness outside the dialog is
// drawing that spilled past it.
int brightPixelsOutside (const juce::Image& image, juce::Rectangle<int> dialog)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (!dialog.contains (x, y) && image.getPixelAt (x, y).getBrightness() > 0.5f)
                ++count;
    return count;
}

void check (juce::Component& parent, const juce::String& fileName, juce::Component* focused = nullptr)
{
    const auto image = pictureOf (parent, focused);
    save (image, fileName);
    auto* host = topHost (parent);
    ASSERT_NE (host, nullptr);
    // The host's first child is the content. The host covers the parent, so these bounds are also
    // in the parent's coordinates.
    const auto dialog = host->getChildComponent (0)->getBounds();
    EXPECT_EQ (brightPixelsOutside (image, dialog), 0);
    host->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    pump (afterFadeMs);
}
juce::TextEditor& fieldOf (juce::Component& parent)
{
    return dynamic_cast<ZixDialog::PresetNameContent&> (*topHost (parent)->modalContent).inputEditor;
}
} // namespace

TEST (DialogScreenshots, Confirm)
{
    PlainParent parent;
    ZixDialog::Factory::showConfirm (&parent, "Delete Preset",
                                     "Delete the preset \"Warm Bass\"? This cannot be undone.", "DELETE",
                                     "CANCEL", nullptr);
    check (parent, "dialog-plain-confirm.png");
}

TEST (DialogScreenshots, ThreeChoice)
{
    PlainParent parent;
    ZixDialog::Factory::showThreeChoice (
        &parent, "Unsaved Changes", "Slot A has changes that are not saved in a preset. Save them first?",
        "SAVE", "DISCARD", "CANCEL", nullptr);
    check (parent, "dialog-plain-three-choice.png");
}

TEST (DialogScreenshots, PresetNameWithATypedName)
{
    PlainParent parent;
    DesktopWindow window (parent);
    ZixDialog::Factory::showPresetName (&parent, "Save Preset", "Enter a name for the new preset",
                                        "My Preset", nullptr);
    for (auto c : juce::String ("Warm Bass Drive"))
        window.press (juce::KeyPress (0, {}, c));
    check (parent, "dialog-plain-preset-name.png", &fieldOf (parent));
}

TEST (DialogScreenshots, PresetNameWithALongUnbrokenName)
{
    PlainParent parent;
    DesktopWindow window (parent);
    ZixDialog::Factory::showPresetName (&parent, "Save Preset", "Enter a name for the new preset",
                                        longUnbrokenWord, nullptr);
    check (parent, "dialog-plain-preset-name-long.png", &fieldOf (parent));
}

TEST (DialogScreenshots, LongMessageWithALongUnbrokenWord)
{
    PlainParent parent;
    juce::String message = "\"" + longUnbrokenWord + "\" already exists. Overwrite it?\n\n";
    // Fourteen repeats push the message past the dialog's largest size, so the text scrolls inside
    // it.
    for (int i = 0; i < 14; ++i)
        message << "A long message keeps the dialog at its largest size and scrolls inside it. ";
    ZixDialog::Factory::showConfirm (&parent, "Overwrite Preset", message, "OVERWRITE", "CANCEL", nullptr);
    check (parent, "dialog-plain-long-message.png");
}
