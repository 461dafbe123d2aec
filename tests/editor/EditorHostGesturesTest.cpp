#include "EditorTestSupport.h"
#include "ui/toolkit/ControlTestSupport.h"

#include "editor/ZavezuvEditor.h"

#include <map>
#include <memory>

// What the host sees of the editor's change gestures: touch and latch automation rely on every
// change arriving inside one begin/end pair and on every begin being ended exactly once.
namespace
{
using namespace ControlTestSupport;
using Editor = ZorvathAudioProcessorEditor;

struct GestureCounts
{
    std::map<int, int> begins, ends, open, changesOutsideGesture;
    int nestedBegins = 0, endsWithoutBegin = 0;
};

// A host that keeps count of the gestures per parameter and of everything that breaks them.
struct GestureCountingHost final : juce::AudioProcessorListener
{
    GestureCounts counts;

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        if (counts.open[index] == 0)
            ++counts.changesOutsideGesture[index];
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        ++counts.begins[index];
        if (counts.open[index]++ > 0)
            ++counts.nestedBegins;
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        ++counts.ends[index];
        if (counts.open[index] == 0)
            ++counts.endsWithoutBegin;
        else
            --counts.open[index];
    }
};

// The plug-in as a host holds it: the window made by the processor's createEditor.
struct HostedEditor : ::testing::Test
{
    std::unique_ptr<ZorvathAudioProcessor> processor = std::make_unique<ZorvathAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> window{processor->createEditor()};
    GestureCountingHost host;

    void SetUp() override
    {
        ASSERT_NE (&editor(), nullptr);
        processor->addListener (&host);
    }

    void TearDown() override
    {
        window.reset();
        EditorFixture::pump (20);
        processor->removeListener (&host);
        processor.reset();
    }

    Editor& editor() const
    {
        return *dynamic_cast<Editor*> (dynamic_cast<zixZavezuv::Editor&> (*window).getWrappedEditor());
    }

    juce::RangedAudioParameter& parameter (const char* id) const
    {
        return *processor->valueTreeState.getParameter (id);
    }

    // Every change inside a gesture, every gesture begun once and ended once.
    void expectCleanGestures (const char* id, int expectedGestures) const
    {
        const auto index = parameter (id).getParameterIndex();
        auto counts = host.counts; // operator[] inserts
        EXPECT_EQ (counts.begins[index], expectedGestures);
        EXPECT_EQ (counts.ends[index], expectedGestures);
        EXPECT_EQ (counts.changesOutsideGesture[index], 0);
        EXPECT_EQ (counts.nestedBegins, 0);
        EXPECT_EQ (counts.endsWithoutBegin, 0);
    }
};

struct HeldControlCase
{
    const char* name;
    juce::Component& (*control) (Editor&);
    const char* parameterId;
    juce::Point<float> dragBy;
};

const HeldControlCase heldControlCases[] = {
    {"MainKnob",
     [] (Editor& e) -> juce::Component& { return e.lowFrequencyKnob; },
     ParameterIds::bassFrequency,
     {0.0f, -60.0f}},
    {"Fader",
     [] (Editor& e) -> juce::Component& { return e.lowDriveFader; },
     ParameterIds::bassDrive,
     {80.0f, 0.0f}},
    {"SettingsKnob",
     [] (Editor& e) -> juce::Component& { return e.headroomKnob; },
     ParameterIds::headroom,
     {0.0f, -60.0f}},
    {"PhaseDelay",
     [] (Editor& e) -> juce::Component& { return e.phaseDelayControl; },
     ParameterIds::msDelayForPhase,
     {0.0f, -90.0f}},
};

class ClosingTheWindowMidDrag : public HostedEditor, public ::testing::WithParamInterface<HeldControlCase>
{
};

// The window closes while the mouse still holds a control: the control never sees the release,
// so the gesture it opened must be ended as the window goes, once.
TEST_P (ClosingTheWindowMidDrag, EndsTheGestureTheControlOpened)
{
    const auto& c = GetParam();
    auto& control = c.control (editor());
    auto& p = parameter (c.parameterId);
    const auto before = p.getValue();

    const juce::Point<float> from{10.0f, 10.0f};
    const auto held = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
    control.mouseDown (mouseEvent (control, from, held, from));
    control.mouseDrag (mouseEvent (control, from + c.dragBy, held, from));
    ASSERT_NE (p.getValue(), before) << "the drag moved the parameter";
    ASSERT_EQ (host.counts.begins[p.getParameterIndex()], 1);
    ASSERT_EQ (host.counts.ends[p.getParameterIndex()], 0);

    window.reset();
    EditorFixture::pump (20);

    expectCleanGestures (c.parameterId, 1);
}

