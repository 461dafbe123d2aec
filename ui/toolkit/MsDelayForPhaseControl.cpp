/*
 * Edits a millisecond value held elsewhere, keeping currentMs as the shown copy. Drags, wheel
 * steps and resets write through setDelayMs inside a beginGesture/endGesture pair. A gesture ends
 * in mouseUp, in the wheel's idle close, in resetToZero or in the destructor. Every path that
 * needs the timer goes through keepTicking, and timerCallback stops it once hasWorkForTimer finds
 * no fade, open wheel gesture or pending poll. tick() advances the hover fade, closes an idle
 * wheel gesture and, outside gestures, polls getDelayMs at most every 32 ms.
 */
#include "ui/toolkit/MsDelayForPhaseControl.h"

#include "ui/toolkit/EmbeddedTypefaces.h"

#include <cmath>

namespace
{
// The idle fills are for a zero value and the active fills for any other value. Each blends toward
// its hover shade by hoverLevel, and dragFill overrides both during a drag.
const juce::Colour idleFill = juce::Colour::fromString ("FF2D2D2D");
const juce::Colour idleHoverFill = juce::Colour::fromString ("FF4C4C4C");
const juce::Colour activeFill = juce::Colour::fromString ("FFE6E7E8");
const juce::Colour activeHoverFill = juce::Colour::fromString ("FFFFFFFF");
const juce::Colour dragFill = juce::Colour::fromString ("FF4C4C4C");

constexpr float cornerSize = 12.0f;
constexpr float fontHeight = 15.0f;
// Writes within unchangedTolerance of the shown value are skipped. A polled value must differ by
// more than automationTolerance, which is well under one 0.01 ms step, before it replaces the
// shown one.
constexpr float unchangedTolerance = 1.0e-6f;
constexpr float automationTolerance = 0.0005f;
} // namespace

MsDelayForPhaseControl::MsDelayForPhaseControl()
{
    setOpaque (false);
    // The box never takes keyboard focus, whether by click or otherwise.
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (false);
    // The timer runs from the start so that an early tick polls the source, since pollPending
    // starts true.
    startTimer (tickMs);
}

MsDelayForPhaseControl::~MsDelayForPhaseControl()
{
    stopTimer();

    // Destroyed mid-drag or mid-wheel (the panel closing under the mouse): a gesture left open
    // would leave the host believing the parameter is still being edited.
    if (dragging || wheelActive)
    {
        dragging = false;
        wheelActive = false;
        if (endGesture)
            endGesture();
    }
}

float MsDelayForPhaseControl::quantise (float ms)
{
    // Negative zero too: it would show as "-0.00ms".
    if (!std::isfinite (ms) || ms <= 0.0f)
        return 0.0f;

    // Example: 2.3456 gives round(234.56) * 0.01 = 2.35, and 9 is capped to 6.00.
    const auto stepped = std::round (std::min (ms, maximumMs) * 100.0f) * 0.01f;
    return std::isfinite (stepped) ? stepped : 0.0f;
}

juce::String MsDelayForPhaseControl::getDisplayText() const
{
    // The value is rounded again for display, so any currentMs shows two decimals; for example,
    // 1.254 shows as "1.25ms".
    const auto shown = std::round (currentMs * 100.0f) * 0.01f;
    return juce::String (shown, 2) + "ms";
}

void MsDelayForPhaseControl::refreshFromSource()
{
    if (getDelayMs)
        currentMs = quantise (getDelayMs());
    repaint();
}

void MsDelayForPhaseControl::sourceChanged()
{
    // A change within tolerance of the shown value starts nothing, so a steady source lets the
    // timer stay stopped.
    if (!getDelayMs || std::abs (quantise (getDelayMs()) - currentMs) <= automationTolerance)
        return;

    pollPending = true;
    if (dragging || wheelActive)
        return; // the end of the gesture polls

    if (!isShowing())
    {
        // Nobody sees it: no need to tick for it.
        currentMs = quantise (getDelayMs());
        pollPending = false;
        return;
    }
    keepTicking();
}

void MsDelayForPhaseControl::keepTicking()
{
    // startTimer on a running timer would restart its countdown, so the check keeps the tick
    // cadence steady.
    if (!isTimerRunning())
        startTimer (tickMs);
}

bool MsDelayForPhaseControl::hasWorkForTimer() const noexcept
{
    // A pending poll counts as work only outside a drag and when a getter exists; mouseUp checks
    // again when the drag ends.
    return hoverAnimating || wheelActive || (pollPending && !dragging && getDelayMs != nullptr);
}

//==============================================================================
void MsDelayForPhaseControl::startHoverFade (float target)
{
    // A fade starts from wherever the current one has reached, so leaving mid-fade reverses
    // smoothly.
    hoverFrom = hoverLevel;
    hoverTo = target;
    hoverStartMs = clock();
    hoverAnimating = true;
    keepTicking();
}

void MsDelayForPhaseControl::mouseEnter (const juce::MouseEvent&)
{
    startHoverFade (1.0f);
}

void MsDelayForPhaseControl::mouseExit (const juce::MouseEvent&)
{
    startHoverFade (0.0f);
}

void MsDelayForPhaseControl::closeWheelGesture()
{
    wheelActive = false;
    if (endGesture)
        endGesture();
}

void MsDelayForPhaseControl::applyValue (float ms)
{
    // setDelayMs is called unguarded here, so every caller checks it first; unchanged values send
    // no write.
    if (std::abs (ms - currentMs) <= unchangedTolerance)
        return;

    currentMs = ms;
    setDelayMs (ms);
    repaint();
}

