/*
 * Checks InteractiveSlider through its public hooks: value-to-text and text-to-value conversion
 * under three display styles, drag sensitivity with and without Shift, the value read-out that
 * holds and then fades after release, the face that read-out is drawn in, and the inline text
 * field opened by a double click. Every test sets the knob up through configure, which writes the
 * integerDisplay and percentDisplay properties and a suffix. Read-out timing is mostly stepped by
 * calling timerCallback directly against an injected ManualClock. The inline-field tests pump the
 * real message loop instead, because closing and deleting the field happens on a later turn.
 */
#include "ui/toolkit/ControlTestSupport.h"
#include "ui/toolkit/ToolkitTestSupport.h"

#include "ui/toolkit/EmbeddedTypefaces.h"
#include "ui/toolkit/InteractiveSlider.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

using namespace ControlTestSupport;
using namespace ToolkitTestSupport;

namespace
{
// The three value-text styles configure knows; every style except twoDecimals turns integerDisplay
// on.
enum class Display
{
    twoDecimals,
    percent,
    hertz,
};

// Configures the knob as the editor does for each of its value-text styles.
void configure (InteractiveSlider& knob, Display display, double minimum, double maximum,
                juce::String suffix = {})
{
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // An interval of 0 leaves the range continuous, so the cases below see the raw value with no
    // snapping.
    knob.setRange (minimum, maximum, 0.0);
    auto& properties = knob.getProperties();
    properties.set ("integerDisplay", display != Display::twoDecimals);
    properties.set ("percentDisplay", display == Display::percent);
    // The percent and hertz suffixes replace any suffix passed in, so only twoDecimals cases make
    // use of the argument.
    if (display == Display::percent)
        suffix = "%";
    if (display == Display::hertz)
        suffix = " Hz";
    knob.setTextValueSuffix (suffix);
}

// One row of the table: knob set-up, the value to format and the exact text expected back.
struct TextFromValueCase
{
    Display display;
    double minimum, maximum;
    const char* suffix;
    double value;
    const char* expected;
};

class TextFromValue : public ::testing::TestWithParam<TextFromValueCase>
{
};

TEST_P (TextFromValue, FollowsTheDisplayProperties)
{
    const auto& c = GetParam();
    InteractiveSlider knob;
    configure (knob, c.display, c.minimum, c.maximum, c.suffix);
    EXPECT_EQ (knob.getTextFromValue (c.value), juce::String (c.expected));
}

// Worked outcomes: 0.5 on a 0..1 percent range shows 50%, but 100 on a 0..400 range shows 100%,
// not 10000%, so the scaling depends on the range; -0.001 and -0.0001 both show 0.00 with no minus
// sign; the x suffix follows the digits with no space.
INSTANTIATE_TEST_SUITE_P (
    InteractiveSlider, TextFromValue,
    ::testing::Values (TextFromValueCase{Display::percent, 0.0, 1.0, "", 0.5, "50%"},
                       TextFromValueCase{Display::percent, 0.0, 1.0, "", 0.125, "12%"},    // ties to even
                       TextFromValueCase{Display::percent, 0.0, 400.0, "", 100.0, "100%"}, // not a 0..1 range
                       TextFromValueCase{Display::hertz, 20.0, 20000.0, "", 2000.5, "2000 Hz"},
                       TextFromValueCase{Display::hertz, 20.0, 20000.0, "", 2001.5, "2002 Hz"},
                       TextFromValueCase{Display::twoDecimals, -1.0, 1.0, "", -0.001, "0.00"},
                       TextFromValueCase{Display::twoDecimals, -1.0, 1.0, "", -0.0001, "0.00"},
                       TextFromValueCase{Display::twoDecimals, 0.5, 2.0, "x", 1.25, "1.25x"},
                       TextFromValueCase{Display::twoDecimals, -24.0, 24.0, "", -3.5, "-3.50"}));

// One typed text and the value getValueFromText must return for it.
struct ValueFromTextCase
{
    Display display;
    double minimum, maximum;
    std::string text;
    double expected; // the value the knob had (0.2) when the text is refused
};

class ValueFromText : public ::testing::TestWithParam<ValueFromTextCase>
{
};

TEST_P (ValueFromText, AcceptsOnlyPlainDecimals)
{
    const auto& c = GetParam();
    InteractiveSlider knob;
    configure (knob, c.display, c.minimum, c.maximum);
    // 0.2 is the value a refused text falls back to; it lies inside every range used here, so
    // clamping never alters it.
    knob.setValue (0.2, juce::dontSendNotification);
    // The typed text goes into the failure message because a parameterised case is otherwise
    // reported only by its index.
    EXPECT_DOUBLE_EQ (knob.getValueFromText (c.text), c.expected) << "typed \"" << c.text << "\"";
}

// Must equal the 0.2 the test body sets, since a refused text hands back the knob's current value.
constexpr auto unchanged = 0.2;

// A comma works as the decimal point, and the whole-percent result is rounded: 50,6 is 50.6,
// rounds to 51 and gives 0.51, while 1,2 rounds to 1 and gives 0.01. Out-of-range input is
// clamped, 150 to 1.0 and -20 to 0.0. Empty text, a lone sign or percent sign, a second point, a
// sign that is doubled or not in front, letters, exponents, nan and a 401-digit number are each
// refused.
INSTANTIATE_TEST_SUITE_P (
    Percent, ValueFromText,
    ::testing::Values (ValueFromTextCase{Display::percent, 0.0, 1.0, "50", 0.5},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "50%", 0.5},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, " 50 % ", 0.5},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "+50", 0.5},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "50,6", 0.51}, // rounded before / 100
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "150", 1.0},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "-20", 0.0},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "", unchanged},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "%", unchanged},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "1.2.3", unchanged},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "1,2", 0.01},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "1,2.3", unchanged},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "5-0", unchanged},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "--5", unchanged},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "+-5", unchanged},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "-", unchanged},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "abc", unchanged},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "5e1", unchanged},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "nan", unchanged},
                       ValueFromTextCase{Display::percent, 0.0, 1.0, "1" + std::string (400, '0'),
                                         unchanged}));

