/*
 * Drives the output meter from the processor's atomic peak readings and its block counter. The
 * constructor subscribes to the processor's meterWake broadcaster. Each timer tick reads both
 * peaks and forces silence when the counter has stopped moving. It then applies the hold, eases
 * every LED's brightness towards its threshold target and repaints only on a visible change. When
 * the display has gone silent and dark, the meter stops its timer, arms the processor's wake flag
 * and waits; a meterWake broadcast restarts the timer. lastMeterCount and staleTicks are the
 * meter's only memory of the processor between ticks, and resized() resets them along with the
 * display.
 */
#include "ui/toolkit/LEDBar.h"

#include "engine/ZorvathAudioProcessor.h"
#include "ui/toolkit/Palette.h"

#include <algorithm>

// A grey disc at alpha 0xE6 is drawn under every LED, and the lit colour is layered on top of it.
const juce::Colour LEDBar::unlitColour = juce::Colour (0xFF4C4C4C).withAlpha ((juce::uint8)0xE6);

namespace
{
// Ticks without a new audio block after which the meter treats the signal as gone.
constexpr int staleTicksBeforeSilence = 5;

// A non-finite reading, such as minus infinity, becomes silence before it reaches the hold or the
// thresholds.
float finiteOrSilence (float db)
{
    return std::isfinite (db) ? db : LEDBar::silenceDb;
}

// Rises at once to a higher level and falls by at most decay per tick, never below level. For
// example, held -10, level -30 and decay 1.3125 give -11.3125.
float holdWithDecay (float held, float level, float decay)
{
    return level < held ? juce::jmax (held - decay, level) : level;
}
} // namespace

// lastMeterCount starts at the processor's current count, so blocks counted before construction do
// not look new.
LEDBar::LEDBar (ZorvathAudioProcessor& processorToMeter)
    : processor (processorToMeter), lowColour (Palette::textGrey), midColour (Palette::accentPurple),
      lastMeterCount (processorToMeter.meterUpdateCount.load())
{
    processor.meterWake.addChangeListener (this);
}

LEDBar::~LEDBar()
{
    // The timer stops first, then the listener is removed, so neither callback reaches a meter
    // that is being destroyed.
    stopTimer();
    processor.meterWake.removeChangeListener (this);
}

void LEDBar::resized()
{
    layoutLeds();
    // A resize clears levels and brightness and restarts staleness from the current count, so the
    // new layout starts dark.
    levelLeftDb = levelRightDb = silenceDb;
    brightnessLeft.fill (0.0f);
    brightnessRight.fill (0.0f);
    lastMeterCount = processor.meterUpdateCount.load();
    staleTicks = 0;
    repaint();
}

void LEDBar::layoutLeds()
{
    const auto width = (float)getWidth(), height = (float)getHeight();
    // Nine LEDs and eight gaps at full size need 9 * 17 + 8 * 1.5 = 165 pixels inside a 1-pixel
    // margin top and bottom. The scale stays 1 from 167 pixels high and shrinks below that.
    const auto avail = juce::jmax (0.0f, height - 2.0f);
    const auto scale = juce::jmin (1.0f, avail / 165.0f);
    const auto size = 17.0f * scale, gap = 1.5f * scale, pitch = size + gap;

    // Centres the two columns (two LEDs and one gap wide) within the width less its margins; top
    // centres the stack the same way vertically.
    const auto leftX = (juce::jmax (0.0f, width - 2.0f) - (2.0f * size + gap)) * 0.5f + 1.0f;
    const auto rightX = leftX + size + gap;
    const auto top = (avail - (9.0f * size + 8.0f * gap)) * 0.5f + 1.0f;

    for (int i = 0; i < numLeds; ++i)
    {
        // i counts from the bottom: LED 0 gets the largest y, and LED 8 sits at top.
        const auto y = top + (float)(numLeds - 1 - i) * pitch;
        ledBoundsLeft[(size_t)i] = {leftX, y, size, size};
        ledBoundsRight[(size_t)i] = {rightX, y, size, size};
    }
    laidOut = true;
}

juce::Rectangle<float> LEDBar::getLedBounds (int column, int led) const noexcept
{
    // led is clamped to 0..8, and any column other than 0 reads the right column.
    return (column == 0 ? ledBoundsLeft : ledBoundsRight)[(size_t)juce::jlimit (0, numLeds - 1, led)];
}

void LEDBar::timerCallback()
{
    // A tick, from the timer or from anyone else, means the meter is awake. The processor's
    // wake flag stays armed: another meter on the same processor may still be asleep.
    asleep = false;

    auto left = finiteOrSilence (processor.peakLevelDb[0].load (std::memory_order_relaxed));
    // With fewer than two output channels, the right column repeats the left reading.
    auto right = processor.getTotalNumOutputChannels() < 2
                     ? left
                     : finiteOrSilence (processor.peakLevelDb[1].load (std::memory_order_relaxed));
    const auto count = processor.meterUpdateCount.load (std::memory_order_relaxed);

    if (count == lastMeterCount)
    {
        // The comparison sees the count before it is incremented, so the sixth tick in a row
        // without a new block (staleTicks 5) is the first to force silence, and every later stale
        // tick keeps forcing it.
        if (staleTicks++ >= staleTicksBeforeSilence)
            left = right = silenceDb;
    }
    else
    {
        lastMeterCount = count;
        staleTicks = 0;
    }

    // Forced silence still passes through the hold, so the held level falls at decayDbPerTick
    // rather than dropping at once.
    levelLeftDb = holdWithDecay (levelLeftDb, left, decayDbPerTick);
    levelRightDb = holdWithDecay (levelRightDb, right, decayDbPerTick);

    const bool leftChanged = updateColumn (brightnessLeft, levelLeftDb);
    const bool rightChanged = updateColumn (brightnessRight, levelRightDb);
    if (leftChanged || rightChanged)
        repaint();

    // Sleep is entered only from a running timer.
    if (isTimerRunning() && showsSilence())
        fallAsleep();
}

