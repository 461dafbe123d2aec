/*
 * Tests LEDBar, a two-column level meter of nine LEDs per column that reads peak levels and an
 * update counter from ZorvathAudioProcessor on each timer tick. Most tests write those processor
 * fields by hand and call timerCallback directly, so each tick stands for one block; a bumped
 * counter means a fresh block, an unchanged counter means none arrived. They check per-LED
 * brightness including the partly lit knee, the hold-then-fall of the held level, painted colours
 * and layout, and that steady or silent input triggers no repaint. The last two tests play real
 * blocks on the real message loop to check that the timer stops when dark and silent and restarts
 * on signal.
 */
#include "ui/toolkit/LEDBar.h"
#include "ToolkitTestSupport.h"
#include "engine/ZorvathAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ToolkitTestSupport;

namespace
{
struct LEDBarFixture : ::testing::Test
{
    LEDBarFixture()
    {
        meter.setBounds (0, 0, 40, 170);
        meter.setVisible (true);
    }

    // One audio block at these levels, then one meter tick.
    void tick (float leftDb, float rightDb)
    {
        // Levels are in dB per channel, index 0 left and 1 right.
        processor.peakLevelDb[0] = leftDb;
        processor.peakLevelDb[1] = rightDb;
        // Bumping the counter marks a new block; a tick without a bump counts as no block, which
        // holds and then falls.
        ++processor.meterUpdateCount;
        meter.timerCallback();
    }

    // 120 ticks let the smoothed brightness reach its target for these tests.
    void settle (float db, int ticks = 120)
    {
        for (int i = 0; i < ticks; ++i)
            tick (db, db);
    }

    ZorvathAudioProcessor processor;
    LEDBar meter{processor};
};

// Counts only LEDs at 0.999 or above, so a partly lit knee LED is left out.
int litCount (const LEDBar::Column& column)
{
    int lit = 0;
    for (auto b : column)
        lit += b >= 0.999f ? 1 : 0;
    return lit;
}
} // namespace

TEST_F (LEDBarFixture, SteadyLevelsLightTheExpectedLeds)
{
    struct Case
    {
        float db;
        int fullyLit;
    };
    // -50 dB lights the first LED and -60 dB none; 0 dB and above light all nine.
    for (const auto& c :
         {Case{-60.0f, 0}, Case{-50.0f, 1}, Case{-12.0f, 6}, Case{-0.5f, 9}, Case{0.0f, 9}, Case{3.0f, 9}})
    {
        meter.setSize (40, 170); // a resize starts from silence
        // JUCE does not call resized when the size is unchanged, so it is called explicitly to
        // reset each case.
        meter.resized();
        settle (c.db);
        EXPECT_EQ (litCount (meter.getBrightness (0)), c.fullyLit) << c.db << " dB";
        EXPECT_EQ (litCount (meter.getBrightness (1)), c.fullyLit) << c.db << " dB";
    }
}

TEST_F (LEDBarFixture, KneeBetweenThresholds)
{
    settle (-6.0f);
    const auto& left = meter.getBrightness (0);
    for (int i = 0; i <= 6; ++i)
        EXPECT_EQ (left[(size_t)i], 1.0f) << "LED " << i;
    // smoothstep(0.25) = 0.15625, then the knee maps it into 0.10..0.92.
    EXPECT_NEAR (left[7], 0.10f + 0.82f * (0.15625f - 0.08f) / 0.92f, 0.003f);
    EXPECT_EQ (left[8], 0.0f);

    // Just above a lower threshold the partial LED stays dark until the knee starts.
    EXPECT_EQ (meter.targetBrightness (7, -6.9f), 0.0f);
    // -3 dB is past the knee, so LED 7 is fully lit.
    EXPECT_EQ (meter.targetBrightness (7, -3.0f), 1.0f);
    // Just under -50 dB the first LED stays dark.
    EXPECT_EQ (meter.targetBrightness (0, -50.01f), 0.0f);
}

