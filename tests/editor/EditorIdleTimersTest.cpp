#include "EditorTestSupport.h"

#include <cmath>
#include <thread>

// An open window with nothing playing: the LED meter and the phase-delay box stop ticking, and
// still show what changes.
namespace
{
TEST_F (EditorFixture, IdleWindowStopsTheMeterAndThePhaseDelayTimers)
{
    EXPECT_TRUE (pumpUntil ([this] { return editor->levelMeter.isAsleep(); }));
    EXPECT_FALSE (editor->levelMeter.isTimerRunning());
    EXPECT_TRUE (pumpUntil ([this] { return !editor->phaseDelayControl.isTimerRunning(); }));
}

TEST_F (EditorFixture, PhaseDelayBoxFollowsAutomationWithoutTicking)
{
    ASSERT_TRUE (pumpUntil ([this] { return !editor->phaseDelayControl.isTimerRunning(); }));

    auto& delay = parameter (ParameterIds::msDelayForPhase);
    std::thread ([&] { delay.setValueNotifyingHost (delay.convertTo0to1 (3.5f)); }).join();

    EXPECT_TRUE (
        pumpUntil ([this] { return std::abs (editor->phaseDelayControl.getShownMs() - 3.5f) < 0.006f; }));
    EXPECT_FALSE (editor->phaseDelayControl.isTimerRunning()) << "the settings panel is closed";
}
} // namespace
