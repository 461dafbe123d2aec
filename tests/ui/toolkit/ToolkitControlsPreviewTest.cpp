/*
 * Paints the knobs, faders and phase-delay control directly into an offscreen image, each over the
 * background art cropped around its seat in the editor, and saves the sheet as PNG at scale 1 and
 * 2. PreviewSheet owns the image, a Graphics scaled by the chosen factor, and the look-and-feel
 * the controls use. renderSheet builds each control in turn and puts it into a state with
 * synthetic mouse events, typed text or a manual clock. It then paints the control through
 * PreviewSheet::paint and lets it be destroyed at the end of its block. finish must be the last
 * call on the sheet, because it releases the Graphics.
 */
#include "ui/toolkit/ControlTestSupport.h"

#include "resources/artwork/ArtworkLayout.h"
#include "ui/toolkit/BroskLookAndFeel.h"
#include "ui/toolkit/EmbeddedTypefaces.h"
#include "ui/toolkit/InteractiveSlider.h"
#include "ui/toolkit/MsDelayForPhaseControl.h"
#include "ui/toolkit/Palette.h"

#include <BinaryData.h>
#include <gtest/gtest.h>

#include <memory>

// A sheet of the knobs, faders and the phase-delay control in their main states, each over the
// background art at a seat of its kind, written to screenshots/toolkit-controls-preview.png in
// the build folder for a person to look at.
namespace
{
using namespace ControlTestSupport;
namespace layout = Tovrin::artwork::layout;

// Sizes in sheet units; the image is these times the scale, so 1064 px wide at scale 1 and 2128 px
// at scale 2.
constexpr int sheetWidth = 1064;
constexpr int sheetHeight = 916;
// Both the margin of art shown around each seat and the offset at which the control is painted
// inside its cell.
constexpr int cellMargin = 12;
const juce::Colour sheetColour{0xFF161618};
const juce::Colour settingsPanelColour{0xFF232326};

class PreviewSheet
{
public:
    // The image is created cleared, then filled. The scale transform lets every later drawing call
    // use sheet units at both scales.
    PreviewSheet (float scaleToUse) : scale (scaleToUse)
    {
        look.loadEmbeddedImages();
        background = juce::ImageCache::getFromMemory (BinaryData::QX_BG_png, BinaryData::QX_BG_pngSize);
        image = juce::Image (juce::Image::ARGB, juce::roundToInt (sheetWidth * scale),
                             juce::roundToInt (sheetHeight * scale), true);
        graphics = std::make_unique<juce::Graphics> (image);
        graphics->addTransform (juce::AffineTransform::scale (scale));
        graphics->fillAll (sheetColour);
    }

    void title (int y, const juce::String& text)
    {
        auto& g = *graphics;
        g.setColour (Palette::textGrey);
        g.setFont (makeMontserratBoldFont (16.0f));
        g.drawText (text, 24, y, sheetWidth - 48, 22, juce::Justification::centredLeft, false);
        g.setColour (Palette::textGrey.withAlpha (0.15f));
        g.fillRect (24, y + 24, sheetWidth - 48, 1);
    }

    // The background art around `seat` (editor coordinates), drawn with its top-left at `at`.
    void seatBackdrop (juce::Point<int> at, juce::Rectangle<float> seat)
    {
        const auto area = seat.expanded ((float)cellMargin).toNearestInt();
        // Background pixels per editor unit. The seat, grown by the margin, is read from the art
        // at these coordinates and drawn at its unscaled size at `at`; with art twice the editor's
        // width, x 100 in the editor is read from x 200 of the art.
        const auto artScale = (float)background.getWidth() / (float)layout::editorWidth;
        // caption leaves the colour at 0.8 alpha, and drawImage uses the current opacity, so
        // opacity is reset first.
        graphics->setOpacity (1.0f);
        graphics->drawImage (background, at.x, at.y, area.getWidth(), area.getHeight(),
                             juce::roundToInt ((float)area.getX() * artScale),
                             juce::roundToInt ((float)area.getY() * artScale),
                             juce::roundToInt ((float)area.getWidth() * artScale),
                             juce::roundToInt ((float)area.getHeight() * artScale));
    }

