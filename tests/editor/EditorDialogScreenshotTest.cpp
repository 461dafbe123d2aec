#include "ShownEditorSupport.h"
#include "common/ScreenshotWriter.h"

#include "ui/dialogs/Factory.h"

#include <functional>

// Each dialog over the real window at 100 %, once its fade-in has ended, written where a person
// looks at screenshots. The pictures are checked too: outside the dialog the window shows through
// the dim unchanged, so no text runs past the dialog's box.
namespace
{
const juce::String longUnbrokenWord = juce::String::repeatedString ("Overdrive", 23).substring (0, 200);

juce::String longMessage()
{
    juce::String message = "\"" + longUnbrokenWord + "\" already exists in the folder User. ";
    for (int i = 0; i < 8; ++i)
        message
            << "Saving again replaces the preset file, and every project that uses it loads the new sound. ";
    return message;
}

// Pixels outside the dialog and the size button that are not the window below darkened by the
// full dim.
int pixelsNotDimmed (const juce::Image& before, const juce::Image& after, juce::Rectangle<int> dialog,
                     juce::Rectangle<int> sizeButton)
{
    constexpr float keep = 1.0f - Tovrin::ui::ModalTransitionHost::backdropAlphaAtFullLevel;
    const auto near = [] (juce::uint8 value, juce::uint8 expected)
    { return std::abs ((int)value - (int)expected) <= 3; };
    int count = 0;
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
        {
            if (dialog.contains (x, y) || sizeButton.contains (x, y))
                continue;
            const auto b = before.getPixelAt (x, y), a = after.getPixelAt (x, y);
            const auto dimmed = [keep] (juce::uint8 v)
            { return (juce::uint8)juce::roundToInt ((float)v * keep); };
            if (!near (a.getRed(), dimmed (b.getRed())) || !near (a.getGreen(), dimmed (b.getGreen())) ||
                !near (a.getBlue(), dimmed (b.getBlue())))
                ++count;
        }
    return count;
}

struct DialogShot
{
    const char* fileName;
    std::function<void (juce::Component*)> show;
};

const DialogShot dialogShots[] = {
    {"dialog-confirm.png",
     [] (juce::Component* parent)
     {
         ZixDialog::Factory::showConfirm (parent, "Overwrite Preset", longMessage(), "OVERWRITE", "CANCEL",
                                          nullptr);
     }},
    {"dialog-three-choice.png",
     [] (juce::Component* parent)
     {
         ZixDialog::Factory::showThreeChoice (parent, "Unsaved Changes", longMessage(), "SAVE", "DISCARD",
                                              "CANCEL", nullptr);
     }},
    {"dialog-preset-name.png",
     [] (juce::Component* parent)
     {
         ZixDialog::Factory::showPresetName (parent, "Save Preset",
                                             "A name for the preset, saved in the folder User as \"" +
                                                 longUnbrokenWord + "\"",
                                             longUnbrokenWord, nullptr);
     }},
};

TEST_F (ShownEditorFixture, EachDialogOverTheWindowOnceFadedIn)
{
    pump (100);
    const auto before = snapshot();

    for (const auto& shot : dialogShots)
    {
        SCOPED_TRACE (shot.fileName);
        shot.show (editor);
        ASSERT_EQ (dialogHosts().size(), 1u);
        auto* dialogHost = dialogHosts().back();
        auto* content = dialogHost->getChildComponent (0);
        ASSERT_TRUE (pumpUntil (
            [&] { return dialogHost->getBackdropLevel() >= 1.0f && content->getAlpha() >= 1.0f; }));
        pump (60);

        const auto after = snapshot();
        writeScreenshot (after, shot.fileName);

        const auto dialog = host->getLocalArea (content, content->getLocalBounds());
        EXPECT_TRUE (host->getLocalBounds().contains (dialog));
        // The size button belongs to the scaling wrapper around the editor, above the dialogs.
        auto& sizeButton = dynamic_cast<zixZavezuv::Editor&> (*window).getSurface().getResizeButton();
        const auto sizeButtonArea = host->getLocalArea (&sizeButton, sizeButton.getLocalBounds());
        EXPECT_EQ (pixelsNotDimmed (before, after, dialog, sizeButtonArea), 0);

        escapeTopDialog();
    }
}
} // namespace
