/*
 * Tests the layout and drawing of the modal dialog contents: ConfirmContent, ThreeChoiceContent,
 * TextInputContent, PresetNameContent and the scrolling ModalMessageLabel they share. Layouts are
 * checked against exact pixel rectangles. Expected heights are derived from measureMessageHeight,
 * so they follow the font's own measurements. Drawing is checked by counting bright or opaque
 * pixels in component snapshots. Messages come from two generators: numbered lines and long
 * unbroken words.
 */
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/PresetNameContent.h"
#include "ui/dialogs/TextInputContent.h"
#include "ui/dialogs/ThreeChoiceContent.h"
#include "ui/toolkit/EmbeddedTypefaces.h"

#include <gtest/gtest.h>

using juce::Rectangle;
using Tovrin::ui::layoutMessage;
using Tovrin::ui::measureMessageHeight;
using Tovrin::ui::ModalMessageLabel;
using ZixDialog::ConfirmContent;

namespace
{
juce::String linesOf (int count)
{
    juce::StringArray lines;
    for (int i = 0; i < count; ++i)
        lines.add ("Line " + juce::String (i + 1));
    return lines.joinIntoString ("\n");
}

// One unbroken run of W characters, wider than any message column, which forces breaks inside a
// word.
juce::String longWord (int length = 200)
{
    return juce::String::repeatedString ("W", length);
}

// Measures at ConfirmContent::messageWidth, the width the expected heights below are based on.
int measuredInConfirm (const juce::String& message)
{
    ConfirmContent content ("Title", message, "OK", "CANCEL");
    return measureMessageHeight (content.messageLabel, ConfirmContent::messageWidth);
}

// Bright pixels (text) inside an area of a picture of the component.
int brightPixels (juce::Component& component, Rectangle<int> area)
{
    // Snapshots the whole component and clips the area to the image, so areas reaching past the
    // edge are only counted inside it. Brightness above 0.6 counts as text.
    const auto image = component.createComponentSnapshot (component.getLocalBounds());
    int count = 0;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() > 0.6f)
                ++count;
    return count;
}
} // namespace

TEST (ConfirmContent, OneLineMessageGivesTheSmallestDialog)
{
    ConfirmContent content ("Delete Preset", "Delete this preset?", "DELETE", "CANCEL");
    // One line fits within the 68-pixel minimum, so the dialog keeps its smallest 480 by 180 size,
    // with the buttons at y 126.
    EXPECT_EQ (content.getBounds(), Rectangle<int> (0, 0, 480, 180));
    EXPECT_EQ (content.headerLabel.getY(), 6);
    EXPECT_EQ (content.headerLabel.getBottom(), 34);
    EXPECT_EQ (content.messageLabel.getBounds(), Rectangle<int> (14, 46, 452, 68));
    // The buttons are 128 wide with a 20-pixel gap, centred: (480 - 276) / 2 = 102, and 102 + 148
    // = 250.
    EXPECT_EQ (content.confirmButton.getBounds(), Rectangle<int> (102, 126, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), Rectangle<int> (250, 126, 128, 32));
    EXPECT_EQ (content.confirmButton.getButtonText(), "DELETE");
    EXPECT_FALSE (content.messageLabel.getScrollBar().isVisible());
}

TEST (ConfirmContent, HeightFollowsTheMessageBetween180And360)
{
    for (const int lines : {1, 3, 4, 6, 9, 10, 20})
    {
        const auto message = linesOf (lines);
        const auto h = measuredInConfirm (message);
        ConfirmContent content ("T", message, "OK", "CANCEL");
        // Below 68 the dialog stays at 180. From 68 to 247 it is the text height plus 112. At 248
        // or more it caps at 360. For example, h = 100 gives 212, with the confirm button 54 above
        // the bottom, at 158.
        const auto expected = h < 68 ? 180 : h < 248 ? h + 112 : 360;
        EXPECT_EQ (content.getHeight(), expected) << lines << " lines, measured " << h;
        // The label is clamped to 68..248 and shows a scroll bar only when the text is taller than
        // 248.
        EXPECT_EQ (content.messageLabel.getHeight(), juce::jlimit (68, 248, h)) << lines << " lines";
        EXPECT_EQ (content.messageLabel.getScrollBar().isVisible(), h > 248) << lines << " lines";
        EXPECT_EQ (content.confirmButton.getY(), expected - 54);
    }
}

TEST (ConfirmContent, DefaultsForEmptyButtonTexts)
{
    ConfirmContent content ("Invalid Name", "This preset name can't be used.", {}, {});
    EXPECT_EQ (content.confirmButton.getButtonText(), "OK");
    EXPECT_FALSE (content.cancelButton.isVisible());
    // Empty button texts give an OK confirm button and hide cancel, so the single button is
    // centred: (480 - 128) / 2 = 176.
    EXPECT_EQ (content.confirmButton.getBounds(), Rectangle<int> (176, 126, 128, 32));
}