// The Hz suffix is matched regardless of case or spacing; 1000.5 gives 1000, and a fourteen-digit
// number is clamped to the 20000 maximum.
INSTANTIATE_TEST_SUITE_P (
    Hertz, ValueFromText,
    ::testing::Values (ValueFromTextCase{Display::hertz, 0.0, 20000.0, "100 Hz", 100.0},
                       ValueFromTextCase{Display::hertz, 0.0, 20000.0, "100 HZ", 100.0},
                       ValueFromTextCase{Display::hertz, 0.0, 20000.0, "100hz", 100.0},
                       ValueFromTextCase{Display::hertz, 0.0, 20000.0, "1000.5", 1000.0},
                       ValueFromTextCase{Display::hertz, 0.0, 20000.0, "99999999999999", 20000.0}));

// Truncating a typed decimal to two places must keep the decimal the user typed: 1.15 is stored
// as 1.1499999..., and a plain trunc (v * 100) / 100 gives 1.14.
INSTANTIATE_TEST_SUITE_P (
    TwoDecimals, ValueFromText,
    ::testing::Values (ValueFromTextCase{Display::twoDecimals, -10.0, 10.0, "1.15", 1.15},
                       ValueFromTextCase{Display::twoDecimals, -10.0, 10.0, "0.29", 0.29},
                       ValueFromTextCase{Display::twoDecimals, -10.0, 10.0, "2.675", 2.67},
                       ValueFromTextCase{Display::twoDecimals, -10.0, 10.0, "-0.07", -0.07},
                       ValueFromTextCase{Display::twoDecimals, -10.0, 10.0, "6.0", 6.0},
                       ValueFromTextCase{Display::twoDecimals, -10.0, 10.0, "4.35", 4.35},
                       ValueFromTextCase{Display::twoDecimals, -10.0, 10.0, "1,15", 1.15},
                       ValueFromTextCase{Display::twoDecimals, -10.0, 10.0, "-1.999", -1.99},
                       ValueFromTextCase{Display::twoDecimals, -10.0, 10.0, ".5", 0.5}));