TEST_F (LEDBarFixture, LitLedsShowInThePaintedImage)
{
    // At -12 dB LEDs 0 to 5 are lit: LED 0 takes the low colour, LED 5 the mid colour, and LEDs 6
    // and up the unlit colour.
    settle (-12.0f);
    const auto image = renderComponent (meter);
    const auto centreOf = [&] (int column, int led)
    {
        return image.getPixelAt ((int)meter.getLedBounds (column, led).getCentreX(),
                                 (int)meter.getLedBounds (column, led).getCentreY());
    };
    for (int column : {0, 1})
    {
        EXPECT_TRUE (isCloseTo (centreOf (column, 0), meter.lowColour)) << column;
        EXPECT_TRUE (isCloseTo (centreOf (column, 5), meter.midColour)) << column;
        EXPECT_TRUE (isCloseTo (centreOf (column, 6), LEDBar::unlitColour)) << column;
        EXPECT_TRUE (isCloseTo (centreOf (column, 8), LEDBar::unlitColour)) << column;
    }

    // At +3 dB the top LED of the right column shows the top colour.
    settle (3.0f);
    EXPECT_TRUE (isCloseTo (renderComponent (meter).getPixelAt ((int)meter.getLedBounds (1, 8).getCentreX(),
                                                                (int)meter.getLedBounds (1, 8).getCentreY()),
                            meter.topColour));
}

TEST_F (LEDBarFixture, HoldsFiveTicksWithoutBlocksThenFalls)
{
    settle (-6.0f);
    for (int i = 0; i < 5; ++i)
    {
        meter.timerCallback();
        EXPECT_EQ (meter.getHeldLevelDb (0), -6.0f) << "tick " << i;
    }
    meter.timerCallback();
    // After the hold the level falls 1.3125 dB per tick.
    EXPECT_FLOAT_EQ (meter.getHeldLevelDb (0), -6.0f - 1.3125f);
    meter.timerCallback();
    EXPECT_FLOAT_EQ (meter.getHeldLevelDb (0), -6.0f - 2.0f * 1.3125f);

    // 200 more ticks bring it to the silenceDb floor, where every LED is exactly 0, not merely
    // below the lit threshold.
    for (int i = 0; i < 200; ++i)
        meter.timerCallback();
    EXPECT_EQ (meter.getHeldLevelDb (0), LEDBar::silenceDb);
    EXPECT_EQ (litCount (meter.getBrightness (0)), 0);
    for (auto b : meter.getBrightness (0))
        EXPECT_EQ (b, 0.0f);
}