void MsDelayForPhaseControl::resetToZero()
{
    if (!setDelayMs)
        return;

    // The reset opens and closes its own gesture around a single write, so the host sees one edit.
    if (beginGesture)
        beginGesture();
    applyValue (0.0f);
    if (endGesture)
        endGesture();
}

void MsDelayForPhaseControl::mouseDown (const juce::MouseEvent& e)
{
    // A click first ends an open wheel gesture, so the two kinds of gesture never overlap.
    if (wheelActive)
        closeWheelGesture();

    // Resyncs with the source, so a drag or reset starts from the value actually in use.
    if (getDelayMs)
        currentMs = quantise (getDelayMs());

    if (e.mods.isAltDown())
    {
        resetToZero();
        return;
    }

    dragStartValue = currentMs;
    dragStartY = e.y;
    // Shift picks the fine extent (6000 px for the full 6 ms instead of 750), and that extent
    // holds for the whole drag.
    dragExtent = e.mods.isShiftDown() ? fineDragPixels : dragPixels;
    dragging = true;
    if (beginGesture)
        beginGesture();
    repaint();
}

void MsDelayForPhaseControl::mouseDrag (const juce::MouseEvent& e)
{
    if (!dragging || !setDelayMs)
        return;

    // Upwards increases.
    const auto moved = (float)(dragStartY - e.y) * maximumMs / (float)dragExtent;
    // Example: 75 px up at 750 px gives 75 * 6 / 750 = 0.6 ms added to the value at mouse-down,
    // and quantise then snaps and caps the result.
    applyValue (quantise (dragStartValue + moved));
}

void MsDelayForPhaseControl::mouseUp (const juce::MouseEvent&)
{
    if (!dragging)
        return;

    dragging = false;
    // The quantised value is written once more as the drag's final value, before the gesture
    // closes.
    if (setDelayMs)
        setDelayMs (quantise (currentMs));
    if (endGesture)
        endGesture();
    repaint();
    // A poll deferred during the drag restarts the timer here.
    if (hasWorkForTimer())
        keepTicking();
}

void MsDelayForPhaseControl::mouseDoubleClick (const juce::MouseEvent&)
{
    resetToZero();
}

void MsDelayForPhaseControl::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Only vertical movement steps the value; a sideways scroll or an empty event says nothing
    // about which way to go.
    if (!setDelayMs || wheel.deltaY == 0.0f)
        return;

    // Only the delta's sign is used. Each event adds maximumMs / wheelExtent, which is 0.008 ms at
    // 750 px and rounds, from a value on the 0.01 ms grid, to the next step.
    auto direction = wheel.deltaY > 0.0f ? 1.0f : -1.0f;
    if (wheel.isReversed)
        direction = -direction;

    if (!wheelActive)
    {
        wheelActive = true;
        // The extent is fixed at the gesture's first event.
        wheelExtent = e.mods.isShiftDown() ? fineDragPixels : dragPixels;
        if (beginGesture)
            beginGesture();
        keepTicking(); // closes the gesture after the pause
    }

    // Each event pushes back the idle close that tick performs.
    lastWheelMs = clock();
    applyValue (quantise (currentMs + direction * maximumMs / (float)wheelExtent));
}

bool MsDelayForPhaseControl::hitTest (int x, int y)
{
    // The rounded corners are transparent but still part of the box.
    return x >= 0 && y >= 0 && x < getWidth() && y < getHeight();
}

//==============================================================================
void MsDelayForPhaseControl::timerCallback()
{
    tick (clock());
    if (!hasWorkForTimer())
        stopTimer();
}

void MsDelayForPhaseControl::tick (juce::uint32 now)
{
    if (hoverAnimating)
    {
        // Example: 125 ms into the 250 ms fade, t = 0.5 and the smoothstep gives 0.5, halfway. The
        // unsigned subtraction stays correct across counter wrap.
        const auto t = std::min (1.0f, (float)(now - hoverStartMs) / (float)hoverFadeMs);
        hoverLevel = hoverFrom + (hoverTo - hoverFrom) * (3.0f - 2.0f * t) * t * t;
        if (t >= 1.0f)
        {
            hoverLevel = hoverTo;
            hoverAnimating = false;
        }
        repaint();
    }

    // Closes the wheel gesture once 250 ms pass without a wheel event.
    if (wheelActive && now - lastWheelMs > (juce::uint32)wheelIdleMs)
        closeWheelGesture();

    // Polls at most every 32 ms and never during a gesture; only an actual poll clears
    // pollPending.
    if (dragging || wheelActive || !getDelayMs || now - lastPollMs <= (juce::uint32)pollIntervalMs)
        return;

    lastPollMs = now;
    pollPending = false;
    const auto polled = quantise (getDelayMs());
    if (std::abs (polled - currentMs) > automationTolerance)
    {
        currentMs = polled;
        repaint();
    }
}

//==============================================================================
void MsDelayForPhaseControl::paint (juce::Graphics& g)
{
    const auto shown = std::round (currentMs * 100.0f) * 0.01f;
    // Uses the same rounding as the text, so the idle colours appear exactly when "0.00ms" shows.
    const auto zero = std::abs (shown) <= unchangedTolerance;
    const auto hover = juce::jlimit (0.0f, 1.0f, hoverLevel);

    auto fill = zero ? idleFill.interpolatedWith (idleHoverFill, hover)
                     : activeFill.interpolatedWith (activeHoverFill, hover);
    auto text = zero ? juce::Colours::white : juce::Colours::black;
    if (dragging)
    {
        fill = dragFill;
        text = juce::Colours::white;
    }

    g.setColour (fill);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), cornerSize);
    g.setColour (text);
    g.setFont (makeMontserratMediumFont (fontHeight));
    g.drawText (getDisplayText(), getLocalBounds(), juce::Justification::centred, false);
}