// With integerDisplay cleared on a percent knob, 50,6 gives 0.5 rather than the 0.51 that the
// rounding whole-percent path gives.
TEST (InteractiveSliderValueFromText, TruncatesPercentWithoutIntegerDisplay)
{
    InteractiveSlider knob;
    configure (knob, Display::percent, 0.0, 1.0);
    knob.getProperties().set ("integerDisplay", false);
    EXPECT_DOUBLE_EQ (knob.getValueFromText ("50,6"), 0.5);
}

// Hosts may run with a numeric locale that writes decimals with a comma; typed values must still
// parse both ways, and the read-out must still use a point.
class GermanNumericLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The string setlocale returns may be overwritten by its next call, so it is copied before
        // the locale is switched.
        previous = std::setlocale (LC_NUMERIC, nullptr);
        // A fatal assertion in SetUp skips the test body, so a machine without the locale fails
        // here instead of passing silently.
        ASSERT_NE (std::setlocale (LC_NUMERIC, "de_DE.UTF-8"), nullptr)
            << "the German locale is missing: run scripts/setup";
        // Confirms the C library really writes a comma as the decimal point; otherwise the test
        // would pass without exercising anything.
        ASSERT_EQ (std::string (std::localeconv()->decimal_point), ",");
    }

    // Restores the saved locale so later tests parse with a point again.
    void TearDown() override { std::setlocale (LC_NUMERIC, previous.c_str()); }

    std::string previous;
};

TEST_F (GermanNumericLocale, TypedValuesParseWithPointOrComma)
{
    InteractiveSlider knob;
    configure (knob, Display::twoDecimals, -10.0, 10.0);
    EXPECT_DOUBLE_EQ (knob.getValueFromText ("1.5"), 1.5);
    EXPECT_DOUBLE_EQ (knob.getValueFromText ("1,5"), 1.5);
    // Two-decimal truncation goes toward zero for negatives too: -2.675 becomes -2.67.
    EXPECT_DOUBLE_EQ (knob.getValueFromText ("-2.675"), -2.67);
    // The read-out keeps the point even though the locale uses a comma.
    EXPECT_EQ (knob.getTextFromValue (1.5), "1.50");
}

//==============================================================================
struct DragCase
{
    // Shift state at mouseDown; the cases show it does not change the result.
    bool shiftOnPress;
    // Shift state carried by the drag event, which alone selects the fine extent.
    bool shiftWhileDragging;
    double expected;
};

class InteractiveSliderDrag : public ::testing::TestWithParam<DragCase>
{
};

// 500 pixels cover the range, 4000 with Shift; Shift counts at every drag event.
TEST_P (InteractiveSliderDrag, UpwardsDragMovesByTheChosenExtent)
{
    const auto& c = GetParam();
    InteractiveSlider knob;
    configure (knob, Display::percent, 0.0, 1.0);
    knob.setSize (80, 80);
    // Starting at 0 makes the expected value the distance moved over the extent: 250 / 500 = 0.5,
    // or 250 / 4000 = 0.0625 with Shift.
    knob.setValue (0.0, juce::dontSendNotification);

    const juce::Point<float> centre{40.0f, 40.0f};
    const auto pressMods = juce::ModifierKeys (c.shiftOnPress ? juce::ModifierKeys::shiftModifier : 0)
                               .withFlags (juce::ModifierKeys::leftButtonModifier);
    const auto dragMods = juce::ModifierKeys (c.shiftWhileDragging ? juce::ModifierKeys::shiftModifier : 0)
                              .withFlags (juce::ModifierKeys::leftButtonModifier);
    knob.mouseDown (mouseEvent (knob, centre, pressMods, centre));
    // A single drag event moves the full 250 pixels upwards, which is negative y.
    knob.mouseDrag (mouseEvent (knob, centre.translated (0.0f, -250.0f), dragMods, centre));
    knob.mouseUp (mouseEvent (knob, centre.translated (0.0f, -250.0f), {}, centre));

    EXPECT_NEAR (knob.getValue(), c.expected, 1.0e-9);
}

// Rows read Shift on press, Shift while dragging, expected value; only the second flag changes the
// outcome.
INSTANTIATE_TEST_SUITE_P (InteractiveSlider, InteractiveSliderDrag,
                          ::testing::Values (DragCase{false, false, 0.5}, DragCase{true, true, 0.0625},
                                             DragCase{false, true, 0.0625}, DragCase{true, false, 0.5}));

