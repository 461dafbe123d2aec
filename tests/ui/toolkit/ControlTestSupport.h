#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cmath>
#include <functional>

// Synthetic input, a hand-driven clock and pixel probes for the control tests.
namespace ControlTestSupport
{
inline juce::MouseEvent mouseEvent (juce::Component& target, juce::Point<float> position,
                                    juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                    juce::Point<float> mouseDownPosition = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &target,
                             &target, now, mouseDownPosition, now, clicks, position != mouseDownPosition);
}

// Press at `from`, drag by `offset` in one move, release.
inline void drag (juce::Component& target, juce::Point<float> from, juce::Point<float> offset,
                  juce::ModifierKeys extraMods = {})
{
    const auto held = extraMods.withFlags (juce::ModifierKeys::leftButtonModifier);
    target.mouseDown (mouseEvent (target, from, held, from));
    target.mouseDrag (mouseEvent (target, from + offset, held, from));
    target.mouseUp (mouseEvent (target, from + offset, extraMods, from));
}

inline void doubleClick (juce::Component& target, juce::Point<float> at, juce::ModifierKeys extraMods = {})
{
    const auto held = extraMods.withFlags (juce::ModifierKeys::leftButtonModifier);
    target.mouseDown (mouseEvent (target, at, held, at, 1));
    target.mouseUp (mouseEvent (target, at, extraMods, at, 1));
    target.mouseDown (mouseEvent (target, at, held, at, 2));
    target.mouseDoubleClick (mouseEvent (target, at, held, at, 2));
    target.mouseUp (mouseEvent (target, at, extraMods, at, 2));
}

inline juce::MouseWheelDetails wheel (float deltaX, float deltaY, bool reversed = false)
{
    juce::MouseWheelDetails details;
    details.deltaX = deltaX;
    details.deltaY = deltaY;
    details.isReversed = reversed;
    details.isSmooth = false;
    details.isInertial = false;
    return details;
}

// Names parameterised cases after their `name` field.
struct CaseName
{
    template <typename Case>
    std::string operator() (const ::testing::TestParamInfo<Case>& tested) const
    {
        return tested.param.name;
    }
};

// X11 reports one wheel notch as 50/256, vertical only.
constexpr float wheelNotch = 50.0f / 256.0f;

// Types characters into a text editor as the keyboard would.
inline void type (juce::TextEditor& editor, const juce::String& text)
{
    for (auto c : text)
        editor.keyPressed (juce::KeyPress ((int)c, juce::ModifierKeys(), c));
}

// A clock that only moves when told to.
template <typename Ticks>
struct ManualClock
{
    Ticks now = 1000000;

    std::function<Ticks()> function()
    {
        return [this] { return now; };
    }
    void advance (Ticks ms) { now += ms; }
};

// Runs the message loop until `done` holds or `timeoutMs` pass; true when it held.
inline bool pumpUntil (const std::function<bool()>& done, int timeoutMs = 5000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

inline void pumpFor (int ms)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

inline juce::Image snapshot (juce::Component& component, float scale = 1.0f)
{
    return component.createComponentSnapshot (component.getLocalBounds(), true, scale);
}

inline float colourDistance (juce::Colour a, juce::Colour b)
{
    const auto d = [] (juce::uint8 x, juce::uint8 y) { return (float)x - (float)y; };
    return std::sqrt (d (a.getRed(), b.getRed()) * d (a.getRed(), b.getRed()) +
                      d (a.getGreen(), b.getGreen()) * d (a.getGreen(), b.getGreen()) +
                      d (a.getBlue(), b.getBlue()) * d (a.getBlue(), b.getBlue()) +
                      d (a.getAlpha(), b.getAlpha()) * d (a.getAlpha(), b.getAlpha()));
}

// The direction, in degrees clockwise from straight up (-180..180), in which the outer rings of a
// round knob drawn centred in `area` differ most from the same rings on the opposite side: the
// pointer, because everything else on the knob is radially symmetric.
inline float pointerAngleDegrees (const juce::Image& image, juce::Rectangle<float> area)
{
    const auto centre = area.getCentre();
    const auto radius = std::min (area.getWidth(), area.getHeight()) * 0.5f;
    const auto at = [&] (float degrees, float ring)
    {
        const auto a = juce::degreesToRadians (degrees);
        return image.getPixelAt (juce::roundToInt (centre.x + radius * ring * std::sin (a) - 0.5f),
                                 juce::roundToInt (centre.y - radius * ring * std::cos (a) - 0.5f));
    };

    float best = 0.0f, bestContrast = -1.0f;
    for (int step = 0; step < 720; ++step)
    {
        const auto degrees = (float)step * 0.5f;
        float contrast = 0.0f;
        for (auto ring : {0.6f, 0.7f, 0.8f, 0.9f})
            contrast += colourDistance (at (degrees, ring), at (degrees + 180.0f, ring));
        if (contrast > bestContrast)
        {
            bestContrast = contrast;
            best = degrees;
        }
    }
    return best > 180.0f ? best - 360.0f : best;
}

// The smallest difference between two angles in degrees.
inline float angleDifference (float a, float b)
{
    auto d = std::fmod (std::abs (a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// The bounding box of pixels whose alpha is at least `minimumAlpha`.
inline juce::Rectangle<int> opaqueBounds (const juce::Image& image, int minimumAlpha = 128)
{
    int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() >= minimumAlpha)
            {
                left = std::min (left, x);
                right = std::max (right, x);
                top = std::min (top, y);
                bottom = std::max (bottom, y);
            }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

// Number of pixels in which two images of one size differ by more than `tolerance` in any channel.
inline int countDifferences (const juce::Image& a, const juce::Image& b, int tolerance = 0)
{
    if (a.getBounds() != b.getBounds())
        return a.getWidth() * a.getHeight() + 1;

    int different = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > tolerance ||
                std::abs (p.getGreen() - q.getGreen()) > tolerance ||
                std::abs (p.getBlue() - q.getBlue()) > tolerance ||
                std::abs (p.getAlpha() - q.getAlpha()) > tolerance)
                ++different;
        }
    return different;
}
} // namespace ControlTestSupport