TEST (ConfirmContent, MarkGetsItsWidthAndTheTitleTheRest)
{
    ConfirmContent content ("Overwrite Preset", "x", "OK", "CANCEL");
    // The mark is as wide as its text in the bold 16 font plus 10. The title takes the rest of the
    // 456-pixel header row that starts at x 12.
    const auto markWidth = getTextWidth ("Tovrin  |", makeMontserratBoldFont (16.0f)) + 10;
    EXPECT_EQ (content.headerLabel.getText(), "Tovrin  |");
    EXPECT_EQ (content.headerLabel.getBounds(), Rectangle<int> (12, 6, markWidth, 28));
    EXPECT_EQ (content.titleLabel.getBounds(), Rectangle<int> (12 + markWidth, 6, 456 - markWidth, 28));
    EXPECT_EQ (content.titleLabel.getText(), "Overwrite Preset");

    content.setSize (60, 180);
    // At width 60 the header row is 60 - 24 = 36. All of it goes to the mark, leaving the title 0
    // wide.
    EXPECT_EQ (content.headerLabel.getWidth(), 36);
    EXPECT_EQ (content.titleLabel.getWidth(), 0);
}

TEST (ThreeChoiceContent, ButtonsInOrderFirstSecondCancel)
{
    ZixDialog::ThreeChoiceContent content ("Unsaved Changes", "Save first?", "SAVE", "DISCARD", "CANCEL");
    // Three 128-wide buttons with 20-pixel gaps, centred at 28, 176 and 324, in the order first,
    // second, cancel.
    EXPECT_EQ (content.confirmButton.getBounds(), Rectangle<int> (28, 126, 128, 32));
    EXPECT_EQ (content.secondButton.getBounds(), Rectangle<int> (176, 126, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), Rectangle<int> (324, 126, 128, 32));
    EXPECT_EQ (content.secondButton.getButtonText(), "DISCARD");
}

TEST (ModalMessageLabel, LongUnbrokenWordIsBrokenInsideItsColumn)
{
    // A long word alone, one inside a sentence, and two long words in a slash-separated path.
    for (const auto& message :
         {longWord(), "A preset named \"" + longWord() + "\" already exists. Overwrite it?",
          "/home/user/" + longWord (120) + "/" + longWord (90)})
    {
        ConfirmContent content ("Overwrite Preset", message, "OVERWRITE", "CANCEL");
        const auto layout = layoutMessage (content.messageLabel, content.messageLabel.getWidth());
        ASSERT_GT (layout.getNumLines(), 1);
        for (int i = 0; i < layout.getNumLines(); ++i)
        {
            const auto line = layout.getLine (i).getLineBoundsX();
            // Each laid-out line must start at 0 and end within the 452-wide label less 14, with
            // half a pixel of tolerance.
            EXPECT_GE (line.getStart(), -0.5f);
            EXPECT_LE (line.getEnd(), 452.0f - 14.0f + 0.5f) << "line " << i;
        }

        // Nothing drawn in the strip right of the text column, nor beyond the label.
        const auto label = content.messageLabel.getBounds();
        // No bright pixel may fall in the 14 pixels at the label's right edge or the 14 beyond it,
        // while some must fall inside the label.
        EXPECT_EQ (brightPixels (content, {label.getRight() - 14, label.getY(), 14 + 14, label.getHeight()}),
                   0);
        EXPECT_GT (brightPixels (content, label), 0);
    }
}

TEST (ModalMessageLabel, TextColumnIsNarrowerThanTheLabelBy14)
{
    ModalMessageLabel label;
    label.setFont (makeMontserratMediumFont (16.0f));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setText ("centred", juce::dontSendNotification);
    label.setSize (200, 40);

    const auto image = label.createComponentSnapshot (label.getLocalBounds());
    int left = 200, right = -1;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 128)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }
    ASSERT_GT (right, left);
    // The ink's centre is near 93, half of 200 - 14. So the text is centred in a column 14
    // narrower than the label, with the spare width on the right.
    EXPECT_NEAR ((left + right + 1) * 0.5f, 93.0f, 2.0f);
}