TEST (InteractiveSliderDrag, DisabledParentBlocksTheDrag)
{
    juce::Component parent;
    InteractiveSlider knob;
    configure (knob, Display::percent, 0.0, 1.0);
    knob.setBounds (0, 0, 80, 80);
    parent.addAndMakeVisible (knob);
    // Disabling the parent disables the knob through JUCE's enablement rules, so the drag must
    // leave the value at 0.
    parent.setEnabled (false);

    drag (knob, {40.0f, 40.0f}, {0.0f, -250.0f});
    EXPECT_EQ (knob.getValue(), 0.0);
}

//==============================================================================
class InteractiveSliderReadout : public ::testing::Test
{
protected:
    void SetUp() override
    {
        configure (knob, Display::percent, 0.0, 1.0);
        knob.setSize (80, 80);
        // The knob reads time from the manual clock, so the fade is stepped by clock.advance and
        // direct timerCallback calls instead of by the real timer.
        knob.setClock (clock.function());
    }

    // Presses and releases at the centre without moving, which starts the read-out hold.
    void pressAndRelease()
    {
        const juce::Point<float> centre{40.0f, 40.0f};
        knob.mouseDown (mouseEvent (knob, centre, juce::ModifierKeys::leftButtonModifier, centre));
        knob.mouseUp (mouseEvent (knob, centre, {}, centre));
    }

    ManualClock<juce::int64> clock;
    InteractiveSlider knob;
};

TEST_F (InteractiveSliderReadout, HoldsAfterReleaseThenFadesOverHalfASecond)
{
    EXPECT_EQ (knob.getReadoutAlpha(), 0.0f) << "a knob never touched shows no read-out";

    pressAndRelease();
    EXPECT_EQ (knob.getReadoutAlpha(), 1.0f);
    ASSERT_TRUE (knob.isTimerRunning());
    EXPECT_EQ (knob.getTimerInterval(), InteractiveSlider::readoutHoldMs);

    knob.timerCallback(); // the hold has passed
    EXPECT_EQ (knob.getReadoutAlpha(), 1.0f);
    // The first callback only switches to the faster fade tick and keeps alpha at 1; the fade is
    // timed from here, reaching 0.5 after 250 ms and 0 after 500 ms.
    EXPECT_EQ (knob.getTimerInterval(), InteractiveSlider::readoutFadeTickMs);

    clock.advance (250);
    knob.timerCallback();
    EXPECT_NEAR (knob.getReadoutAlpha(), 0.5f, 1.0e-6f);

    clock.advance (249);
    knob.timerCallback();
    EXPECT_GT (knob.getReadoutAlpha(), 0.0f);
    EXPECT_TRUE (knob.isTimerRunning());

    clock.advance (1);
    knob.timerCallback();
    // At exactly 500 ms alpha reaches 0 and the timer stops, so an idle knob costs no ticks.
    EXPECT_EQ (knob.getReadoutAlpha(), 0.0f);
    EXPECT_FALSE (knob.isTimerRunning());
}

TEST_F (InteractiveSliderReadout, PressDuringTheFadeRestoresFullOpacity)
{
    pressAndRelease();
    // Passes the hold and then 300 ms of the fade, leaving the read-out partly faded.
    knob.timerCallback();
    clock.advance (300);
    knob.timerCallback();
    ASSERT_LT (knob.getReadoutAlpha(), 1.0f);

    const juce::Point<float> centre{40.0f, 40.0f};
    knob.mouseDown (mouseEvent (knob, centre, juce::ModifierKeys::leftButtonModifier, centre));
    EXPECT_EQ (knob.getReadoutAlpha(), 1.0f);
    EXPECT_FALSE (knob.isTimerRunning()) << "the read-out stays while the knob is held";

    knob.mouseUp (mouseEvent (knob, centre, {}, centre));
    EXPECT_EQ (knob.getTimerInterval(), InteractiveSlider::readoutHoldMs) << "a new full hold";
}