INSTANTIATE_TEST_SUITE_P (EditorHostGestures, ClosingTheWindowMidDrag, ::testing::ValuesIn (heldControlCases),
                          CaseName());

struct TypedValueCase
{
    const char* name;
    InteractiveSlider Editor::*knob;
    const char* parameterId;
    const char* typed;
    float expectedNormalised;
};

const TypedValueCase typedValueCases[] = {
    {"MainKnob", &Editor::highWidthKnob, ParameterIds::mainDriveQ, "80", 0.8f},
    {"SettingsKnob", &Editor::headroomKnob, ParameterIds::headroom, "25", 0.25f},
};

class TypingIntoAKnob : public HostedEditor, public ::testing::WithParamInterface<TypedValueCase>
{
};

// A typed value reaches the host inside one gesture, as a value typed into JUCE's own text box.
TEST_P (TypingIntoAKnob, SendsTheValueInsideOneGesture)
{
    const auto& c = GetParam();
    auto& knob = editor().*(c.knob);
    const juce::Point<float> centre{10.0f, 10.0f};
    doubleClick (knob, centre);
    auto* label = knob.getInlineEditor();
    ASSERT_NE (label, nullptr);
    auto* field = label->getCurrentTextEditor();
    ASSERT_NE (field, nullptr);
    host.counts = {}; // the clicks that opened the field

    type (*field, c.typed);
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpUntil ([&] { return !knob.isEditing(); }));

    EXPECT_NEAR (parameter (c.parameterId).getValue(), c.expectedNormalised, 1.0e-6f);
    expectCleanGestures (c.parameterId, 1);
}

INSTANTIATE_TEST_SUITE_P (EditorHostGestures, TypingIntoAKnob, ::testing::ValuesIn (typedValueCases),
                          CaseName());

struct ResetCase
{
    const char* name;
    juce::Slider& (*control) (Editor&);
    const char* parameterId;
    void (*reset) (juce::Slider&);
    int gestures; // a double-click's first press opens one of its own
};

const juce::Point<float> resetAt{10.0f, 10.0f};

void altClick (juce::Slider& slider)
{
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    slider.mouseDown (
        mouseEvent (slider, resetAt, alt.withFlags (juce::ModifierKeys::leftButtonModifier), resetAt));
    slider.mouseUp (mouseEvent (slider, resetAt, alt, resetAt));
}

const ResetCase resetCases[] = {
    {"MainKnobAltClick", [] (Editor& e) -> juce::Slider& { return e.lowFrequencyKnob; },
     ParameterIds::bassFrequency, altClick, 1},
    {"FaderAltClick", [] (Editor& e) -> juce::Slider& { return e.lowDriveFader; }, ParameterIds::bassDrive,
     altClick, 1},
    {"FaderDoubleClick", [] (Editor& e) -> juce::Slider& { return e.lowDriveFader; }, ParameterIds::bassDrive,
     [] (juce::Slider& s) { doubleClick (s, resetAt); }, 2},
};

class ResettingAControl : public HostedEditor, public ::testing::WithParamInterface<ResetCase>
{
};

// A reset to the default is one gesture, also when it lands inside the press of a double-click.
TEST_P (ResettingAControl, SendsTheDefaultInsideOneGesture)
{
    const auto& c = GetParam();
    auto& p = parameter (c.parameterId);
    p.beginChangeGesture();
    p.setValueNotifyingHost (0.7f);
    p.endChangeGesture();
    auto& control = c.control (editor());
    ASSERT_TRUE (pumpUntil ([&] { return control.getValue() != control.getDoubleClickReturnValue(); }));
    host.counts = {};

    c.reset (control);

    EXPECT_EQ (p.getValue(), p.getDefaultValue());
    expectCleanGestures (c.parameterId, c.gestures);
}

INSTANTIATE_TEST_SUITE_P (EditorHostGestures, ResettingAControl, ::testing::ValuesIn (resetCases),
                          CaseName());
} // namespace
