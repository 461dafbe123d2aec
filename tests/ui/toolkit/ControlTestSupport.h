#pragma once

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <vector>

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

inline float colourDistance (juce::Colour a, juce::Colour b)
{
    const auto d = [] (juce::uint8 x, juce::uint8 y) { return (float)x - (float)y; };
    return std::sqrt (d (a.getRed(), b.getRed()) * d (a.getRed(), b.getRed()) +
                      d (a.getGreen(), b.getGreen()) * d (a.getGreen(), b.getGreen()) +
                      d (a.getBlue(), b.getBlue()) * d (a.getBlue(), b.getBlue()) +
                      d (a.getAlpha(), b.getAlpha()) * d (a.getAlpha(), b.getAlpha()));
}

// The direction, in degrees clockwise from straight up (-180..180), of the pointer of a round
// knob drawn centred in `area`: on the outer rings, where the pixels differ most from the ring's
// usual colour. Everything else on the knob is radially symmetric.
inline float pointerAngleDegrees (const juce::Image& image, juce::Rectangle<float> area)
{
    const auto centre = area.getCentre();
    const auto radius = std::min (area.getWidth(), area.getHeight()) * 0.5f;
    constexpr int steps = 720;
    const float rings[] = {0.6f, 0.7f, 0.8f, 0.9f};

    const auto at = [&] (int step, float ring)
    {
        const auto a = juce::degreesToRadians ((float)step * 360.0f / (float)steps);
        return image.getPixelAt (juce::roundToInt (centre.x + radius * ring * std::sin (a) - 0.5f),
                                 juce::roundToInt (centre.y - radius * ring * std::cos (a) - 0.5f));
    };

    // Each ring's usual colour: the per-channel median around it.
    std::vector<juce::Colour> usual;
    for (auto ring : rings)
    {
        std::vector<int> channels[4];
        for (int step = 0; step < steps; ++step)
        {
            const auto c = at (step, ring);
            channels[0].push_back (c.getRed());
            channels[1].push_back (c.getGreen());
            channels[2].push_back (c.getBlue());
            channels[3].push_back (c.getAlpha());
        }
        int median[4];
        for (int i = 0; i < 4; ++i)
        {
            std::nth_element (channels[i].begin(), channels[i].begin() + steps / 2, channels[i].end());
            median[i] = channels[i][steps / 2];
        }
        usual.push_back (juce::Colour ((juce::uint8)median[0], (juce::uint8)median[1], (juce::uint8)median[2],
                                       (juce::uint8)median[3]));
    }

    int best = 0;
    float bestDistance = -1.0f;
    for (int step = 0; step < steps; ++step)
    {
        float distance = 0.0f;
        for (size_t r = 0; r < std::size (rings); ++r)
            distance += colourDistance (at (step, rings[r]), usual[r]);
        if (distance > bestDistance)
        {
            bestDistance = distance;
            best = step;
        }
    }
    const auto degrees = (float)best * 360.0f / (float)steps;
    return degrees > 180.0f ? degrees - 360.0f : degrees;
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

} // namespace ControlTestSupport