// The real timers, with wide margins: visible well into the hold, gone some time after it.
TEST (InteractiveSliderReadoutTimers, HoldAndFadeRunOnTheMessageLoop)
{
    InteractiveSlider knob;
    configure (knob, Display::percent, 0.0, 1.0);
    knob.setSize (80, 80);

    const juce::Point<float> centre{40.0f, 40.0f};
    knob.mouseDown (mouseEvent (knob, centre, juce::ModifierKeys::leftButtonModifier, centre));
    knob.mouseUp (mouseEvent (knob, centre, {}, centre));
    const auto released = juce::Time::getMillisecondCounter();

    // 1500 ms after release the read-out is still fully shown, so the hold lasts longer than that.
    pumpFor (1500);
    EXPECT_EQ (knob.getReadoutAlpha(), 1.0f);

    ASSERT_TRUE (pumpUntil ([&] { return knob.getReadoutAlpha() == 0.0f; }, 10000));
    // Fading to 0 took at least 2900 ms counted from the release, covering hold and fade together.
    EXPECT_GE (juce::Time::getMillisecondCounter() - released, 2900u);
}

// The read-out is drawn over the knob in the embedded face the knob type asks for.
struct ReadoutFontCase
{
    // Value written to the knob_type property, which picks the face.
    const char* knobType;
    // Factory for the face the read-out must be drawn in, called with the font height.
    juce::Font (*expectedFont) (float);
};

class InteractiveSliderReadoutFont : public ::testing::TestWithParam<ReadoutFontCase>
{
};

TEST_P (InteractiveSliderReadoutFont, DrawsTheValueInTheEmbeddedFace)
{
    InteractiveSlider knob;
    configure (knob, Display::percent, 0.0, 1.0);
    knob.getProperties().set ("knob_type", GetParam().knobType);
    // A fixed height so the reference text drawn below matches the read-out's size.
    knob.readoutFontHeight = 24.0f;
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
    knob.setSize (120, 80);
    knob.setValue (0.42, juce::dontSendNotification);

    // Before the press the image holds the knob alone; the read-out appears only once the knob is
    // held.
    const auto withoutReadout = renderComponent (knob);
    const juce::Point<float> centre{60.0f, 40.0f};
    knob.mouseDown (mouseEvent (knob, centre, juce::ModifierKeys::leftButtonModifier, centre));
    const auto withReadout = renderComponent (knob);

    // Draws 42% centred in the given font over the knob-only image; the held knob must match it
    // pixel for pixel.
    const auto expectedWith = [&] (const juce::Font& font)
    {
        auto image = withoutReadout.createCopy();
        juce::Graphics g (image);
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText ("42%", knob.getLocalBounds(), juce::Justification::centred, false);
        return image;
    };

    EXPECT_EQ (countDifferentPixels (withReadout, expectedWith (GetParam().expectedFont (24.0f))), 0);
    // The same text in the default face must differ by more than 20 pixels, which proves the first
    // comparison can tell the faces apart.
    EXPECT_GT (countDifferentPixels (withReadout, expectedWith (juce::Font (24.0f))), 20)
        << "the system face would look different";
    knob.mouseUp (mouseEvent (knob, centre, {}, centre));
}

// knobPurpleSmall uses one embedded face; legacyWhite and white share another.
INSTANTIATE_TEST_SUITE_P (InteractiveSlider, InteractiveSliderReadoutFont,
                          ::testing::Values (ReadoutFontCase{"knobPurpleSmall", &makeJostBlackFont},
                                             ReadoutFontCase{"legacyWhite", &makeMontserratMediumFont},
                                             ReadoutFontCase{"white", &makeMontserratMediumFont}));

