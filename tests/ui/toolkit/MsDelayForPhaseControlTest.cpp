/*
 * Tests for a drag-and-wheel millisecond box. They cover how it quantises and clamps the value it
 * shows, and how drags and wheel notches move the delay. They also cover resets to zero, the begin
 * and end gesture calls around each edit, polling for outside changes, the hover fade and
 * painting. The fixture wires the control's callbacks to plain fields that count gestures and log
 * each write, stops the timer and drives time through a manual clock, so a tick happens only in
 * tickAfter. Most suites are parameterised: a case struct holds inputs and expected results, and
 * the instantiation lists the cases.
 */
#include "ui/toolkit/ControlTestSupport.h"
#include "ui/toolkit/ToolkitTestSupport.h"

#include "ui/toolkit/EmbeddedTypefaces.h"
#include "ui/toolkit/MsDelayForPhaseControl.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace ControlTestSupport;
using namespace ToolkitTestSupport;

namespace
{
// The control bound to a stand-in parameter that records what the control does to it.
class PhaseDelayControlTest : public ::testing::Test
{
protected:
    // Callbacks are installed before any event reaches the control, so every gesture and write a
    // test causes is counted; the 80x30 size is what the hit and paint tests measure against.
    void SetUp() override
    {
        control = std::make_unique<MsDelayForPhaseControl>();
        // With the manual clock set and the timer stopped, time passes only inside tickAfter, so
        // every timing in these tests is exact.
        control->setClock (clock.function());
        control->stopTimer(); // ticks are driven by hand
        control->getDelayMs = [this] { return parameterMs; };
        // Each write is applied and also logged, so a test can check both the final value and that
        // no write happened at all.
        control->setDelayMs = [this] (float ms)
        {
            parameterMs = ms;
            writes.push_back (ms);
        };
        control->beginGesture = [this] { ++gesturesBegun; };
        control->endGesture = [this] { ++gesturesEnded; };
        control->setSize (80, 30);
    }

    // Sets the value the control reads and makes it take that value at once, without waiting for a
    // poll tick.
    void startAt (float ms)
    {
        parameterMs = ms;
        control->refreshFromSource();
    }

    // Advances the manual clock by ms, then runs one timer tick, as the message loop would after
    // that pause.
    void tickAfter (juce::uint32 ms)
    {
        clock.advance (ms);
        control->timerCallback();
    }

    // Presses the left button at the centre; extra modifiers such as Alt or Shift choose what the
    // press does.
    void press (juce::ModifierKeys mods = {})
    {
        control->mouseDown (
            mouseEvent (*control, centre, mods.withFlags (juce::ModifierKeys::leftButtonModifier), centre));
    }

    // Sends one wheel event at the centre; reversed marks natural scrolling, which turns a notch's
    // direction round.
    void turnWheel (float deltaX, float deltaY, juce::ModifierKeys mods = {}, bool reversed = false)
    {
        control->mouseWheelMove (mouseEvent (*control, centre, mods, centre),
                                 wheel (deltaX, deltaY, reversed));
    }