TEST (ModalMessageLabel, TallTextScrollsWithTheWheelWithinItsLength)
{
    // Thirty lines overflow the 248-pixel cap, so the label scrolls. No cancel text is given.
    ConfirmContent content ("T", linesOf (30), "OK", {});
    auto& label = content.messageLabel;
    auto& bar = label.getScrollBar();
    ASSERT_TRUE (bar.isVisible());
    // The bar runs 10 wide down the label's right edge over the full 248 height.
    EXPECT_EQ (bar.getBounds(), Rectangle<int> (label.getWidth() - 10, 0, 10, 248));
    const auto textLength = bar.getMaximumRangeLimit();
    // The bar's range limit is the whole text height, which must agree with the measured height to
    // within a pixel.
    EXPECT_NEAR (textLength, measureMessageHeight (label, label.getWidth()), 1.0);

    const auto wheel = [&label] (float deltaY, bool smooth)
    {
        juce::MouseWheelDetails details{};
        details.deltaY = deltaY;
        details.isSmooth = smooth;
        label.mouseWheelMove (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {},
                                                0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &label, &label, juce::Time(),
                                                {}, juce::Time(), 1, false),
                              details);
    };
    // By the checks, a plain -0.5 wheel step scrolls 70. A smooth -0.25 step adds 128, reaching
    // 198. A large step stops at the text length less the 248 visible.
    wheel (-0.5f, false);
    EXPECT_DOUBLE_EQ (bar.getCurrentRangeStart(), 70.0);
    wheel (-0.25f, true);
    EXPECT_DOUBLE_EQ (bar.getCurrentRangeStart(), 198.0);
    wheel (-10.0f, false);
    EXPECT_DOUBLE_EQ (bar.getCurrentRangeStart(), textLength - 248.0);

    // Text that fits resets the scroll to 0 and hides the bar.
    label.setText ("short", juce::dontSendNotification);
    EXPECT_DOUBLE_EQ (bar.getCurrentRangeStart(), 0.0);
    EXPECT_FALSE (bar.isVisible());
}

// A scrolled message shows whole lines only: a line cut in half at the label's edge looks broken.
TEST (ModalMessageLabel, ScrolledTextShowsOnlyWholeLines)
{
    ModalMessageLabel label;
    label.setFont (makeMontserratMediumFont (15.0f));
    label.setColour (juce::Label::textColourId, juce::Colours::white);
    label.setText (linesOf (6), juce::dontSendNotification);
    // Six lines in a 36-pixel-high label overflow, so the bar appears.
    label.setSize (200, 36);
    auto& bar = label.getScrollBar();
    ASSERT_TRUE (bar.isVisible());

    // Drawn pixels of the text inside an area of the label.
    const auto inkIn = [&label] (Rectangle<int> area)
    {
        const auto image = label.createComponentSnapshot (label.getLocalBounds());
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y).getAlpha() > 128 ? 1 : 0;
        return count;
    };

    const auto layout = layoutMessage (label, label.getWidth());
    // Offsets from the top to the largest start, which is the text length less the 36 visible.
    for (const double scrolledBy : {0.0, 7.0, 25.0, bar.getMaximumRangeLimit() - 36.0})
    {
        bar.setCurrentRangeStart (scrolledBy);
        int wholeLines = 0;
        for (int i = 0; i < layout.getNumLines(); ++i)
        {
            // The line's rows, across the whole label.
            const auto line = layout.getLine (i).getLineBounds().translated (0.0f, (float)-scrolledBy);
            // The line's rows across the full label width, clipped to the label and rounded out to
            // whole pixels. Lines wholly outside are skipped.
            const auto inside = Rectangle<float> (0.0f, line.getY(), 200.0f, line.getHeight())
                                    .getIntersection (label.getLocalBounds().toFloat())
                                    .getSmallestIntegerContainer();
            if (inside.isEmpty())
                continue;
            // A line counts as whole when it lies within the 36 visible rows, give or take half a
            // pixel. Whole lines must show ink and cut lines none, and each offset must show at
            // least one whole line.
            const auto whole = line.getY() >= -0.5f && line.getBottom() <= 36.5f;
            wholeLines += whole ? 1 : 0;
            if (whole)
                EXPECT_GT (inkIn (inside), 0) << "line " << i << " scrolled by " << scrolledBy;
            else
                EXPECT_EQ (inkIn (inside), 0) << "line " << i << " scrolled by " << scrolledBy;
        }
        EXPECT_GE (wholeLines, 1) << "scrolled by " << scrolledBy;
    }
}