//==============================================================================
class InteractiveSliderInlineEditor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Held in a unique_ptr so tests can delete the knob while a close is still pending.
        knob = std::make_unique<InteractiveSlider>();
        configure (*knob, Display::percent, 0.0, 1.0);
        knob->getProperties().set ("knob_type", "knobPurpleSmall");
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        knob->setSize (80, 80);
        knob->setValue (0.2, juce::dontSendNotification);
        // Counts value-change notifications so each test can tell a commit from a no-op.
        knob->onValueChange = [this] { ++valueChanges; };
    }

    void open() { doubleClick (*knob, {40.0f, 40.0f}); }

    // Returns null when no field is open or the label has no live text editor.
    juce::TextEditor* textEditor() const
    {
        auto* label = knob->getInlineEditor();
        return label != nullptr ? label->getCurrentTextEditor() : nullptr;
    }

    bool pumpUntilClosed()
    {
        // Closed means not editing and the label removed from the knob, which happens on a later
        // message-loop turn.
        return pumpUntil ([this] { return !knob->isEditing() && knob->getNumChildComponents() == 0; });
    }

    std::unique_ptr<InteractiveSlider> knob;
    int valueChanges = 0;
};

TEST_F (InteractiveSliderInlineEditor, DoubleClickOpensAnEmptyFieldOverTheKnob)
{
    open();

    ASSERT_TRUE (knob->isEditing());
    auto* label = knob->getInlineEditor();
    ASSERT_NE (label, nullptr);
    EXPECT_EQ (label->getParentComponent(), knob.get());
    // Full width and 20 pixels high, centred vertically: (80 - 20) / 2 = 30.
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (0, 30, 80, 20));
    // The read-out is hidden while the field is open.
    EXPECT_EQ (knob->getReadoutAlpha(), 0.0f);

    auto* editor = textEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_TRUE (editor->getText().isEmpty()) << "the old value is not shown";
    EXPECT_TRUE (editor->getHighlightedRegion().isEmpty());
    EXPECT_EQ (editor->getFont().getTypefacePtr(), getJostBlackTypeface())
        << "the embedded face, not a look-up";
    // The text colour follows the knob's textBoxTextColourId, set to white in SetUp.
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colours::white);
    // Opening the field sends no notification by itself.
    EXPECT_EQ (valueChanges, 0);
}

TEST_F (InteractiveSliderInlineEditor, DoubleClickWhileOpenKeepsTheField)
{
    open();
    auto* label = knob->getInlineEditor();
    type (*textEditor(), "7");

    open();
    // A second double-click reuses the same label and keeps the typed 7 instead of opening a fresh
    // empty field.
    EXPECT_EQ (knob->getInlineEditor(), label);
    EXPECT_EQ (textEditor()->getText(), "7");
}

// Return arrives inside the text editor's own key handler: the field must survive that call and
// close on the next message-loop turn (under AddressSanitizer a synchronous close is a
// heap-use-after-free inside TextEditor::keyPressed).
TEST_F (InteractiveSliderInlineEditor, ReturnSetsTheValueAndClosesOnTheNextTurn)
{
    open();
    // SafePointers become null when their component is deleted, which is how the test sees the
    // editor and label go.
    juce::Component::SafePointer<juce::TextEditor> editor (textEditor());
    juce::Component::SafePointer<juce::Label> label (knob->getInlineEditor());
    type (*editor, "50");

    // keyPressed returns true because the field consumes Return.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));

    EXPECT_NE (editor.getComponent(), nullptr) << "the editor was deleted inside its own key handler";
    // The value is committed inside the key handler, before any close: 50 typed on a 0..1 percent
    // knob gives 0.5.
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.5);
    EXPECT_EQ (valueChanges, 1);

    ASSERT_TRUE (pumpUntilClosed());
    EXPECT_EQ (editor.getComponent(), nullptr);
    EXPECT_TRUE (pumpUntil ([&] { return label == nullptr; })) << "the finished field is deleted";
    // After closing, the read-out shows the new value at full opacity and starts a fresh hold.
    EXPECT_EQ (knob->getReadoutAlpha(), 1.0f);
    EXPECT_EQ (knob->getTimerInterval(), InteractiveSlider::readoutHoldMs);
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.5);
    // Closing does not commit a second time.
    EXPECT_EQ (valueChanges, 1);
}

TEST_F (InteractiveSliderInlineEditor, ReturnTwiceBeforeTheFieldClosesCommitsOnce)
{
    open();
    auto* editor = textEditor();
    type (*editor, "50");
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Between the presses automation sets 0.3; a second commit of the typed 50 would overwrite it
    // with 0.5.
    knob->setValue (0.3, juce::sendNotificationSync); // automation between the two presses
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    ASSERT_TRUE (pumpUntilClosed());
    // 0.3 survives, so only the first Return commits.
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.3);
}

