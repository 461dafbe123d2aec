#include "ui/dialogs/Factory.h"

#include <benchmark/benchmark.h>

// One frame of a dialog's fade: the host repaints the whole window 16 times in 250 ms, so the
// window's art, the dim and the dialog are drawn again every frame (argument: scale in per cent).
namespace
{
// Stands in for the editor: a full-window picture made at the display's scale, as the editor's
// art is, and drawn on every repaint.
struct WindowWithArt : juce::Component
{
    explicit WindowWithArt (float scale)
        : art (juce::Image::ARGB, juce::roundToInt (896.0f * scale), juce::roundToInt (528.0f * scale), true)
    {
        setSize (896, 528);
        juce::Graphics g (art);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setGradientFill (
            juce::ColourGradient (juce::Colour (0xFF2A2A2E), 0, 0, juce::Colour (0xFF121214), 0, 528, false));
        g.fillAll();
        juce::Random random (7);
        for (int i = 0; i < 40; ++i)
        {
            g.setColour (juce::Colour ((juce::uint32)random.nextInt()).withAlpha (0.6f));
            g.fillEllipse (random.nextFloat() * 896.0f, random.nextFloat() * 528.0f, 90.0f, 90.0f);
        }
    }

    void paint (juce::Graphics& g) override { g.drawImage (art, getLocalBounds().toFloat()); }

    juce::Image art;
};

void dialogFadeFrame (benchmark::State& state)
{
    const auto scale = (float)state.range (0) / 100.0f;
    WindowWithArt window (scale);
    ZixDialog::Factory::showConfirm (&window, "Overwrite Preset",
                                     "\"Warm Bass\" already exists. Overwrite it?", "OVERWRITE", "CANCEL",
                                     nullptr);
    // Half-way through the fade-in: content and dim both partly transparent.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (120);

    juce::Image target (juce::Image::ARGB, juce::roundToInt (896.0f * scale),
                        juce::roundToInt (528.0f * scale), true);
    juce::Graphics g (target);
    g.addTransform (juce::AffineTransform::scale (scale));

    for (auto _ : state)
    {
        window.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (target.getPixelData());
    }

    window.deleteAllChildren();
}
} // namespace

BENCHMARK (dialogFadeFrame)->Arg (100)->Arg (200)->Unit (benchmark::kMicrosecond);
