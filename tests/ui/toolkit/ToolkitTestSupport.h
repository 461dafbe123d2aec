/*
 * Test helpers that draw words, painters and components into images off screen, compare two images
 * pixel by pixel, count dark pixels in a region, build synthetic mouse events and count repaint
 * requests. Tests typically render with one of the three render functions and then measure the
 * result with countDifferentPixels or countInkPixels. isCloseTo applies the same per-channel
 * tolerance rule to a single colour. RepaintCounter is installed as a component's cached image, so
 * that repaint calls land in an integer the test owns.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace ToolkitTestSupport
{
// A word drawn black on white, left-aligned on one line: enough ink to tell faces apart.
inline juce::Image renderWord (const juce::String& word, const juce::Font& font, int width = 260,
                               int height = 60)
{
    // The image is opaque and filled white, so every pixel off the glyphs matches between two
    // renderings and only the ink can differ.
    juce::Image image (juce::Image::RGB, width, height, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colours::white);
    g.setColour (juce::Colours::black);
    g.setFont (font);
    // The text box is inset 4 pixels on each side, and the final false keeps an overlong word from
    // being shortened with an ellipsis.
    g.drawText (word, 4, 0, width - 8, height, juce::Justification::centredLeft, false);
    return image;
}

inline juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& paint,
                           juce::Colour background = juce::Colours::transparentBlack)
{
    // The image starts cleared to transparent, and a transparent background skips the fill, so
    // pixels the painter leaves alone keep alpha 0.
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    if (!background.isTransparent())
        g.fillAll (background);
    paint (g);
    return image;
}

inline juce::Image renderComponent (juce::Component& component, float scale = 1.0f)
{
    // The true includes children in the snapshot, and scale sets the resolution of the image taken
    // from the local bounds.
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

// Number of pixels whose channels differ by more than tolerance.
inline int countDifferentPixels (const juce::Image& a, const juce::Image& b, int tolerance = 0)
{
    // A size mismatch returns one more than the pixel count of a, so a 10x10 against a 10x12 gives
    // 101, above the 100 that any same-size 10x10 pair can reach.
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight() + 1;

    int different = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            // A pixel counts if any one channel, alpha included, is off by more than the
            // tolerance; with tolerance 2, red 100 against 103 counts.
            if (std::abs (p.getRed() - q.getRed()) > tolerance ||
                std::abs (p.getGreen() - q.getGreen()) > tolerance ||
                std::abs (p.getBlue() - q.getBlue()) > tolerance ||
                std::abs (p.getAlpha() - q.getAlpha()) > tolerance)
                ++different;
        }
    return different;
}

inline int countInkPixels (const juce::Image& image, juce::Rectangle<int> area, int threshold = 128)
{
    int ink = 0;
    // Clipping to the image means an area past its edges counts only pixels that exist, and an
    // area wholly outside gives 0.
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getBrightness() * 255.0f < (float)threshold)
                ++ink;
    return ink;
}
// A mouse event on the component at a local position, as the desktop would deliver it.
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys modifiers, int clicks = 1)
{
    // The same timestamp and position serve as both the event and the mouse-down, so the event
    // reports no drag distance, and the component is both the target and the originator.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (
        juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
        juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
        juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
        juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks, false);
}

// Counts the repaints a component asks for, without a window: JUCE hands every repaint of a
// visible component to its cached image first.
struct RepaintCounter : juce::CachedComponentImage
{
    // Only a reference is kept, so the counted integer must outlive the counter.
    explicit RepaintCounter (int& counter) : count (counter) {}

    void paint (juce::Graphics&) override {}
    // Whole-component repaints arrive here and partial ones at invalidate; both add one, so the
    // count is the number of requests whatever their area.
    bool invalidateAll() override
    {
        ++count;
        return false;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return false;
    }
    void releaseResources() override {}

    int& count;
};

// Each channel, alpha included, must be within tolerance; with 2, (100,100,100) matches
// (102,99,100).
inline bool isCloseTo (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    return std::abs (actual.getRed() - expected.getRed()) <= tolerance &&
           std::abs (actual.getGreen() - expected.getGreen()) <= tolerance &&
           std::abs (actual.getBlue() - expected.getBlue()) <= tolerance &&
           std::abs (actual.getAlpha() - expected.getAlpha()) <= tolerance;
}
} // namespace ToolkitTestSupport