struct NoChangeCase
{
    // Case label that CaseName turns into the test's name.
    const char* name;
    // Text typed into the field before it is finished.
    const char* typed;
    // Closes the field one way; captureless lambdas convert to this plain function pointer.
    void (*finish) (juce::TextEditor&);
};

class InteractiveSliderInlineNoChange : public InteractiveSliderInlineEditor,
                                        public ::testing::WithParamInterface<NoChangeCase>
{
};

// Cancelling never touches the value: automation or the host may have moved it since the field
// opened, and that newer value must stay.
TEST_P (InteractiveSliderInlineNoChange, LeavesTheCurrentValueAlone)
{
    open();
    auto* editor = textEditor();
    type (*editor, GetParam().typed);
    knob->setValue (0.7, juce::sendNotificationSync); // automation while the field is open
    // Clears the count so the automation's own notification is not taken for a commit.
    valueChanges = 0;

    GetParam().finish (*editor);

    ASSERT_TRUE (pumpUntilClosed());
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.7);
    EXPECT_EQ (valueChanges, 0);
    EXPECT_EQ (knob->getReadoutAlpha(), 1.0f) << "the read-out shows the value kept";
    EXPECT_EQ (knob->getTimerInterval(), InteractiveSlider::readoutHoldMs);
}

INSTANTIATE_TEST_SUITE_P (
    InteractiveSlider, InteractiveSliderInlineNoChange,
    ::testing::Values (
        NoChangeCase{"Escape", "90",
                     [] (juce::TextEditor& e) { e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }},
        NoChangeCase{"FocusLost", "90",
                     [] (juce::TextEditor& e) { e.focusLost (juce::Component::focusChangedByMouseClick); }},
        NoChangeCase{"ReturnWithTheCurrentValue", "70",
                     [] (juce::TextEditor& e) { e.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); }},
        NoChangeCase{"ReturnWithRefusedText", "5.5.5",
                     [] (juce::TextEditor& e)
                     { e.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); }}),
    CaseName());

TEST_F (InteractiveSliderInlineEditor, SliderDeletedBeforeThePendingCloseRuns)
{
    open();
    auto* editor = textEditor();
    type (*editor, "50");
    // Return posts the close to a later message-loop turn.
    editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    // Destroys the knob, and the label it holds, before that close has run.
    knob.reset();
    pumpFor (50); // the posted close finds nothing to do
    // Reaching this line is the pass condition.
    SUCCEED();
}

TEST_F (InteractiveSliderInlineEditor, SliderDeletedWhileAFinishedFieldAwaitsDeletion)
{
    open();
    juce::Component::SafePointer<juce::Label> label (knob->getInlineEditor());
    label->hideEditor (true); // closes now; the label itself goes on the next turn
    ASSERT_FALSE (knob->isEditing());
    ASSERT_NE (label.getComponent(), nullptr);

    // Destroying the knob takes the waiting label with it at once, so the posted deletion later
    // finds nothing.
    knob.reset();
    EXPECT_EQ (label.getComponent(), nullptr);
    // Lets the posted deletion run after the label is already gone.
    pumpFor (50);
}

TEST_F (InteractiveSliderInlineEditor, DismissClosesAtOnceWithoutAnyChange)
{
    open();
    juce::Component::SafePointer<juce::Label> label (knob->getInlineEditor());
    type (*textEditor(), "90");

    // Dismissal removes the label synchronously, with no pumping needed.
    knob->dismissInlineEditor();

    EXPECT_EQ (label.getComponent(), nullptr);
    EXPECT_FALSE (knob->isEditing());
    EXPECT_EQ (knob->getNumChildComponents(), 0);
    // The typed 90 is dropped and the start value 0.2 stays.
    EXPECT_DOUBLE_EQ (knob->getValue(), 0.2);
    EXPECT_FALSE (knob->isTimerRunning()) << "no hold after a dismissal";

    open();
    EXPECT_TRUE (knob->isEditing()) << "a new field opens after a dismissal";
}
} // namespace