bool LEDBar::showsSilence() const noexcept
{
    // Tests for exact zero, which updateColumn reaches because it snaps values near their target
    // onto it.
    const auto dark = [] (const Column& column)
    { return std::all_of (column.begin(), column.end(), [] (float b) { return b == 0.0f; }); };
    return levelLeftDb <= silenceDb && levelRightDb <= silenceDb && dark (brightnessLeft) &&
           dark (brightnessRight);
}

bool LEDBar::signalArrivedSinceLastTick() const noexcept
{
    // Needs both a new block count and output above silence, so a stream of silent blocks leaves
    // the meter asleep.
    return processor.meterUpdateCount.load() != lastMeterCount && processor.outputAboveSilence();
}

// Silent and dark, with silent blocks or none coming in, every further tick would change nothing.
void LEDBar::fallAsleep()
{
    stopTimer();
    asleep = true;
    // asleep is set before arming, so a wake broadcast arriving at once finds the meter asleep and
    // restarts it.
    processor.meterWakeArmed.store (true);

    // A block that came in after this tick looked would find the meter not yet armed.
    if (signalArrivedSinceLastTick())
        changeListenerCallback (&processor.meterWake);
}

void LEDBar::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // Broadcasts that arrive while the meter runs are ignored, so they do not restart the timer's
    // period.
    if (!asleep)
        return;

    asleep = false;
    startTimer (tickMs);
}

float LEDBar::targetBrightness (int led, float levelDb) const noexcept
{
    // At or above its own threshold an LED is full; LED 0 has no lower neighbour and is either on
    // or off. Between the lower and upper thresholds the level is smoothstepped and mapped past
    // the knee. Example: LED 3 (-30 to -24) at -27 gives x = 0.5, u = 0.5 and 0.10 + 0.82 * 0.42 /
    // 0.92 ≈ 0.474.
    const auto upper = thresholdsDb[(size_t)led];
    if (levelDb >= upper)
        return 1.0f;
    if (led == 0)
        return 0.0f;

    const auto lower = thresholdsDb[(size_t)led - 1];
    if (levelDb <= lower)
        return 0.0f;

    // The jmax keeps equal thresholds from dividing by zero; u = 3x^2 - 2x^3 flattens the response
    // near both thresholds.
    const auto x = juce::jlimit (0.0f, 1.0f, (levelDb - lower) / juce::jmax (upper - lower, 0.001f));
    const auto u = (3.0f - 2.0f * x) * x * x;
    if (u < kneeStart)
        return 0.0f;
    // A partly lit LED stays at or below maxPartial, so full brightness appears only once the
    // level reaches the threshold.
    return juce::jlimit (0.0f, maxPartial,
                         minPartial + (maxPartial - minPartial) * (u - kneeStart) / (1.0f - kneeStart));
}

bool LEDBar::updateColumn (Column& brightness, float levelDb)
{
    bool changed = false;
    for (int i = 0; i < numLeds; ++i)
    {
        auto& b = brightness[(size_t)i];
        const auto target = targetBrightness (i, levelDb);
        // Each tick covers a fraction of the remaining distance: 45 % rising and 15 % falling.
        // From 0 towards 1 that gives 0.45, then 0.6975.
        auto next = b + (target - b) * (target > b ? riseRate : fallRate);
        // Without the snap, the geometric approach would never land exactly on the target, and
        // showsSilence would never hold.
        if (std::abs (next - target) < snapEpsilon)
            next = target;
        next = juce::jlimit (0.0f, 1.0f, next);

        // Only steps larger than repaintEpsilon count, so the last tiny easing steps do not
        // trigger a repaint of their own.
        changed = changed || std::abs (next - b) > repaintEpsilon;
        b = next;
    }
    return changed;
}

juce::Colour LEDBar::litColour (int led) const noexcept
{
    // LEDs 0-4 use lowColour, LEDs 5-7 use midColour and LED 8 uses topColour.
    if (led <= 4)
        return lowColour;
    return led <= 7 ? midColour : topColour;
}

void LEDBar::paint (juce::Graphics& g)
{
    // A paint before the first resize lays the LEDs out from the current size.
    if (!laidOut)
        layoutLeds();

    const auto paintColumn =
        [&] (const std::array<juce::Rectangle<float>, numLeds>& cells, const Column& brightness)
    {
        for (int i = 0; i < numLeds; ++i)
        {
            const auto cell = cells[(size_t)i];
            // Insets each cell by 0.08 px on every side, with the size clamped at zero.
            const auto circle = juce::Rectangle<float> (cell.getX() + 0.08f, cell.getY() + 0.08f,
                                                        juce::jmax (0.0f, cell.getWidth() - 0.16f),
                                                        juce::jmax (0.0f, cell.getHeight() - 0.16f));
            g.setColour (unlitColour);
            g.fillEllipse (circle);

            const auto b = brightness[(size_t)i];
            // Brightness becomes the lit colour's alpha over the unlit disc; for example, 0.474
            // gives alpha 121. Near-dark LEDs skip the second fill.
            if (b > 0.001f)
            {
                const auto alpha = b >= 1.0f ? 255 : juce::roundToInt (b * 255.0f);
                g.setColour (litColour (i).withAlpha ((juce::uint8)juce::jlimit (0, 255, alpha)));
                g.fillEllipse (circle);
            }
        }
    };
    paintColumn (ledBoundsLeft, brightnessLeft);
    paintColumn (ledBoundsRight, brightnessRight);
}
