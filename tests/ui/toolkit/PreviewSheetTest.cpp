/*
 * Builds one component holding toolkit controls (bar buttons, a joined preset bar, LED meters, an
 * info panel, overlays and fader captions), each put into a chosen state, and saves snapshots of
 * it as PNG at scale 1 and 2. The constructor sets the size and then calls the four add helpers in
 * order. Each helper adds child controls at fixed sheet coordinates and pushes a heading and
 * per-control captions into shared vectors. paint draws those vectors over a gradient, under the
 * children. Buttons and meters are owned through vectors of unique_ptr, so references handed out
 * by addButton stay valid as more are added.
 */
#include "engine/ZorvathAudioProcessor.h"
#include "ui/toolkit/BarButton.h"
#include "ui/toolkit/EmbeddedTypefaces.h"
#include "ui/toolkit/EphemeralOverlay.h"
#include "ui/toolkit/InfoPanel.h"
#include "ui/toolkit/JoinedUnderlay.h"
#include "ui/toolkit/LEDBar.h"
#include "ui/toolkit/Palette.h"
#include "ui/toolkit/TextBreaking.h"
#include "ui/toolkit/ValueLabelFader.h"

#include <gtest/gtest.h>

#include <memory>

// A sheet with every control of this toolkit in its main states, written into the build folder
// for a person to look at beside the artwork preview.
namespace
{
const juce::Colour sheetTop{0xFF1E1E21};
const juce::Colour sheetBottom{0xFF141416};
const juce::Colour captionColour{0xFF8A8A90};

// Text inside its box, broken between characters where a word is too long.
struct WrappedText : juce::Component
{
    // Set before the component is painted; the whole string is laid out again on every paint.
    juce::String text;
    void paint (juce::Graphics& g) override
    {
        // The layout width is the component's current width, so breaking depends on the bounds set
        // by the owner, and the result is centred in the local bounds.
        layoutBrokenByCharacter (text, makeMontserratMediumFont (14.0f), Palette::textGrey,
                                 juce::Justification::centred, (float)getWidth())
            .draw (g, getLocalBounds().toFloat());
    }
};

class PreviewSheet : public juce::Component
{
public:
    explicit PreviewSheet (ZorvathAudioProcessor& processor)
    {
        // The size must come first, because addPresetBar gives the underlay the whole local
        // bounds; the test also checks a snapshot width of 900 times the scale.
        setSize (900, 640);
        addButtonRow (processor);
        addPresetBar();
        addMeters (processor);
        addPanels();
    }

    // Background and text are drawn by the parent, so children paint over them; captions are
    // placed just below their controls to stay visible.
    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient (sheetTop, 0, 0, sheetBottom, 0, (float)getHeight(), false));
        g.fillAll();
        g.setFont (makeMontserratMediumFont (11.0f));
        for (const auto& [text, area] : captions)
        {
            g.setColour (captionColour);
            g.drawText (text, area, juce::Justification::centred, true);
        }
        g.setFont (makeMontserratBoldFont (13.0f));
        g.setColour (Palette::textGrey);
        // Every heading is drawn at x 20 in a strip 600 wide and 18 high, starting at its stored
        // y.
        for (const auto& [text, y] : headings)
            g.drawText (text, 20, y, 600, 18, juce::Justification::centredLeft, false);
    }