TEST (TextInputContent, LaysOutFieldAndTwoOrThreeButtons)
{
    for (const bool singleLine : {true, false})
    {
        // The panel is 640 by 384 in both forms. Only the multi-line form shows a paste button,
        // and only the single-line form lets Return confirm.
        ZixDialog::TextInputContent content ("Notes", "Write something", "text", singleLine);
        SCOPED_TRACE (singleLine ? "single-line" : "multi-line");
        EXPECT_EQ (content.getBounds(), Rectangle<int> (0, 0, 640, 384));
        EXPECT_EQ (content.messageLabel.getBounds(), Rectangle<int> (12, 54, 616, 28));
        EXPECT_EQ (content.inputEditor.getBounds(), Rectangle<int> (24, 94, 592, 212));
        EXPECT_EQ (content.returnKeyConfirms(), singleLine);
        EXPECT_EQ (content.inputEditor.isMultiLine(), !singleLine);
        EXPECT_EQ (content.pasteButton.isVisible(), !singleLine);
        if (singleLine)
        {
            // Two centred buttons sit at 182 and 330, and with paste three sit at 108, 256 and
            // 404, each 128 wide with 20 between.
            EXPECT_EQ (content.confirmButton.getBounds(), Rectangle<int> (182, 330, 128, 32));
            EXPECT_EQ (content.cancelButton.getBounds(), Rectangle<int> (330, 330, 128, 32));
        }
        else
        {
            EXPECT_EQ (content.pasteButton.getBounds(), Rectangle<int> (108, 330, 128, 32));
            EXPECT_EQ (content.confirmButton.getBounds(), Rectangle<int> (256, 330, 128, 32));
            EXPECT_EQ (content.cancelButton.getBounds(), Rectangle<int> (404, 330, 128, 32));
        }
    }
}

TEST (TextInputContent, MessageBlockGrowsWithTheMessageUpTo80)
{
    for (const int lines : {1, 2, 3, 5})
    {
        ZixDialog::TextInputContent content ("T", linesOf (lines), {}, true);
        const auto h = measureMessageHeight (content.messageLabel, 616);
        // The block is 40 while the text is under 28, the text plus 12 up to 67, and capped at 80.
        // The label takes the block less 12, and the editor starts 6 below the block, which begins
        // at 48. Any one-line text under 28 gives a 28-high label and an editor at 94.
        const auto block = h < 28 ? 40 : h < 68 ? h + 12 : 80;
        EXPECT_EQ (content.messageLabel.getHeight(), block - 12) << lines << " lines";
        EXPECT_EQ (content.inputEditor.getY(), 48 + block + 6) << lines << " lines";
        EXPECT_EQ (content.messageLabel.getScrollBar().isVisible(), h > block - 12) << lines << " lines";
    }
}

TEST (PresetNameContent, OneLineLayoutAndButtons)
{
    ZixDialog::PresetNameContent content ("Save Preset", "Enter a name for the new preset", "My Preset");
    // The message must measure under 24 for the one-line layout checked below to apply.
    ASSERT_LT (measureMessageHeight (content.messageLabel, 616), 24);
    EXPECT_EQ (content.getBounds(), Rectangle<int> (0, 0, 640, 224));
    EXPECT_EQ (content.headerLabel.getY(), 6);
    EXPECT_EQ (content.headerLabel.getBottom(), 42);
    EXPECT_EQ (content.messageLabel.getBounds(), Rectangle<int> (12, 77, 616, 24));
    EXPECT_EQ (content.inputEditor.getBounds(), Rectangle<int> (24, 115, 592, 32));
    EXPECT_EQ (content.confirmButton.getBounds(), Rectangle<int> (182, 170, 128, 32));
    EXPECT_EQ (content.cancelButton.getBounds(), Rectangle<int> (330, 170, 128, 32));
    EXPECT_EQ (content.confirmButton.getButtonText(), "SAVE");
    EXPECT_EQ (content.cancelButton.getButtonText(), "CANCEL");
    EXPECT_FALSE (content.pasteButton.isVisible());
    EXPECT_FALSE (content.inputEditor.isMultiLine());
    EXPECT_EQ (content.inputEditor.getText(), "My Preset");
    EXPECT_EQ (content.inputEditor.findColour (juce::TextEditor::highlightColourId),
               juce::Colour (0x42D368AC));
    EXPECT_EQ (content.inputEditor.findColour (juce::CaretComponent::caretColourId),
               juce::Colour (0xFFD368AC));
}

TEST (PresetNameContent, LongNameStaysInsideTheField)
{
    ZixDialog::PresetNameContent content ("Save Preset", "Enter a name for the new preset", longWord());
    // The dialog's own look and feel is set so that the editor draws as it does in use. It is
    // cleared again at the end.
    content.setLookAndFeel (&content.dialogLookAndFeel);
    const auto field = content.inputEditor.getBounds();
    // Between the field's right edge and the panel's edge no text may appear.
    EXPECT_EQ (brightPixels (content, {field.getRight() + 1, field.getY(), 640 - field.getRight() - 1,
                                       field.getHeight()}),
               0);
    // The field itself must show some text, so an empty snapshot cannot pass the check above.
    EXPECT_GT (brightPixels (content, field), 0);
    content.setLookAndFeel (nullptr);
}