    void panelBackdrop (juce::Rectangle<int> area)
    {
        graphics->setColour (settingsPanelColour);
        graphics->fillRoundedRectangle (area.toFloat(), 10.0f);
    }

    void paint (juce::Component& component, juce::Point<int> at)
    {
        // A window hands its components an opaque context; the captions leave a translucent one.
        juce::Graphics::ScopedSaveState state (*graphics);
        graphics->setColour (juce::Colours::black);
        graphics->setOrigin (at);
        component.paintEntireComponent (*graphics, false);
    }

    void caption (juce::Rectangle<int> area, const juce::String& text)
    {
        graphics->setColour (Palette::textGrey.withAlpha (0.8f));
        graphics->setFont (makeMontserratMediumFont (12.0f));
        // Text is fitted into the area on at most two lines.
        graphics->drawFittedText (text, area, juce::Justification::centredTop, 2);
    }

    juce::Image finish()
    {
        // Releases the Graphics before the image is returned; no drawing call may follow, because
        // the pointer is then empty.
        graphics.reset();
        return image;
    }

    // Public so controls can be pointed at it; it lives as long as the sheet, which outlives every
    // control made in renderSheet.
    BroskLookAndFeel look;

private:
    float scale;
    juce::Image background, image;
    std::unique_ptr<juce::Graphics> graphics;
};

// A knob set up as the editor's main knobs are.
std::unique_ptr<InteractiveSlider> makeKnob (PreviewSheet& sheet, const char* knobType,
                                             juce::Rectangle<float> seat, double proportion,
                                             float readoutHeight)
{
    // The bounds take the seat's size with a zero origin, because PreviewSheet::paint moves the
    // origin. The range 0 to 1 makes the proportion the value itself, shown as an integer
    // percentage.
    auto knob = std::make_unique<InteractiveSlider>();
    knob->setLookAndFeel (&sheet.look);
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->getProperties().set ("knob_type", knobType);
    knob->readoutFontHeight = readoutHeight;
    knob->setColour (juce::Slider::textBoxTextColourId, Palette::textGrey);
    knob->setBounds (seat.toNearestInt().withZeroOrigin());
    knob->setRange (0.0, 1.0, 0.0);
    knob->setValue (proportion, juce::dontSendNotification);
    knob->getProperties().set ("integerDisplay", true);
    knob->getProperties().set ("percentDisplay", true);
    knob->setTextValueSuffix ("%");
    return knob;
}

// A frequency knob at `proportion` of its travel.
void makeHertz (InteractiveSlider& knob, double proportion)
{
    // With the midpoint skew, proportion 0.5 maps to 1000 Hz, 0 to 20 Hz and 1 to 20000 Hz, and
    // the value is set from that mapping.
    knob.getProperties().set ("percentDisplay", false);
    knob.setRange (20.0, 20000.0, 0.0);
    knob.setSkewFactorFromMidPoint (1000.0);
    knob.setTextValueSuffix (" Hz");
    knob.setValue (knob.proportionOfLengthToValue (proportion), juce::dontSendNotification);
}

// Sends only a mouse-down and no mouse-up, so the knob is painted while still held.
void pressAndHold (InteractiveSlider& knob)
{
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseDown (mouseEvent (knob, centre, juce::ModifierKeys::leftButtonModifier, centre));
}

void fadeHalfWay (InteractiveSlider& knob)
{
    // The manual clock stands in for real time: after press and release, one tick runs at the
    // clock's start and another after 250 ms. The timer is then stopped so nothing changes the
    // state before painting.
    ManualClock<juce::int64> clock;
    knob.setClock (clock.function());
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    knob.mouseDown (mouseEvent (knob, centre, juce::ModifierKeys::leftButtonModifier, centre));
    knob.mouseUp (mouseEvent (knob, centre, {}, centre));
    knob.timerCallback();
    clock.advance (250);
    knob.timerCallback();
    knob.stopTimer();
}

// A double-click opens the inline editor; if no editor or text field appears, nothing is typed.
void openEditorWith (InteractiveSlider& knob, const juce::String& typed)
{
    doubleClick (knob, knob.getLocalBounds().getCentre().toFloat());
    if (auto* label = knob.getInlineEditor())
        if (auto* editor = label->getCurrentTextEditor())
            type (*editor, typed);
}

struct KnobCell
{
    const char* knobType;
    juce::Rectangle<float> seat;
    double proportion;
    const char* caption;
};

// A cell is the seat width plus two margins, and the caption sits 4 px below a square cell of that
// width. For a seat 60 wide, the cell is 84, the caption starts at y + 88 and the next cell at x +
// 100.
void paintKnobRow (PreviewSheet& sheet, int y, std::initializer_list<KnobCell> cells, float readoutHeight)
{
    int x = 24;
    for (const auto& cell : cells)
    {
        sheet.seatBackdrop ({x, y}, cell.seat);
        auto knob = makeKnob (sheet, cell.knobType, cell.seat, cell.proportion, readoutHeight);
        sheet.paint (*knob, {x + cellMargin, y + cellMargin});
        const auto width = (int)cell.seat.getWidth() + 2 * cellMargin;
        sheet.caption ({x - 8, y + width + 4, width + 16, 30}, cell.caption);
        x += width + 16;
    }
}

// The five sections are stacked under titles at y 16, 186, 496, 680 and 822.
juce::Image renderSheet (float scale)
{
    PreviewSheet sheet (scale);

    sheet.title (16, "Small knobs: 0 %, 50 %, 100 % and between");
    paintKnobRow (sheet, 52,
                  {{"knobPurpleSmall", layout::lowResoKnob, 0.0, "purple 0 %"},
                   {"knobPurpleSmall", layout::lowGritKnob, 0.5, "purple 50 %"},
                   {"knobPurpleSmall", layout::lowMixKnob, 1.0, "purple 100 %"},
                   {"knobBlueSmall", layout::highWidthKnob, 0.25, "blue 25 %"},
                   {"knobBlueSmall", layout::highMixKnob, 0.75, "blue 75 %"},
                   {"knobWhiteSmall", layout::outputKnob, 0.5, "white 50 %"},
                   {"knobWhiteSmall", layout::outputKnob, 1.0, "white 100 %"}},
                  18.0f);

    sheet.title (186, "Big knobs: 0 %, 50 %, read-out 2000 Hz, inline field typing 120 (at 30 %)");
    {
        const auto cellWidth = (int)layout::lowFrequencyKnob.getWidth() + 2 * cellMargin;
        const auto y = 222;
        const std::pair<const char*, juce::Rectangle<float>> seats[] = {
            {"knobPurpleBig", layout::lowFrequencyKnob},
            {"knobBlueBig", layout::highFrequencyKnob},
        };
        const struct
        {
            // Index into seats: 0 is the purple low seat, 1 the blue high seat.
            int seat;
            double proportion;
            int state; // 0 plain, 1 read-out, 2 inline field
            const char* caption;
        } cells[] = {
            {0, 0.0, 0, "purple 0 %"},
            {1, 0.5, 0, "blue 50 %"},
            {1, 0.0, 1, "blue 2000 Hz, read-out while held"},
            {0, 0.3, 2, "purple, inline field open"},
        };
        int x = 24;
        for (const auto& cell : cells)
        {
            const auto& [knobType, seat] = seats[cell.seat];
            sheet.seatBackdrop ({x, y}, seat);
            auto knob = makeKnob (sheet, knobType, seat, cell.proportion, 40.0f);
            // Every big knob becomes a frequency knob. The plain cells keep the value taken from
            // their proportion; the read-out cell then sets 2000 Hz and is held, and the field
            // cell opens its editor and types 120.
            makeHertz (*knob, cell.proportion);
            if (cell.state == 1)
            {
                knob->setValue (2000.0, juce::dontSendNotification);
                pressAndHold (*knob);
            }
            if (cell.state == 2)
                openEditorWith (*knob, "120");
            sheet.paint (*knob, {x + cellMargin, y + cellMargin});
            sheet.caption ({x, y + cellWidth + 4, cellWidth, 30}, cell.caption);
            // Big cells step by their width plus 12 px.
            x += cellWidth + 12;
        }
    }

    sheet.title (496, "Read-out and inline field on small knobs; settings knob");
    {
        const auto y = 532;
        const auto cellWidth = (int)layout::lowResoKnob.getWidth() + 2 * cellMargin;
        const struct
        {
            int state; // 0 read-out, 1 half faded, 2 inline field, 3 refused text typed
            const char* caption;
        } cells[] = {{0, "read-out"}, {1, "read-out fading"}, {2, "field, 75 typed"}};
        int x = 24;
        for (const auto& cell : cells)
        {
            sheet.seatBackdrop ({x, y}, layout::lowResoKnob);
            // The three cells share the same seat and proportion and differ only in the state they
            // are driven into.
            auto knob = makeKnob (sheet, "knobPurpleSmall", layout::lowResoKnob, 0.35, 18.0f);
            if (cell.state == 0)
                pressAndHold (*knob);
            if (cell.state == 1)
                fadeHalfWay (*knob);
            if (cell.state == 2)
                openEditorWith (*knob, "75");
            sheet.paint (*knob, {x + cellMargin, y + cellMargin});
            sheet.caption ({x - 8, y + cellWidth + 4, cellWidth + 16, 30}, cell.caption);
            x += cellWidth + 16;
        }

        // The white knob of the output and the settings panel's knob show a dark read-out.
        sheet.seatBackdrop ({x, y}, layout::outputKnob);
        auto output = makeKnob (sheet, "knobWhiteSmall", layout::outputKnob, 0.5, 18.0f);
        // Removing both display properties and the suffix shows the plain value; the range -24 to
        // 24 with -3.5 is shown in dark text while held.
        output->getProperties().remove ("integerDisplay");
        output->getProperties().remove ("percentDisplay");
        output->setTextValueSuffix ({});
        output->setRange (-24.0, 24.0, 0.0);
        output->setValue (-3.5, juce::dontSendNotification);
        output->setColour (juce::Slider::textBoxTextColourId, Palette::darkGrey);
        pressAndHold (*output);
        sheet.paint (*output, {x + cellMargin, y + cellMargin});
        sheet.caption ({x - 8, y + cellWidth + 4, cellWidth + 16, 30}, "output read-out");
        x += cellWidth + 16;

        // The panel has the same height as the small-knob cells.
        const juce::Rectangle<int> panel{x, y, 232, cellWidth};
        sheet.panelBackdrop (panel);
        for (int i = 0; i < 3; ++i)
        {
            // Each settings knob is 64 by 64, placed 12 px in and 20 px down at a 72 px pitch; the
            // proportions are 0.2, 0.5 and 0.8.
            auto knob = makeKnob (sheet, "legacyWhite", {64.0f, 64.0f}, 0.2 + 0.3 * i, 16.0f);
            knob->setColour (juce::Slider::textBoxTextColourId, Palette::darkGrey);
            if (i == 1)
                pressAndHold (*knob);
            if (i == 2)
                openEditorWith (*knob, "42");
            sheet.paint (*knob, {panel.getX() + 12 + i * 72, y + 20});
        }
        sheet.caption ({panel.getX(), y + cellWidth + 4, panel.getWidth(), 30},
                       "settings knobs: plain, read-out, field");
    }

    sheet.title (680, "Faders: 0 %, 50 %, 100 %, blue 70 %");
    {
        const auto y = 716;
        int x = 24;
        const std::tuple<const char*, juce::Rectangle<float>, double> faders[] = {
            {"sliderPurple", layout::lowDriveFader, 0.0},
            {"sliderPurple", layout::lowDriveFader, 0.5},
            {"sliderPurple", layout::lowDriveFader, 1.0},
            {"sliderBlue", layout::highDriveFader, 0.7},
        };
        for (const auto& [thumb, seat, proportion] : faders)
        {
            // The grown area sets both the caption's size and the step to the next fader, 8 px
            // beyond it.
            const auto area = seat.expanded ((float)cellMargin);
            sheet.seatBackdrop ({x, y}, seat);
            juce::Slider fader (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
            fader.setLookAndFeel (&sheet.look);
            fader.getProperties().set ("linear_thumb_image", thumb);
            // The thumb image and its size are passed to the look-and-feel as component
            // properties.
            fader.getProperties().set ("linear_thumb_w", 40.0);
            fader.getProperties().set ("linear_thumb_h", 46.0);
            fader.setRange (0.0, 100.0, 0.0);
            fader.setValue (proportion * 100.0, juce::dontSendNotification);
            fader.setBounds (seat.toNearestInt().withZeroOrigin());
            sheet.paint (fader, {x + cellMargin, y + cellMargin});
            sheet.caption ({x, y + (int)area.getHeight() + 4, (int)area.getWidth(), 16},
                           juce::String (thumb) + " " + juce::String (juce::roundToInt (proportion * 100)) +
                               " %");
            // The look-and-feel is detached before the fader goes out of scope at the end of the
            // iteration.
            fader.setLookAndFeel (nullptr);
            x += (int)area.getWidth() + 8;
        }
    }

    sheet.title (822, "Phase delay: 0.00 ms, hovered, 1.25 ms, hovered, dragging, 6.00 ms");
    {
        const auto y = 862;
        // Six controls at a 76 px pitch start 12 px inside: the last sits at x 416 and ends at
        // 476, inside a panel 476 wide that ends at 500.
        const juce::Rectangle<int> panel{24, y - 6, 6 * 76 + 20, 44};
        sheet.panelBackdrop (panel);
        const struct
        {
            float ms;
            bool hovered, dragging;
        } states[] = {{0.0f, false, false}, {0.0f, true, false}, {1.25f, false, false},
                      {1.25f, true, false}, {1.25f, true, true}, {6.0f, false, false}};
        int x = panel.getX() + 12;
        for (const auto& state : states)
        {
            // Each control gets its own clock, and its timer is stopped, so only the explicit
            // timerCallback calls move it on.
            ManualClock<juce::uint32> clock;
            MsDelayForPhaseControl control;
            control.setClock (clock.function());
            control.stopTimer();
            control.setSize (60, 32);
            float value = state.ms;
            // The control reads and writes the local value through these callbacks;
            // refreshFromSource pulls the starting value in before painting.
            control.getDelayMs = [&] { return value; };
            control.setDelayMs = [&] (float ms) { value = ms; };
            control.refreshFromSource();
            const juce::Point<float> centre{30.0f, 16.0f};
            if (state.hovered)
            {
                // The pointer enters, the clock moves 300 ms and one tick runs, giving the hovered
                // look; the dragging state adds a press with no release.
                control.mouseEnter (mouseEvent (control, centre, {}, centre));
                clock.advance (300);
                control.timerCallback();
            }
            if (state.dragging)
                control.mouseDown (
                    mouseEvent (control, centre, juce::ModifierKeys::leftButtonModifier, centre));
            sheet.paint (control, {x, y});
            x += 76;
        }
    }

    return sheet.finish();
}
} // namespace

// A fresh sheet is rendered for each scale and checked to be 1064 times that scale wide. The old
// file is deleted first because FileOutputStream appends.
TEST (ToolkitControlsPreview, WritesASheetOfTheControlsInTheirMainStates)
{
    const juce::File folder{ZORVATH_SCREENSHOTS_DIR};
    ASSERT_TRUE (folder.createDirectory());

    for (const auto& [scale, name] : {std::pair{1.0f, "toolkit-controls-preview.png"},
                                      std::pair{2.0f, "toolkit-controls-preview@2x.png"}})
    {
        const auto sheet = renderSheet (scale);
        ASSERT_EQ (sheet.getWidth(), juce::roundToInt (sheetWidth * scale));

        const auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (sheet, out));
    }
}