private:
    // Adds a button, owned by the vector, and returns a reference to it. A non-empty caption gets
    // a strip 14 high, 2 px below the button and 8 px wider on each side: the area (20, 34, 44,
    // 36) gives the caption area (12, 72, 60, 14).
    BarButton& addButton (const juce::String& text, juce::Rectangle<int> area, const juce::String& caption)
    {
        auto& b =
            *buttons.emplace_back (std::make_unique<BarButton> (text, makeMontserratMediumFont (16.0f)));
        b.setBounds (area);
        addAndMakeVisible (b);
        if (caption.isNotEmpty())
            captions.push_back ({caption, area.withY (area.getBottom() + 2).withHeight (14).expanded (8, 0)});
        return b;
    }

    void addButtonRow (ZorvathAudioProcessor&)
    {
        headings.push_back ({"BAR BUTTON: bar, accent and plain styles", 10});
        int x = 20;
        // Lays cells out left to right at y 34, 36 high, with 14 px gaps; a first cell of width 44
        // sits at x 20, and the next one starts at x 78.
        const auto next = [&x] (int width)
        {
            const juce::Rectangle<int> area (x, 34, width, 36);
            x += width + 14;
            return area;
        };

        // hoverLevel is set directly in this row so the hover look can be shown without a mouse;
        // the chained assignments set both flags to true.
        auto& barIdle = addButton ("A", next (44), "bar");
        barIdle.barStyle = barIdle.lightTextWhenOff = true;
        auto& barHover = addButton ("B", next (44), "bar hover");
        barHover.barStyle = barHover.lightTextWhenOff = true;
        barHover.hoverLevel = 1.0f;
        auto& barOn = addButton ("BYP", next (64), "bar on");
        barOn.barStyle = true;
        barOn.setToggleState (true, juce::dontSendNotification);
        auto& barOff = addButton ("BYP", next (64), "bar off");
        barOff.barStyle = true;
        auto& barDisabled = addButton ("BYP", next (64), "disabled");
        barDisabled.barStyle = true;
        barDisabled.setEnabled (false);

        auto& accent = addButton ("CANCEL", next (104), "dialog");
        accent.accentStyle = accent.hoverTint = accent.forceLightText = true;
        auto& accentHover = addButton ("SAVE", next (104), "dialog hover");
        accentHover.accentStyle = accentHover.hoverTint = accentHover.forceLightText = true;
        accentHover.hoverLevel = 1.0f;
        auto& custom = addButton ("TRAFO", next (84), "custom + hover");
        custom.accentStyle = custom.useCustomColours = true;
        custom.customFill = Palette::accentPurple;
        custom.customText = juce::Colours::white;
        // The hover colour is handed over as a component property holding the ARGB value cast to
        // int.
        custom.getProperties().set ("hoverARGB", (int)Palette::accentPink.getARGB());
        custom.hoverLevel = 0.5f;

        auto& plain = addButton ("OK", next (54), "plain");
        plain.setToggleState (true, juce::dontSendNotification);
        auto& plainHover = addButton ("OK", next (54), "plain hover");
        plainHover.setToggleState (true, juce::dontSendNotification);
        plainHover.hoverLevel = 1.0f;
        plainHover.innerOutline = true;
    }

    void addPresetBar()
    {
        headings.push_back ({"PRESET BAR: joined buttons, flashes, slot menu rows", 100});
        const int y = 124, h = 40;
        // The buttons touch: previous ends at x 80 where the display starts, the display ends at
        // 420, and the slots run 500 to 548 to 596; empty captions add no caption strip.
        auto& previous = addButton ("<", {20, y, 60, h}, {});
        auto& display = addButton ("Mastering Crispy High End *", {80, y, 340, h}, {});
        auto& next = addButton (">", {420, y, 60, h}, {});
        auto& slotA = addButton ("A", {500, y, 48, h}, {});
        auto& slotB = addButton ("B", {548, y, 48, h}, {});
        for (auto* b : {&previous, &display, &next, &slotA, &slotB})
            b->barStyle = b->lightTextWhenOff = true;
        // Corners that meet a neighbour are squared, so each joined group reads as one bar; the
        // display is square on all four corners.
        previous.roundTopRight = previous.roundBottomRight = false;
        display.roundTopLeft = display.roundBottomLeft = display.roundTopRight = display.roundBottomRight =
            false;
        display.getProperties().set ("isPresetDisplay", true);
        display.hoverLevel = 0.6f;
        next.roundTopLeft = next.roundBottomLeft = false;
        slotA.roundTopRight = slotA.roundBottomRight = false;
        slotB.roundTopLeft = slotB.roundBottomLeft = false;
        slotA.setToggleState (true, juce::dontSendNotification);

        // The underlay spans the whole sheet and is sent behind every other child, so it paints
        // under the buttons it joins.
        underlay.pairs = {{{&previous, &display}, {&display, &next}, {&slotA, &slotB}}};
        underlay.setBounds (getLocalBounds());
        addAndMakeVisible (underlay);
        underlay.toBack();
        captions.push_back ({"joined bar, preset display hovered", {80, y + h + 2, 340, 14}});

        // A slot flash at its peak over B.
        slotFlash.fillColour = juce::Colours::white;
        // The flash takes B's bounds and squares the same corners as B, so it covers B exactly at
        // alpha 0.4.
        slotFlash.roundTopLeft = slotFlash.roundBottomLeft = false;
        slotFlash.setBounds (slotB.getBounds());
        addAndMakeVisible (slotFlash);
        slotFlash.setAlpha (0.4f);
        captions.push_back ({"A on, B flashing", {500, y + h + 2, 96, 14}});

        // Slot-menu rows: left-aligned text with an indent, first and last rows rounded.
        const char* rows[] = {"Copy A to B", "Copy State", "Paste State", "Reset"};
        // Rows sit at y 96, 126, 156 and 186 and end at 216, just above the caption at 218; row 1
        // is hovered, row 2 is disabled, and only the first and last rows keep rounded corners.
        for (int i = 0; i < 4; ++i)
        {
            auto& row = addButton (rows[i], {640, 96 + i * 30, 220, 30}, {});
            row.barStyle = row.lightTextWhenOff = true;
            row.textJustification = juce::Justification::centredLeft;
            row.textIndent = 16;
            row.roundTopLeft = row.roundTopRight = i == 0;
            row.roundBottomLeft = row.roundBottomRight = i == 3;
            row.hoverLevel = i == 1 ? 1.0f : 0.0f;
            row.setEnabled (i != 2);
        }
        captions.push_back ({"slot menu: hover, disabled", {640, 218, 220, 14}});
    }

    void addMeters (ZorvathAudioProcessor& processor)
    {
        headings.push_back ({"LED METER: -60, -24, -12, -6, 0 and +3 dB; stereo -3 / -30 dB", 248});
        // Each pair is left and right peak in dB; only the last pair differs between the channels.
        const float levels[][2] = {{-60, -60}, {-24, -24}, {-12, -12}, {-6, -6}, {0, 0}, {3, 3}, {-3, -30}};
        int x = 20;
        for (const auto& level : levels)
        {
            auto& meter = *meters.emplace_back (std::make_unique<LEDBar> (processor));
            meter.setBounds (x, 272, 44, 170);
            addAndMakeVisible (meter);
            // Each of the 100 ticks writes the same levels into the processor, increments its
            // update count and calls the meter's timer callback directly, so the meter has gone
            // through many updates before the snapshot.
            for (int tick = 0; tick < 100; ++tick)
            {
                processor.peakLevelDb[0] = level[0];
                processor.peakLevelDb[1] = level[1];
                ++processor.meterUpdateCount;
                meter.timerCallback();
            }
            // Equal channels give one value such as "-24 dB"; otherwise both values are shown, as
            // "-3 / -30". The String constructor is given 0 decimal places.
            captions.push_back ({level[0] == level[1]
                                     ? juce::String (level[0], 0) + " dB"
                                     : juce::String (level[0], 0) + " / " + juce::String (level[1], 0),
                                 {x - 8, 444, 60, 14}});
            // Meters are 44 wide at a 62 px pitch, so the seventh sits at x 392 and ends at 436,
            // left of the info panel at 480.
            x += 62;
        }
    }

    void addPanels()
    {
        headings.push_back ({"PANELS, OVERLAYS AND LABELS", 462});
        infoPanel.setBounds (480, 250, 400, 200);
        addAndMakeVisible (infoPanel);
        infoText.text = "Could not save /home/user/.config/Tovrin/Zorvath/Presets/User/"
                        "AVeryLongPresetNameWithoutAnySpaces.zix because the folder is read-only.";
        // These bounds are relative to the info panel, because the text is the panel's child.
        infoText.setBounds (24, 40, 352, 120);
        infoPanel.addAndMakeVisible (infoText);
        captions.push_back ({"info panel: shadow from the cache, long word broken", {480, 452, 400, 14}});

        panelOverlay.panelStyle = true;
        panelOverlay.setBounds (20, 490, 200, 110);
        addAndMakeVisible (panelOverlay);
        panelOverlay.setAlpha (1.0f);
        captions.push_back ({"overlay, panel style", {20, 602, 200, 14}});

        bypassVeil.fillColour = juce::Colours::black;
        bypassVeil.cornerSize = 0.0f;
        bypassVeil.setBounds (240, 490, 200, 110);
        // The button is added before the veil, so the veil is later in z-order and darkens it at
        // alpha 0.8.
        auto& behind = addButton ("BYP", {290, 525, 100, 40}, {});
        behind.barStyle = true;
        behind.setToggleState (true, juce::dontSendNotification);
        addAndMakeVisible (bypassVeil);
        bypassVeil.setAlpha (0.8f);
        captions.push_back ({"bypass veil at 0.8", {240, 602, 200, 14}});

        for (auto* label : {&idleCaption, &valueCaption})
        {
            label->setJustificationType (juce::Justification::centred);
            addAndMakeVisible (*label);
        }
        idleCaption.setBounds (470, 520, 180, 40);
        valueCaption.setBounds (680, 520, 180, 40);
        slider.setRange (0.0, 10.0);
        slider.setValue (4.5, juce::dontSendNotification);
        // Both faders show "DRIVE" as idle text. The first one's value function returns an empty
        // string; the second returns a fixed "+4.5 dB".
        idleFader = std::make_unique<ValueLabelFader> (
            slider, idleCaption, [] { return juce::String(); }, ValueLabelFader::Mode::showIdleText, "DRIVE");
        idleFader->setLabelFontAndColour (makeJostBlackFont (28.0f), Palette::textGrey);
        valueFader = std::make_unique<ValueLabelFader> (
            valueSlider, valueCaption, [] { return juce::String ("+4.5 dB"); },
            ValueLabelFader::Mode::showIdleText, "DRIVE");
        valueFader->setLabelFontAndColour (makeJostBlackFont (28.0f), Palette::textGrey);
        // Calls the slider's drag-start callback directly in place of a mouse drag; it runs after
        // valueFader is built, so it reaches whatever handler the fader set.
        valueSlider.onDragStart();
        captions.push_back ({"fader caption idle", {470, 562, 180, 14}});
        captions.push_back ({"while dragging", {680, 562, 180, 14}});
    }

    // Caption text with its area in sheet coordinates, drawn by paint.
    std::vector<std::pair<juce::String, juce::Rectangle<int>>> captions;
    // Heading text with the y of its strip.
    std::vector<std::pair<juce::String, int>> headings;
    std::vector<std::unique_ptr<BarButton>> buttons;
    std::vector<std::unique_ptr<LEDBar>> meters;
    zixZavezuv::JoinedUnderlay underlay;
    EphemeralOverlay slotFlash, panelOverlay, bypassVeil;
    InfoPanel infoPanel;
    WrappedText infoText;
    juce::Slider slider, valueSlider;
    juce::Label idleCaption, valueCaption;
    // Declared last, so the faders are destroyed before the sliders and labels they were given.
    std::unique_ptr<ValueLabelFader> idleFader, valueFader;
};
} // namespace

// Each scale gives a snapshot 900 times that scale wide; the file is deleted first because
// FileOutputStream appends to an existing file.
TEST (ToolkitPreview, WritesTheSheet)
{
    ZorvathAudioProcessor processor;
    PreviewSheet sheet (processor);

    const auto folder = juce::File (ZORVATH_SCREENSHOTS_DIR);
    // createDirectory also succeeds when the folder already exists.
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& [scale, name] :
         {std::pair{1.0f, "toolkit-base-preview.png"}, std::pair{2.0f, "toolkit-base-preview@2x.png"}})
    {
        // The final argument renders the snapshot at that scale, giving 1800 px across at scale 2.
        const auto image = sheet.createComponentSnapshot (sheet.getLocalBounds(), true, scale);
        ASSERT_EQ (image.getWidth(), juce::roundToInt (900 * scale));

        const auto file = folder.getChildFile (name);
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
    }
}
