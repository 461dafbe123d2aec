#include "BareWindowEditor.h"

#include <cstdio>

namespace
{
// The product's window at 100 %.
constexpr int windowWidth = 896;
constexpr int windowHeight = 528;
} // namespace

BareWindowEditor::BareWindowEditor (juce::AudioProcessor& owner)
    : juce::AudioProcessorEditor (owner), picture (drawPicture (windowWidth, windowHeight))
{
    setOpaque (true);
    setSize (windowWidth, windowHeight);
    reportRefreshRate();
}

void BareWindowEditor::paint (juce::Graphics& g)
{
    g.drawImageAt (picture, 0, 0);
}

// Says on standard error which refresh rate JUCE found for the main display: JUCE repaints at
// that rate, or at 100 Hz when it found none, which changes every idle figure.
void BareWindowEditor::reportRefreshRate()
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    if (display != nullptr && display->verticalFrequencyHz.has_value())
        std::fprintf (stderr, "refresh rate: %.2f Hz\n", *display->verticalFrequencyHz);
    else
        std::fprintf (stderr, "refresh rate: none\n");
}

juce::Image BareWindowEditor::drawPicture (int width, int height)
{
    juce::Image image (juce::Image::RGB, width, height, false);
    juce::Graphics g (image);
    const auto bounds = image.getBounds().toFloat();
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1b1f2a), bounds.getTopLeft(),
                                             juce::Colour (0xff3a2d4f), bounds.getBottomRight(), false));
    g.fillAll();
    g.setColour (juce::Colour (0x40ffffff));
    for (int x = 0; x < width; x += 32)
        g.drawVerticalLine (x, 0.0f, bounds.getHeight());
    for (int y = 0; y < height; y += 32)
        g.drawHorizontalLine (y, 0.0f, bounds.getWidth());
    g.setColour (juce::Colour (0xff5fa8d3));
    g.fillEllipse (bounds.withSizeKeepingCentre (240.0f, 240.0f));
    return image;
}
