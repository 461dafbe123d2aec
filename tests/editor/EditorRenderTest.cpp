/*
 * Each test compares rendered pixels of the editor before and after one change: opening a panel,
 * switching bypass, moving a parameter or feeding a loud block. It counts or averages the
 * differences inside the bounds of the component that should change. Between renders the message
 * loop is pumped so fades and timers settle first. The screenshots are only a side output; the
 * assertions rest on the pixels alone.
 */
#include "EditorTestSupport.h"
#include "common/ScreenshotWriter.h"

#include "editor/EditorLayout.h"

// Renders the real window, checks the pixels that show faults, and writes the pictures to
// build/screenshots so a person can look at the whole window.
namespace
{
using Editor = ZorvathAudioProcessorEditor;

// A blank or nearly flat picture means nothing was drawn.
bool looksDrawn (const juce::Image& image)
{
    juce::Colour first = image.getPixelAt (0, 0);
    int differing = 0;
    // Only every 7th pixel in each direction is sampled. At 896 by 528 that is 128 times 76
    // samples, so more than 1000 means over a tenth of them differ from the top-left colour.
    for (int y = 0; y < image.getHeight(); y += 7)
        for (int x = 0; x < image.getWidth(); x += 7)
            if (image.getPixelAt (x, y) != first)
                ++differing;
    return differing > 1000;
}

TEST_F (EditorFixture, RendersAtEverySizeAndWritesScreenshots)
{
    for (const auto percent : {75, 100, 150, 200})
    {
        // At 150 % the expected size is 896 * 150 / 100 = 1344 by 792; at 75 % it is 672 by 396,
        // and the integer division is exact for all four scales.
        const auto image = render ((float)percent / 100.0f);
        EXPECT_EQ (image.getWidth(), 896 * percent / 100) << percent;
        EXPECT_EQ (image.getHeight(), 528 * percent / 100) << percent;
        EXPECT_TRUE (looksDrawn (image)) << percent;
        writeScreenshot (image, "editor-" + juce::String (percent) + ".png");
    }
}

TEST_F (EditorFixture, BackgroundCoversTheWindowAtHalfItsPixelSize)
{
    ASSERT_TRUE (editor->backgroundImage.isValid());
    // The image is exactly twice 896 by 528, so covering the natural window scales by 0.5 with no
    // vertical shift.
    EXPECT_EQ (editor->backgroundImage.getWidth(), 1792);
    EXPECT_EQ (editor->backgroundImage.getHeight(), 1056);

    const auto t = EditorLayout::coverTransform (1792, 1056, 896.0f, 528.0f);
    EXPECT_FLOAT_EQ (t.mat00, 0.5f);
    EXPECT_FLOAT_EQ (t.mat12, 0.0f);

    // Another aspect ratio: covered, centred, cropped along one axis.
    const auto wide = EditorLayout::coverTransform (1792, 1056, 1000.0f, 528.0f);
    // 1000 / 1792 is larger than 528 / 1056, so the width ratio sets the scale. The scaled height
    // of about 589 overflows 528, so the image moves up to centre it and the horizontal offset
    // stays zero.
    EXPECT_NEAR (wide.mat00, 1000.0f / 1792.0f, 1e-6f);
    EXPECT_LT (wide.mat12, 0.0f);
    EXPECT_FLOAT_EQ (wide.mat02, 0.0f);
}

TEST_F (EditorFixture, EachPanelRendersWhenOpen)
{
    struct PanelCase
    {
        const char* name;
        std::function<void (Editor&)> open;
        InfoPanel Editor::*panel;
    };
    const PanelCase cases[] = {
        {"editor-settings", [] (Editor& e) { e.handleCommandMessage (toggleSettingsPanelCommandId); },
         &Editor::settingsPanel},
        {"editor-developer", [] (Editor& e) { e.handleCommandMessage (toggleDeveloperPanelCommandId); },
         &Editor::developerPanel},
        {"editor-info", [] (Editor& e) { e.toggleInfoPanel(); }, &Editor::infoPanel},
    };

    const auto closed = render();
    for (const auto& c : cases)
    {
        c.open (*editor);
        auto& panel = editor.get()->*c.panel;
        // The panel must be visible and almost opaque; the extra 50 ms lets the last fade frame be
        // painted before the render.
        ASSERT_TRUE (pumpUntil ([&] { return panel.isVisible() && panel.getAlpha() > 0.99f; })) << c.name;
        pump (50);
        const auto open = render();
        writeScreenshot (open, juce::String (c.name) + ".png");
        // At least a quarter of the panel's area must change against the closed render.
        EXPECT_GT (countDifferentPixels (closed, open, panel.getBounds()),
                   panel.getWidth() * panel.getHeight() / 4)
            << c.name;

        // Close it again and let the fade finish.
        if (c.panel == &Editor::settingsPanel)
            editor->handleCommandMessage (toggleSettingsPanelCommandId);
        else if (c.panel == &Editor::developerPanel)
            editor->handleCommandMessage (toggleDeveloperPanelCommandId);
        else
            editor->toggleInfoPanel();
        // Hiding happens at once, but the panel's image keeps fading, so 400 ms more are pumped
        // before comparing with the closed render.
        ASSERT_TRUE (pumpUntil ([&] { return !panel.isVisible(); })) << c.name;
        pump (400);
        EXPECT_LT (countDifferentPixels (closed, render(), panel.getBounds()), 200) << c.name;
    }
}

TEST_F (EditorFixture, BypassDarkensEverythingBelowTheTopBar)
{
    const auto before = render();
    setParameter (ParameterIds::bypassOn, 1.0f);
    ASSERT_TRUE (pumpUntil ([this] { return editor->bypassOverlay.getAlpha() > 0.79f; }));
    pump (40);
    const auto after = render();
    writeScreenshot (after, "editor-bypassed.png");

    // The body starts at y 64 and the top bar ends at y 60, so the band from 60 to 63 is checked
    // by neither.
    const juce::Rectangle<int> body (0, 64, 896, 464), topBar (0, 0, 896, 60);
    // Bypass must bring the body below 40 % of its earlier mean brightness, while the top bar
    // stays within 0.02.
    EXPECT_LT (meanBrightness (after, body), meanBrightness (before, body) * 0.4f);
    EXPECT_NEAR (meanBrightness (after, topBar), meanBrightness (before, topBar), 0.02f);
}

TEST_F (EditorFixture, KnobPointerFollowsAutomation)
{
    const auto knob = editor->lowFrequencyKnob.getBounds();
    setParameter (ParameterIds::bassFrequency, 0.0f);
    pump (30);
    const auto atMinimum = render();
    setParameter (ParameterIds::bassFrequency, 1.0f);
    pump (30);
    const auto atMaximum = render();

    // The pointer moved from the lower left to the lower right of the knob.
    const auto lowerLeft = knob.withTrimmedTop (knob.getHeight() / 2).withTrimmedRight (knob.getWidth() / 2);
    // Both halves are bottom halves of the knob, split at its centre line.
    const auto lowerRight = knob.withTrimmedTop (knob.getHeight() / 2).withTrimmedLeft (knob.getWidth() / 2);
    EXPECT_GT (countDifferentPixels (atMinimum, atMaximum, lowerLeft), 30);
    EXPECT_GT (countDifferentPixels (atMinimum, atMaximum, lowerRight), 30);

    // Elsewhere nothing changed but that knob.
    EXPECT_LT (countDifferentPixels (atMinimum, atMaximum, editor->highFrequencyKnob.getBounds()), 5);
}

TEST_F (EditorFixture, MeterLightsForALoudBlock)
{
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    // The processor is prepared for 48 kHz and 512-sample blocks before processBlock is called.
    processor->prepareToPlay (48000.0, 512);
    const auto meter = editor->levelMeter.getBounds();
    const auto silent = render();

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    const auto loudLitMeter = [&]
    {
        // The buffer is refilled with alternating ±0.9 samples on each call because processBlock
        // works on it in place.
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, (i % 2 == 0) ? 0.9f : -0.9f);
        processor->processBlock (buffer, midi);
        return editor->levelMeter.getBrightness (0)[6] > 0.5f;
    };
    // Blocks are fed while pumping, for up to 3000 ms, until getBrightness (0)[6] passes 0.5.
    ASSERT_TRUE (pumpUntil (loudLitMeter, 3000));

    const auto loud = render();
    writeScreenshot (loud, "editor-meter.png");
    EXPECT_GT (countDifferentPixels (silent, loud, meter), 100);
}
} // namespace
