#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "ui/toolkit/DelayedCall.h"

#include <cstdlib>
#include <string>

// Every test program runs against a fresh, empty home folder so that no test ever reads or
// writes the real presets or settings, and no test sees another run's files.
static std::string useFreshHomeFolder()
{
    std::string pattern = "/tmp/zorvath-test-home-XXXXXX";
    if (::mkdtemp (pattern.data()) == nullptr)
        return {};

    ::setenv ("HOME", pattern.c_str(), 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    return pattern;
}

// Nor does a test program see the machine's audio set-up: its ALSA configuration comes with the
// tests and names no device (common/alsa.conf).
static void useTestAudioConfiguration()
{
    ::setenv ("ALSA_CONFIG_PATH", ZORVATH_TEST_ALSA_CONFIG, 1);
}

// The window's one-shot delayed calls (at most 250 ms) own their timers until they run: let any
// that a test's last step started run, so that none is left behind as a leak at exit, and deliver
// the messages still posted. Most programs start none, and go on at once.
static void deliverPendingCalls()
{
    constexpr juce::uint32 longestOneShotDelayMs = 250, slackMs = 150, stepMs = 5;
    const auto deadline = juce::Time::getMillisecondCounter() + longestOneShotDelayMs + slackMs;
    do
        juce::MessageManager::getInstance()->runDispatchLoopUntil ((int) stepMs);
    while (Tovrin::ui::pendingDelayedCalls() > 0 && juce::Time::getMillisecondCounter() < deadline);
}

int main (int argc, char** argv)
{
    const auto home = useFreshHomeFolder();
    useTestAudioConfiguration();
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const int result = RUN_ALL_TESTS();
    deliverPendingCalls();
    juce::DeletedAtShutdown::deleteAll();
    if (! home.empty())
        juce::File (home).deleteRecursively();
    return result;
}