    // Centre of the 80x30 box; every mouse event here uses it as both position and mouse-down
    // position.
    const juce::Point<float> centre{40.0f, 15.0f};
    ManualClock<juce::uint32> clock;
    std::unique_ptr<MsDelayForPhaseControl> control;
    float parameterMs = 0.0f;
    std::vector<float> writes;
    int gesturesBegun = 0;
    int gesturesEnded = 0;
};

// One display case: the value the parameter holds and the exact text the box must show for it.
struct ShownCase
{
    float source;
    const char* text;
};

class PhaseDelayShownValue : public PhaseDelayControlTest, public ::testing::WithParamInterface<ShownCase>
{
};

// Worked cases: 2.344 shows 2.34 and 2.346 shows 2.35, so the display step is 0.01 ms; 7 clamps to
// the 6 ms top; negatives, NaN and both infinities all show 0.00, so even +infinity does not clamp
// to the top.
TEST_P (PhaseDelayShownValue, IsQuantisedToTheRange)
{
    startAt (GetParam().source);
    EXPECT_EQ (control->getDisplayText(), juce::String (GetParam().text));
}

INSTANTIATE_TEST_SUITE_P (MsDelayForPhaseControl, PhaseDelayShownValue,
                          ::testing::Values (ShownCase{0.0f, "0.00ms"}, ShownCase{1.25f, "1.25ms"},
                                             ShownCase{2.344f, "2.34ms"}, ShownCase{2.346f, "2.35ms"},
                                             ShownCase{6.004f, "6.00ms"}, ShownCase{7.0f, "6.00ms"},
                                             ShownCase{-1.0f, "0.00ms"}, ShownCase{-0.0f, "0.00ms"},
                                             ShownCase{std::numeric_limits<float>::quiet_NaN(), "0.00ms"},
                                             ShownCase{std::numeric_limits<float>::infinity(), "0.00ms"},
                                             ShownCase{-std::numeric_limits<float>::infinity(), "0.00ms"}));

//==============================================================================
struct DragCase
{
    float start;
    // Positive means upwards; the drag offset passed on is its negation, since screen y grows
    // downwards.
    float upwardsPixels;
    bool shift;
    float expected;
};

class PhaseDelayDrag : public PhaseDelayControlTest, public ::testing::WithParamInterface<DragCase>
{
};

// 750 pixels cover 0..6 ms, 6000 with Shift; one gesture per drag, the final value sent again.
TEST_P (PhaseDelayDrag, MovesByTheDragExtentInOneGesture)
{
    const auto& c = GetParam();
    startAt (c.start);
    drag (*control, centre, {0.0f, -c.upwardsPixels},
          c.shift ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys());

    // Display and parameter must agree after the drag, so the last value written is the one the
    // box shows.
    EXPECT_FLOAT_EQ (control->getShownMs(), c.expected);
    EXPECT_FLOAT_EQ (parameterMs, c.expected);
    EXPECT_EQ (gesturesBegun, 1);
    EXPECT_EQ (gesturesEnded, 1);
    EXPECT_FALSE (control->isDragging());
}

// Worked: 375 px is half of 750, so 0 goes to 3 ms; 2000 px would add 16 and clamps at 6; 1 px
// adds 0.008, and 1.008 rounds to 1.01; with Shift 375 px adds 0.375, which rounds to 0.38; with
// Shift -3000 px takes 2 down by 3 and clamps at 0.
INSTANTIATE_TEST_SUITE_P (
    MsDelayForPhaseControl, PhaseDelayDrag,
    ::testing::Values (DragCase{0.0f, 375.0f, false, 3.0f}, DragCase{0.0f, 2000.0f, false, 6.0f},
                       DragCase{3.0f, -2000.0f, false, 0.0f}, DragCase{1.0f, 1.0f, false, 1.01f},
                       DragCase{0.0f, 375.0f, true, 0.38f}, DragCase{2.0f, -3000.0f, true, 0.0f}));

// Every pixel of the 80x30 bounds hits, including corners the rounded fill leaves transparent; one
// pixel past the right or top edge does not.
TEST_F (PhaseDelayControlTest, TransparentCornersStillStartADrag)
{
    EXPECT_TRUE (control->hitTest (0, 0));
    EXPECT_TRUE (control->hitTest (79, 29));
    EXPECT_FALSE (control->hitTest (80, 0));
    EXPECT_FALSE (control->hitTest (0, -1));
}

//==============================================================================
TEST_F (PhaseDelayControlTest, ResetAtZeroOpensAndClosesAGestureWithoutWriting)
{
    // Double-click and Alt-click both reset; with the value already 0, each still opens and closes
    // a gesture but sends no write.
    control->mouseDoubleClick (
        mouseEvent (*control, centre, juce::ModifierKeys::leftButtonModifier, centre, 2));
    press (juce::ModifierKeys::altModifier);

    EXPECT_EQ (gesturesBegun, 2);
    EXPECT_EQ (gesturesEnded, 2);
    EXPECT_TRUE (writes.empty());
    EXPECT_FALSE (control->isDragging()) << "Alt-click resets, it does not drag";
}

struct ResetCase
{
    const char* name;
    void (*reset) (MsDelayForPhaseControl&, juce::Point<float>);
};

class PhaseDelayReset : public PhaseDelayControlTest, public ::testing::WithParamInterface<ResetCase>
{
};

TEST_P (PhaseDelayReset, SetsZeroWithBalancedGestures)
{
    // From 2.5 ms either reset path must write 0 and end every gesture it began, with at least one
    // gesture.
    startAt (2.5f);
    GetParam().reset (*control, centre);

    EXPECT_EQ (control->getShownMs(), 0.0f);
    EXPECT_EQ (parameterMs, 0.0f);
    EXPECT_EQ (gesturesBegun, gesturesEnded);
    EXPECT_GE (gesturesBegun, 1);
}

INSTANTIATE_TEST_SUITE_P (
    MsDelayForPhaseControl, PhaseDelayReset,
    ::testing::Values (ResetCase{"DoubleClick", [] (MsDelayForPhaseControl& c, juce::Point<float> at)
                                 { doubleClick (c, at); }},
                       ResetCase{"AltClick",
                                 [] (MsDelayForPhaseControl& c, juce::Point<float> at)
                                 {
                                     const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
                                     c.mouseDown (mouseEvent (
                                         c, at, alt.withFlags (juce::ModifierKeys::leftButtonModifier), at));
                                     c.mouseUp (mouseEvent (c, at, alt, at));
                                 }}),
    CaseName());

//==============================================================================
TEST_F (PhaseDelayControlTest, WheelNotchesStepByOneHundredthInOneGesture)
{
    // Each notch moves 0.01 ms: 1.00 to 1.01 to 1.02, back to 1.01, and a reversed up notch goes
    // down to 1.00. All four fall in one gesture, still open because no tick ran.
    startAt (1.0f);
    turnWheel (0.0f, wheelNotch);
    turnWheel (0.0f, wheelNotch);
    EXPECT_FLOAT_EQ (control->getShownMs(), 1.02f);

    turnWheel (0.0f, -wheelNotch);
    EXPECT_FLOAT_EQ (control->getShownMs(), 1.01f);

    turnWheel (0.0f, wheelNotch, {}, true); // natural scrolling turns the direction round
    EXPECT_FLOAT_EQ (control->getShownMs(), 1.0f);
    EXPECT_FLOAT_EQ (parameterMs, 1.0f);

    EXPECT_EQ (gesturesBegun, 1);
    EXPECT_EQ (gesturesEnded, 0);
    EXPECT_TRUE (control->isWheelGestureOpen());
}

TEST_F (PhaseDelayControlTest, WheelGestureClosesAtTheFirstTickAfterAQuarterSecond)
{
    // The gesture is still open after exactly 250 ms idle and closes at the first tick past it,
    // here 251 ms; after that a notch begins a fresh gesture.
    turnWheel (0.0f, wheelNotch);
    tickAfter (250);
    EXPECT_EQ (gesturesEnded, 0);

    tickAfter (1);
    EXPECT_EQ (gesturesEnded, 1);
    EXPECT_FALSE (control->isWheelGestureOpen());

    turnWheel (0.0f, wheelNotch);
    EXPECT_EQ (gesturesBegun, 2) << "the next notch opens a new gesture";
}

TEST_F (PhaseDelayControlTest, PressClosesAnOpenWheelGesture)
{
    // A press first ends the open wheel gesture, then begins its own, so the counts are 2 begun
    // and 1 ended until the release ends the second.
    turnWheel (0.0f, wheelNotch);
    press();
    EXPECT_EQ (gesturesBegun, 2);
    EXPECT_EQ (gesturesEnded, 1);
    EXPECT_FALSE (control->isWheelGestureOpen());
    control->mouseUp (mouseEvent (*control, centre, {}, centre));
    EXPECT_EQ (gesturesEnded, 2);
}

TEST_F (PhaseDelayControlTest, FineWheelStepIsSwallowedByTheQuantiser)
{
    // Shift makes the step finer than the 0.01 ms display step, so after quantising 1.0 stays 1.0
    // and nothing is written.
    startAt (1.0f);
    turnWheel (0.0f, wheelNotch, juce::ModifierKeys::shiftModifier);
    turnWheel (0.0f, wheelNotch); // the step stays fine for the whole gesture
    EXPECT_FLOAT_EQ (control->getShownMs(), 1.0f);
    EXPECT_TRUE (writes.empty());
}

struct IgnoredWheelCase
{
    // Used by CaseName to name each instantiated test.
    const char* name;
    float deltaX, deltaY;
};

class PhaseDelayIgnoredWheel : public PhaseDelayControlTest,
                               public ::testing::WithParamInterface<IgnoredWheelCase>
{
};

// A sideways or empty wheel event says nothing about up or down: no step, no gesture.
TEST_P (PhaseDelayIgnoredWheel, ChangesNothing)
{
    startAt (1.0f);
    turnWheel (GetParam().deltaX, GetParam().deltaY);

    EXPECT_FLOAT_EQ (control->getShownMs(), 1.0f);
    EXPECT_TRUE (writes.empty());
    EXPECT_EQ (gesturesBegun, 0);
    EXPECT_FALSE (control->isWheelGestureOpen());
}

INSTANTIATE_TEST_SUITE_P (MsDelayForPhaseControl, PhaseDelayIgnoredWheel,
                          ::testing::Values (IgnoredWheelCase{"Zero", 0.0f, 0.0f},
                                             IgnoredWheelCase{"RightOnly", wheelNotch, 0.0f},
                                             IgnoredWheelCase{"LeftOnly", -wheelNotch, 0.0f}),
                          CaseName());

//==============================================================================
struct DestroyCase
{
    // Leaves the control with exactly one gesture open and no matching end.
    const char* name;
    void (*start) (MsDelayForPhaseControl&, juce::Point<float>);
};

class PhaseDelayDestroyed : public PhaseDelayControlTest, public ::testing::WithParamInterface<DestroyCase>
{
};

// The settings panel may close, or the editor go, in the middle of a gesture; the host must not
// be left with a gesture that never ends.
TEST_P (PhaseDelayDestroyed, ClosesTheOpenGesture)
{
    // The ASSERTs stop the test if the start did not leave exactly one gesture open, since the
    // destruction check would then prove nothing.
    GetParam().start (*control, centre);
    ASSERT_EQ (gesturesBegun, 1);
    ASSERT_EQ (gesturesEnded, 0);

    control.reset();
    EXPECT_EQ (gesturesEnded, 1);
}

// MidDrag presses and drags 30 px up with the button held and never releases; MidWheel sends one
// notch and no tick closes it.
INSTANTIATE_TEST_SUITE_P (
    MsDelayForPhaseControl, PhaseDelayDestroyed,
    ::testing::Values (DestroyCase{"MidDrag",
                                   [] (MsDelayForPhaseControl& c, juce::Point<float> at)
                                   {
                                       const auto held =
                                           juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
                                       c.mouseDown (mouseEvent (c, at, held, at));
                                       c.mouseDrag (mouseEvent (c, at.translated (0.0f, -30.0f), held, at));
                                   }},
                       DestroyCase{
                           "MidWheel", [] (MsDelayForPhaseControl& c, juce::Point<float> at)
                           { c.mouseWheelMove (mouseEvent (c, at, {}, at), wheel (0.0f, wheelNotch)); }}),
    CaseName());

TEST_F (PhaseDelayControlTest, DestroyedIdleEndsNothing)
{
    // A complete drag ends its own gesture, so destroying the control afterwards must add no
    // second end.
    drag (*control, centre, {0.0f, -30.0f});
    control.reset();
    EXPECT_EQ (gesturesBegun, 1);
    EXPECT_EQ (gesturesEnded, 1);
}

//==============================================================================
TEST_F (PhaseDelayControlTest, AutomationShowsAfterMoreThan32msBetweenPolls)
{
    // Worked timing: the poll at 0 ms, then ticks at 16 and 32 ms do not poll, and the tick at 48
    // ms does.
    tickAfter (0); // the first tick polls
    parameterMs = 2.5f;

    tickAfter (16);
    tickAfter (16);
    EXPECT_EQ (control->getShownMs(), 0.0f) << "32 ms since the last poll is not yet more than 32";

    tickAfter (16);
    EXPECT_FLOAT_EQ (control->getShownMs(), 2.5f);
    EXPECT_TRUE (writes.empty()) << "following automation writes nothing back";
}

TEST_F (PhaseDelayControlTest, NoPollingDuringADragOrWheelGesture)
{
    // A press blocks polling even 100 ms later; the release ends the drag before the wheel part
    // begins.
    startAt (1.0f);
    press();
    parameterMs = 4.0f;
    tickAfter (100);
    EXPECT_FLOAT_EQ (control->getShownMs(), 1.0f);
    control->mouseUp (mouseEvent (*control, centre, {}, centre));

    // The notch moves 1.00 to 1.01 and opens a wheel gesture, so the tick 100 ms later still does
    // not poll.
    turnWheel (0.0f, wheelNotch);
    parameterMs = 4.0f;
    tickAfter (100);
    EXPECT_FLOAT_EQ (control->getShownMs(), 1.01f);

    tickAfter (200); // the gesture closes, then polling resumes at once
    EXPECT_FLOAT_EQ (control->getShownMs(), 4.0f);
}

TEST_F (PhaseDelayControlTest, HoverFadesInAndOutOverAQuarterSecond)
{
    // Hover level is a smoothstep of elapsed/250 ms: 125 ms gives 0.5, 175 ms gives t 0.7 and
    // 3·0.49 − 2·0.343 = 0.784, and 250 ms reaches 1.
    control->mouseEnter (mouseEvent (*control, centre, {}, centre));
    tickAfter (125);
    EXPECT_NEAR (control->getHoverLevel(), 0.5f, 1.0e-6f);
    tickAfter (50);
    EXPECT_NEAR (control->getHoverLevel(), 0.784f, 1.0e-3f); // smoothstep (0.7)
    tickAfter (75);
    EXPECT_EQ (control->getHoverLevel(), 1.0f);

    // Leaving fades the level back; 300 ms is past the 250 ms fade, so it ends at exactly 0.
    control->mouseExit (mouseEvent (*control, centre, {}, centre));
    tickAfter (300);
    EXPECT_EQ (control->getHoverLevel(), 0.0f);
}

TEST (MsDelayForPhaseControlTimer, TheMessageLoopDrivesTheTimer)
{
    // Unlike the fixture, this control keeps its own clock and running timer, so the value arrives
    // only when the real message loop runs a tick; the check passes once the quantised 3.3 shows.
    MsDelayForPhaseControl control;
    float source = 0.0f;
    control.getDelayMs = [&] { return source; };
    source = 3.3f;
    EXPECT_TRUE (pumpUntil ([&] { return control.getShownMs() == MsDelayForPhaseControl::quantise (3.3f); }));
}

// The timer runs only while there is something to animate, close or pick up: an idle box in a
// closed panel costs no ticks.
TEST (MsDelayForPhaseControlTimer, TicksOnlyWhileItHasSomethingToDo)
{
    // Each phase waits for the timer to stop by itself; a phase whose work never finishes fails
    // its ASSERT.
    MsDelayForPhaseControl control;
    control.setSize (80, 30);
    float source = 1.5f;
    int gesturesEnded = 0;
    control.getDelayMs = [&] { return source; };
    control.setDelayMs = [&] (float ms) { source = ms; };
    control.endGesture = [&] { ++gesturesEnded; };

    // The timer runs from construction; once the first tick has picked up 1.5 there is nothing
    // left to do, so it stops.
    ASSERT_TRUE (pumpUntil ([&] { return !control.isTimerRunning(); }));
    EXPECT_FLOAT_EQ (control.getShownMs(), 1.5f) << "the first tick picked up the value";

    // Hidden: a changed source is taken at once, without a tick.
    source = 2.25f;
    // The value is taken directly, so no tick is needed and the timer stays off; a second call
    // with the same value does not start it either.
    control.sourceChanged();
    EXPECT_FLOAT_EQ (control.getShownMs(), 2.25f);
    EXPECT_FALSE (control.isTimerRunning());
    control.sourceChanged(); // unchanged
    EXPECT_FALSE (control.isTimerRunning());

    // A hover fade ticks until it ends.
    const juce::Point<float> centre{40.0f, 15.0f};
    control.mouseEnter (mouseEvent (control, centre, {}, centre));
    EXPECT_TRUE (control.isTimerRunning());
    ASSERT_TRUE (pumpUntil ([&] { return !control.isTimerRunning(); }));
    EXPECT_EQ (control.getHoverLevel(), 1.0f);

    // An open wheel gesture ticks until the pause closes it.
    control.mouseWheelMove (mouseEvent (control, centre, {}, centre), wheel (0.0f, wheelNotch));
    // The notch starts the timer again; it stops only after the pause has closed the gesture and
    // the end has been sent.
    EXPECT_TRUE (control.isTimerRunning());
    ASSERT_TRUE (pumpUntil ([&] { return !control.isTimerRunning(); }));
    EXPECT_EQ (gesturesEnded, 1);
    EXPECT_FALSE (control.isWheelGestureOpen());
}

//==============================================================================
struct FillCase
{
    // fill and text are ARGB colours the box and its digits must have in that state.
    const char* name;
    float ms;
    bool hovered;
    bool dragging;
    juce::uint32 fill;
    juce::uint32 text;
};

class PhaseDelayPaint : public PhaseDelayControlTest, public ::testing::WithParamInterface<FillCase>
{
};

// The box and its text drawn exactly as a rounded fill and the text in Montserrat Medium 15.
TEST_P (PhaseDelayPaint, FillsAndWritesInTheEmbeddedFace)
{
    // The hovered cases wait 300 ms, past the 250 ms fade, so the highlight is at full level when
    // painted.
    const auto& c = GetParam();
    startAt (c.ms);
    if (c.hovered)
    {
        control->mouseEnter (mouseEvent (*control, centre, {}, centre));
        tickAfter (300);
    }
    // The press puts the box in its drag state; the Dragging case expects the same colours as a
    // hovered zero box despite holding 1.25.
    if (c.dragging)
        press();

    const auto painted = renderComponent (*control);
    // Draws the expected picture by hand: a rounded fill of radius 12 over the whole box, then the
    // display text centred in the given font.
    const auto expected = [&] (const juce::Font& font)
    {
        juce::Image image (juce::Image::ARGB, 80, 30, true);
        juce::Graphics g (image);
        g.setColour (juce::Colour (c.fill));
        g.fillRoundedRectangle (0.0f, 0.0f, 80.0f, 30.0f, 12.0f);
        g.setColour (juce::Colour (c.text));
        g.setFont (font);
        g.drawText (control->getDisplayText(), 0, 0, 80, 30, juce::Justification::centred, false);
        return image;
    };

    // An exact match in the embedded face, and more than 10 differing pixels in the default font,
    // show that a wrong face would be caught.
    EXPECT_EQ (countDifferentPixels (painted, expected (makeMontserratMediumFont (15.0f))), 0);
    EXPECT_GT (countDifferentPixels (painted, expected (juce::Font (15.0f))), 10);
}

INSTANTIATE_TEST_SUITE_P (
    MsDelayForPhaseControl, PhaseDelayPaint,
    ::testing::Values (FillCase{"Zero", 0.0f, false, false, 0xFF2D2D2D, 0xFFFFFFFF},
                       FillCase{"ZeroHovered", 0.0f, true, false, 0xFF4C4C4C, 0xFFFFFFFF},
                       FillCase{"Set", 1.25f, false, false, 0xFFE6E7E8, 0xFF000000},
                       FillCase{"SetHovered", 1.25f, true, false, 0xFFFFFFFF, 0xFF000000},
                       FillCase{"Dragging", 1.25f, true, true, 0xFF4C4C4C, 0xFFFFFFFF}),
    CaseName());
} // namespace