TEST_F (LEDBarFixture, LevelsRiseAtOnceAndNonFiniteReadsAsSilence)
{
    // A higher level takes effect within one tick, with no smoothing of the held level.
    tick (-20.0f, -3.0f);
    EXPECT_EQ (meter.getHeldLevelDb (0), -20.0f);
    EXPECT_EQ (meter.getHeldLevelDb (1), -3.0f);

    // NaN and infinity each count as silence: a fresh block below the held level starts the 1.3125
    // dB fall at once with no hold, and infinity is not read as a loud peak.
    tick (std::nanf (""), std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ (meter.getHeldLevelDb (0), -20.0f - 1.3125f);
    EXPECT_FLOAT_EQ (meter.getHeldLevelDb (1), -3.0f - 1.3125f);
}

TEST (LEDBarMono, BothColumnsShowTheLeftLevel)
{
    ZorvathAudioProcessor processor;
    juce::AudioProcessor::BusesLayout mono;
    mono.inputBuses.add (juce::AudioChannelSet::mono());
    mono.outputBuses.add (juce::AudioChannelSet::mono());
    // setBusesLayout must accept mono; otherwise the test would be checking a stereo meter.
    ASSERT_TRUE (processor.setBusesLayout (mono));

    LEDBar meter (processor);
    meter.setBounds (0, 0, 40, 170);
    for (int i = 0; i < 60; ++i)
    {
        processor.peakLevelDb[0] = -12.0f;
        // The right peak stays at -100 dB, so any use of it would show as a dark right column.
        processor.peakLevelDb[1] = -100.0f;
        ++processor.meterUpdateCount;
        meter.timerCallback();
    }
    // In mono the right column mirrors the left, lighting the same six LEDs that -12 dB lights in
    // stereo.
    EXPECT_EQ (meter.getBrightness (1), meter.getBrightness (0));
    EXPECT_EQ (litCount (meter.getBrightness (1)), 6);
}

TEST_F (LEDBarFixture, LayoutCentresAndShrinksTheColumns)
{
    // At height 167 the LEDs are full size: 17 wide, with 1.5-pixel gaps between columns and
    // between LEDs and a 1-pixel margin top and bottom.
    meter.setSize (40, 167);
    EXPECT_FLOAT_EQ (meter.getLedBounds (0, 0).getWidth(), 17.0f);
    EXPECT_FLOAT_EQ (meter.getLedBounds (1, 0).getX() - meter.getLedBounds (0, 0).getRight(), 1.5f);
    EXPECT_FLOAT_EQ (meter.getLedBounds (0, 7).getY() - meter.getLedBounds (0, 8).getBottom(), 1.5f);
    EXPECT_FLOAT_EQ (meter.getLedBounds (0, 8).getY(), 1.0f);
    EXPECT_FLOAT_EQ (meter.getLedBounds (0, 0).getBottom(), 166.0f);
    // Two columns and their gap span 17 + 1.5 + 17 = 35.5 pixels, centred in the 38 pixels inside
    // a 1-pixel side margin.
    EXPECT_FLOAT_EQ (meter.getLedBounds (0, 0).getX(), (38.0f - 35.5f) * 0.5f + 1.0f);

    meter.setSize (40, 400);
    EXPECT_FLOAT_EQ (meter.getLedBounds (0, 0).getWidth(), 17.0f) << "never grows";

    meter.setSize (40, 84);
    // At height 84 everything scales by the usable height, 82 of the 165 at full size.
    EXPECT_NEAR (meter.getLedBounds (0, 0).getWidth(), 17.0f * 82.0f / 165.0f, 1e-4);

    // At height 2 the margins leave no room, so LEDs have zero width and even a +3 dB signal
    // paints nothing.
    meter.setSize (40, 2);
    EXPECT_EQ (meter.getLedBounds (0, 4).getWidth(), 0.0f);
    settle (3.0f);
    const auto image = renderComponent (meter);
    EXPECT_EQ (countDifferentPixels (image, juce::Image (juce::Image::ARGB, 40, 2, true)), 0)
        << "nothing visible at height 2";
}

// The meter runs for as long as the window is open: a steady or silent signal must cost no
// painting at all.
TEST_F (LEDBarFixture, NoRepaintOnSteadyOrSilentSignal)
{
    int repaints = 0;
    // The counter is installed as the cached image, so each paint of the meter increments
    // repaints; the component takes ownership of it.
    meter.setCachedComponentImage (new RepaintCounter (repaints));

    settle (-9.0f, 200);
    EXPECT_GT (repaints, 0) << "the rise must have been painted";
    repaints = 0;
    settle (-9.0f, 300);
    EXPECT_EQ (repaints, 0) << "steady signal";

    settle (-100.0f, 200);
    repaints = 0;
    settle (-100.0f, 300);
    EXPECT_EQ (repaints, 0) << "silent signal";

    for (int i = 0; i < 300; ++i)
        meter.timerCallback(); // processor stopped: stale, then silent
    EXPECT_EQ (repaints, 0) << "no blocks at all";

    // Removing the cached image deletes the counter before the local repaints goes out of scope.
    meter.setCachedComponentImage (nullptr);
}

namespace
{
// The processor as a host drives it: real blocks through the whole chain, noise or silence.
struct PlayingProcessor
{
    // Sets rate and block size before prepareToPlay, as a host does, so processBlock runs at 48
    // kHz with 256-sample blocks.
    PlayingProcessor()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 256);
        processor.prepareToPlay (48000.0, 256);
    }

    // Fills both channels with noise within plus or minus half the amplitude, so an amplitude of 0
    // gives exact silence.
    void playBlock (float amplitude)
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (ch, i, amplitude * (random.nextFloat() - 0.5f));
        processor.processBlock (buffer, midi);
    }

    ZorvathAudioProcessor processor;
    // A fixed seed makes the noise repeat from run to run.
    juce::Random random{3};
};

bool pumpUntilTrue (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    // The deadline uses the 32-bit millisecond counter.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        // Runs the message loop in 5 ms slices so timers and posted messages fire between checks.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }
    return true;
}
} // namespace

// A dark meter with no signal coming stops ticking; silent blocks keep it asleep, and the first
// block with a signal wakes it through the processor's poller.
TEST (LEDBarSleep, StopsWhenDarkAndSilentAndWakesOnTheNextSignal)
{
    PlayingProcessor playing;
    LEDBar meter (playing.processor);
    meter.setBounds (0, 0, 40, 170);
    // The meter's timer is started by hand; the test relies on it stopping by itself.
    meter.startTimer (LEDBar::tickMs);

    // With no blocks played the dark meter falls asleep and its timer stops.
    ASSERT_TRUE (pumpUntilTrue ([&] { return meter.isAsleep(); }));
    EXPECT_FALSE (meter.isTimerRunning());

    for (int i = 0; i < 10; ++i)
        playing.playBlock (0.0f);
    // Gives the processor's poller time to react; silent blocks must not wake the meter.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_TRUE (meter.isAsleep()) << "silence is no signal";

    // One block of full-scale noise must restart the timer and light the first LED.
    playing.playBlock (1.0f);
    ASSERT_TRUE (pumpUntilTrue ([&] { return meter.isTimerRunning(); }));
    EXPECT_FALSE (meter.isAsleep());
    EXPECT_TRUE (pumpUntilTrue ([&] { return meter.getBrightness (0)[0] > 0.0f; }));
}

// Sleep must cut only ticks that change nothing: the hold, the decay and the fade all run out
// before the timer stops.
TEST (LEDBarSleep, FallsAsleepOnlyAfterTheDecayAndTheFadeHaveRunOut)
{
    PlayingProcessor playing;
    LEDBar meter (playing.processor);
    meter.setBounds (0, 0, 40, 170);
    meter.startTimer (LEDBar::tickMs);
    // Each noise block is followed by about one tick of message-loop time, so the meter sees a
    // steady stream.
    for (int i = 0; i < 20; ++i)
    {
        playing.playBlock (1.0f);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (LEDBar::tickMs);
    }
    ASSERT_GT (meter.getBrightness (0)[4], 0.5f) << "the noise lit the meter";

    bool sawDecayWhileAwake = false;
    ASSERT_TRUE (pumpUntilTrue (
        [&]
        {
            // Records that the meter was still ticking while the held level sat below -60 dB,
            // under the first LED's -50 dB threshold, but above the floor.
            if (!meter.isAsleep() && meter.getHeldLevelDb (0) > LEDBar::silenceDb &&
                meter.getHeldLevelDb (0) < -60.0f)
                sawDecayWhileAwake = true;
            return meter.isAsleep();
        },
        5000));
    EXPECT_TRUE (sawDecayWhileAwake) << "the held level fell below the lowest LED while still ticking";
    // Asleep means fully run out: both held levels at the floor and every LED at exactly 0.
    EXPECT_EQ (meter.getHeldLevelDb (0), LEDBar::silenceDb);
    EXPECT_EQ (meter.getHeldLevelDb (1), LEDBar::silenceDb);
    for (int column : {0, 1})
        for (auto b : meter.getBrightness (column))
            EXPECT_EQ (b, 0.0f);
}
