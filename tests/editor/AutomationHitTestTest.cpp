// The automation hit-test: under the AAX wrapper a Control+Command+left press on a control picks
// its parameter for the host; every other press, and every press under other wrappers, reaches
// the controls as usual. Presses go through the window's peer as the windowing system delivers
// them, and a mouse listener on the top-level editor asks it about the pressed component, as
// JUCE's AAX wrapper does.
//
// Linux has no Command key: JUCE's commandModifier is ctrlModifier there, so the Control key on
// its own is "Control and Command" (the macOS reading, Command as a key of its own, cannot
// occur on this platform).

#include "common/MessageLoopPump.h"
#include "editor/AaxGestureShield.h"
#include "editor/AaxParameterHitTest.h"
#include "editor/ZavezuvEditor.h"
#include "editor/ZorvathAudioProcessorEditor.h"
#include "engine/ParameterIds.h"
#include "ui/dialogs/Factory.h"
#include "ui/toolkit/Palette.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using Keys = juce::ModifierKeys;
using zixAaxAutomation::pickModifiers;
using GestureShield = zixAaxAutomation::Editor::GestureShield;

void pump (int ms)
{
    pumpMessageLoop (ms);
}

template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMs = 3000)
{
    return pumpMessageLoopUntil (condition, timeoutMs);
}

// What JUCE's AAX wrapper does with the editor it hosts: it listens to every press inside it
// and asks the editor which parameter the pressed component stands for.
struct WrapperProbe : juce::MouseListener
{
    explicit WrapperProbe (juce::AudioProcessorEditor& hostedEditor) : top (hostedEditor) {}

    void mouseDown (const juce::MouseEvent& e) override
    {
        reported.push_back (top.getControlParameterIndex (*e.eventComponent));
    }

    juce::AudioProcessorEditor& top;
    std::vector<int> reported;
};

// Counts the presses that reach a component or anything inside it.
struct PressCounter : juce::MouseListener
{
    explicit PressCounter (juce::Component& target) : component (target)
    {
        component.addMouseListener (this, true);
    }
    ~PressCounter() override { component.removeMouseListener (this); }

    void mouseDown (const juce::MouseEvent&) override { ++presses; }

    juce::Component& component;
    int presses = 0;
};

// A processor made under a given wrapper type, its editor as the host gets it (inside the
// scalable wrapper) in a real window, and the wrapper's probe.
class HostedEditor
{
public:
    explicit HostedEditor (juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        processor = std::make_unique<ZorvathAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

        window.reset (processor->createEditor());
        editor = dynamic_cast<ZorvathAudioProcessorEditor*> (
            dynamic_cast<zixZavezuv::Editor&> (*window).getWrappedEditor());
        probe = std::make_unique<WrapperProbe> (*window);
        window->addMouseListener (probe.get(), true);
        window->setOpaque (true);
        window->addToDesktop (0);
        window->setVisible (true);
    }

    ~HostedEditor()
    {
        Keys::currentModifiers = {};
        window->removeMouseListener (probe.get());
        window->removeFromDesktop();
        window.reset();
        pump (20);
        processor.reset();
    }

    GestureShield* shield() const { return editor->getGestureShield(); }

    // Moves onto the point, presses and releases one button with the keys held, as X11 reports
    // it: the current modifiers carry the button from the press until the release.
    void click (juce::Component& target, juce::Point<int> pointInTarget, int keys,
                int button = Keys::leftButtonModifier)
    {
        auto* peer = window->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto position = window->getLocalPoint (&target, pointInTarget).toFloat();
        const auto send = [&] (int flags)
        {
            eventTime += 1000; // far apart: never a double-click
            Keys::currentModifiers = Keys (flags);
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, Keys (flags),
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, eventTime);
        };
        send (keys);
        send (keys | button);
        send (keys);
        Keys::currentModifiers = {};
    }

    void clickCentre (juce::Component& target, int keys, int button = Keys::leftButtonModifier)
    {
        click (target, target.getLocalBounds().getCentre(), keys, button);
    }

    int indexOf (const char* parameterId) const
    {
        return processor->valueTreeState.getParameter (parameterId)->getParameterIndex();
    }

    // What the wrapper heard for the latest press, or "none" when no press reached the window.
    juce::String lastReport() const
    {
        return probe->reported.empty() ? "none" : juce::String (probe->reported.back());
    }

    void openSettingsPanel()
    {
        editor->settingsButton.setToggleState (true, juce::dontSendNotification);
        editor->onSettingsButtonClicked();
        ASSERT_TRUE (pumpUntil ([this] { return editor->settingsPanel.isShowing(); }));
    }

    std::unique_ptr<ZorvathAudioProcessor> processor;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    ZorvathAudioProcessorEditor* editor = nullptr;
    std::unique_ptr<WrapperProbe> probe;
    juce::int64 eventTime = juce::Time::currentTimeMillis();
};

struct AaxEditor : ::testing::Test
{
    HostedEditor hosted{juce::AudioProcessor::wrapperType_AAX};
    ZorvathAudioProcessorEditor& editor = *hosted.editor;

    void SetUp() override { ASSERT_NE (hosted.shield(), nullptr); }

    // Clicks and says whether the shield took the press (and the control did not get it).
    bool shieldTakes (juce::Component& control, juce::Point<int> at, int keys,
                      int button = Keys::leftButtonModifier)
    {
        PressCounter onShield (*hosted.shield()), onControl (control);
        hosted.click (control, at, keys, button);
        EXPECT_EQ (onShield.presses + onControl.presses, 1) << "exactly one of them gets the press";
        return onShield.presses == 1;
    }

    bool shieldTakes (juce::Component& control, int keys, int button = Keys::leftButtonModifier)
    {
        return shieldTakes (control, control.getLocalBounds().getCentre(), keys, button);
    }
};

TEST_F (AaxEditor, ShieldCoversTheEditorAndStaysItsFrontChild)
{
    auto* shield = hosted.shield();
    const auto isFrontChild = [&]
    { return editor.getChildComponent (editor.getNumChildComponents() - 1) == shield; };

    EXPECT_EQ (shield->getParentComponent(), &editor);
    EXPECT_EQ (shield->getBounds(), editor.getLocalBounds());
    EXPECT_TRUE (isFrontChild());

    // Panels, overlays and new children are brought to the front all the time.
    hosted.openSettingsPanel();
    EXPECT_TRUE (isFrontChild());
    juce::Component late;
    editor.addAndMakeVisible (late);
    EXPECT_TRUE (isFrontChild());
    editor.removeChildComponent (&late);

    editor.setSize (1000, 600);
    EXPECT_EQ (shield->getBounds(), juce::Rectangle<int> (0, 0, 1000, 600));

    // Before any pick, and for every component but the shield, the answer is -1.
    EXPECT_EQ (editor.getControlParameterIndex (*shield), -1);
    EXPECT_EQ (editor.getControlParameterIndex (editor.lowFrequencyKnob), -1);
    EXPECT_EQ (hosted.window->getControlParameterIndex (editor), -1);
}

TEST_F (AaxEditor, OnlyControlCommandWithTheLeftButtonIsTaken)
{
    struct Case
    {
        const char* name;
        int keys;
        int button;
        bool taken;
    };
    const Case cases[] = {
        {"Control+Command, left", pickModifiers, Keys::leftButtonModifier, true},
        {"the Control key alone (Command is Control on Linux)", Keys::ctrlModifier, Keys::leftButtonModifier,
         true},
        {"Alt added", pickModifiers | Keys::altModifier, Keys::leftButtonModifier, true},
        {"Shift added", pickModifiers | Keys::shiftModifier, Keys::leftButtonModifier, false},
        {"right button", pickModifiers, Keys::rightButtonModifier, false},
        {"middle button", pickModifiers, Keys::middleButtonModifier, false},
        {"no keys", 0, Keys::leftButtonModifier, false},
        {"Alt alone", Keys::altModifier, Keys::leftButtonModifier, false},
        {"Shift alone", Keys::shiftModifier, Keys::leftButtonModifier, false},
    };

    auto& knob = editor.lowFrequencyKnob;
    const auto expected = hosted.indexOf (ParameterIds::bassFrequency);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Away from its default, so that a taken Alt-press that leaked to the knob would reset it.
        hosted.processor->valueTreeState.getParameter (ParameterIds::bassFrequency)
            ->setValueNotifyingHost (0.3f);
        const auto valueBefore = knob.getValue();
        EXPECT_EQ (shieldTakes (knob, c.keys, c.button), c.taken);
        EXPECT_EQ (hosted.lastReport(), juce::String (c.taken ? expected : -1));
        if (c.taken)
        {
            EXPECT_EQ (knob.getValue(), valueBefore);
            EXPECT_EQ (editor.getControlParameterIndex (*hosted.shield()), expected);
        }
    }
}

// A point of the editor where no control lies.
juce::Point<int> findBackgroundPoint (juce::Component& editor)
{
    for (int y = 4; y < editor.getHeight(); y += 8)
        for (int x = 4; x < editor.getWidth(); x += 8)
            if (editor.getComponentAt (juce::Point<int> (x, y)) == &editor)
                return {x, y};
    return {-1, -1};
}

TEST_F (AaxEditor, EveryBoundControlReportsItsOwnParameter)
{
    struct Case
    {
        juce::Component& control;
        const char* parameterId;
    };
    const Case mainView[] = {
        {editor.lowResoKnob, ParameterIds::bassAmplitude},
        {editor.lowGritKnob, ParameterIds::big},
        {editor.lowMixKnob, ParameterIds::bassDriveAmount},
        {editor.lowFrequencyKnob, ParameterIds::bassFrequency},
        {editor.outputKnob, ParameterIds::outputGain},
        {editor.highFrequencyKnob, ParameterIds::mainDriveFrequency},
        {editor.highWidthKnob, ParameterIds::mainDriveQ},
        {editor.highMixKnob, ParameterIds::mainDriveAmount},
        {editor.lowDriveFader, ParameterIds::bassDrive},
        {editor.highDriveFader, ParameterIds::mainDriveSaturation},
        {editor.bypassButton, ParameterIds::bypassOn},
    };
    const Case settingsPanel[] = {
        {editor.inputKnob, ParameterIds::inputGain},
        {editor.globalMixKnob, ParameterIds::globalMix},
        {editor.headroomKnob, ParameterIds::headroom},
        {editor.trafoButton, ParameterIds::trafoOn},
        {editor.polarityButton, ParameterIds::wetPolarity},
        {editor.clipModeButton, ParameterIds::clipMode},
        {editor.phaseDelayControl, ParameterIds::msDelayForPhase},
    };

    const auto check = [this] (const Case& c)
    {
        SCOPED_TRACE (c.parameterId);
        EXPECT_TRUE (shieldTakes (c.control, pickModifiers));
        EXPECT_EQ (hosted.lastReport(), juce::String (hosted.indexOf (c.parameterId)));
    };

    // Controls of no parameter, and the background, get the press themselves.
    const auto background = findBackgroundPoint (editor);
    ASSERT_NE (background.x, -1);
    EXPECT_FALSE (shieldTakes (editor, background, pickModifiers));
    for (auto* untagged : {static_cast<juce::Component*> (&editor.slotAButton),
                           static_cast<juce::Component*> (&editor.levelMeter)})
    {
        EXPECT_FALSE (shieldTakes (*untagged, pickModifiers));
        EXPECT_EQ (hosted.lastReport(), "-1");
    }

    for (const auto& c : mainView)
        check (c);

    // The open panel lies over some main knobs: a press there picks the panel's control.
    hosted.openSettingsPanel();
    for (const auto& c : settingsPanel)
        check (c);
}

juce::Button* findButton (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;
        if (auto* found = findButton (*child, text))
            return found;
    }
    return nullptr;
}

TEST_F (AaxEditor, NothingIsTakenWhileACallOutOrADialogIsOpen)
{
    auto& knob = editor.highMixKnob;
    auto& shield = *hosted.shield();
    const auto knobCentre = shield.getLocalPoint (&knob, knob.getLocalBounds().getCentre());
    const auto shieldAcceptsPickOnKnob = [&]
    {
        Keys::currentModifiers = Keys (pickModifiers | Keys::leftButtonModifier);
        const auto accepts = shield.hitTest (knobCentre.x, knobCentre.y);
        Keys::currentModifiers = {};
        return accepts;
    };
    ASSERT_TRUE (shieldAcceptsPickOnKnob());

    {
        // A call-out as the editor shows them: a child of the editor, modal, away from the knob.
        juce::Label content ({}, "menu");
        content.setSize (120, 60);
        auto box =
            std::make_unique<juce::CallOutBox> (content, juce::Rectangle<int> (40, 40, 10, 10), &editor);
        box->enterModalState (false);
        ASSERT_FALSE (box->getBounds().intersects (editor.getLocalArea (&knob, knob.getLocalBounds())));

        // The shield declines outright, whatever lies below.
        EXPECT_FALSE (shieldAcceptsPickOnKnob());
        const auto reportsBefore = hosted.probe->reported.size();
        PressCounter onShield (shield);
        hosted.clickCentre (knob, pickModifiers);
        EXPECT_EQ (onShield.presses, 0) << "a call-out is open";
        for (auto i = reportsBefore; i < hosted.probe->reported.size(); ++i)
            EXPECT_EQ (hosted.probe->reported[i], -1);
        box.reset();
        EXPECT_TRUE (shieldAcceptsPickOnKnob());
    }

    {
        // A dialog covers the whole editor: the press goes to the dialog, never to the shield.
        ZixDialog::Factory::showConfirm (&editor, "Delete Preset", "Really?", "", "Cancel", nullptr);
        ASSERT_TRUE (pumpUntil ([this] { return editor.modalHostCount == 1; }));
        EXPECT_FALSE (shieldAcceptsPickOnKnob());
        PressCounter onShield (shield), onKnob (knob);
        hosted.clickCentre (knob, pickModifiers);
        EXPECT_EQ (onShield.presses + onKnob.presses, 0) << "a dialog is open";
        EXPECT_EQ (hosted.lastReport(), "-1");

        auto* cancel = findButton (editor, "Cancel");
        ASSERT_NE (cancel, nullptr);
        hosted.clickCentre (*cancel, 0);
        ASSERT_TRUE (pumpUntil ([this] { return editor.modalHostCount == 0; }));
        EXPECT_TRUE (shieldTakes (knob, pickModifiers)) << "taken again once the dialog has gone";
    }
}

TEST_F (AaxEditor, TextFieldsAndDisabledControlsAreNeverTaken)
{
    // The inline value field a double-click opens over a knob.
    auto& knob = editor.lowMixKnob;
    knob.mouseDoubleClick (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f,
                                             0.0f, 0.0f, 0.0f, 0.0f, &knob, &knob, juce::Time(), {},
                                             juce::Time(), 2, false));
    ASSERT_TRUE (pumpUntil (
        [&] { return knob.getInlineEditor() != nullptr && knob.getInlineEditor()->getCurrentTextEditor(); }));
    const auto fieldGetsThePress = [this] (juce::TextEditor& field)
    {
        PressCounter onField (field);
        EXPECT_FALSE (shieldTakes (field, {4, 4}, pickModifiers));
        return onField.presses == 1;
    };
    EXPECT_TRUE (fieldGetsThePress (*knob.getInlineEditor()->getCurrentTextEditor()));
    knob.dismissInlineEditor();

    // That field is modal while open; a text field inside a tagged control is refused even when
    // nothing is modal.
    ASSERT_TRUE (
        pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    juce::TextEditor plainField;
    editor.outputKnob.addAndMakeVisible (plainField);
    plainField.setBounds (10, 10, 40, 20);
    EXPECT_TRUE (fieldGetsThePress (plainField));
    editor.outputKnob.removeChildComponent (&plainField);

    // A disabled control, and an enabled control inside a disabled panel.
    hosted.openSettingsPanel();
    struct Case
    {
        const char* name;
        juce::Component& disabled;
        juce::Component& clicked;
    };
    const Case cases[] = {
        {"disabled knob", editor.outputKnob, editor.outputKnob},
        {"disabled toggle", editor.trafoButton, editor.trafoButton},
        {"knob in a disabled panel", editor.settingsPanel, editor.headroomKnob},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.disabled.setEnabled (false);
        EXPECT_FALSE (shieldTakes (c.clicked, pickModifiers));
        EXPECT_EQ (hosted.lastReport(), "-1");
        c.disabled.setEnabled (true);
        EXPECT_TRUE (shieldTakes (c.clicked, pickModifiers)) << "taken again once enabled";
    }
}

// A control that edits two parameters, one in each half.
struct SplitControl : juce::Component, zixAaxAutomation::ParameterHitTest
{
    int parameterIndexAt (juce::Point<int> localPoint) override
    {
        return localPoint.x < getWidth() / 2 ? left : right;
    }

    int left = -1, right = -1;
};

TEST_F (AaxEditor, MappedControlsWithoutAUsableParameterAreTakenAndReportMinusOne)
{
    auto* locked = new juce::AudioParameterBool (
        {"lockedForHosts", 1}, "Locked", false, juce::AudioParameterBoolAttributes().withAutomatable (false));
    hosted.processor->addParameter (locked);
    const auto numParameters = hosted.processor->getParameters().size();

    struct Case
    {
        const char* name;
        int tag;
    };
    const Case cases[] = {
        {"not automatable", locked->getParameterIndex()},
        {"one past the last parameter", numParameters},
        {"far out of range", 100000},
        {"negative", -3},
    };
    auto& knob = editor.highWidthKnob;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        knob.getProperties().set (automationParameterId, c.tag);
        EXPECT_TRUE (shieldTakes (knob, pickModifiers));
        EXPECT_EQ (hosted.lastReport(), "-1");
    }

    // A control that answers for itself is asked before any property it carries.
    SplitControl split;
    split.left = hosted.indexOf (ParameterIds::inputGain);
    split.right = 100000;
    split.getProperties().set (automationParameterId, hosted.indexOf (ParameterIds::headroom));
    editor.addAndMakeVisible (split);
    split.setBounds (300, 250, 100, 40);
    ASSERT_EQ (editor.getChildComponent (editor.getNumChildComponents() - 1), hosted.shield());

    EXPECT_TRUE (shieldTakes (split, {20, 20}, pickModifiers));
    EXPECT_EQ (hosted.lastReport(), juce::String (split.left));
    EXPECT_TRUE (shieldTakes (split, {80, 20}, pickModifiers));
    EXPECT_EQ (hosted.lastReport(), "-1");
    editor.removeChildComponent (&split);
}

TEST (AutomationHitTestLook, ShieldDrawsNothing)
{
    HostedEditor underAax (juce::AudioProcessor::wrapperType_AAX),
        underVst3 (juce::AudioProcessor::wrapperType_VST3);
    const auto snapshot = [] (juce::Component& editor)
    { return editor.createComponentSnapshot (editor.getLocalBounds()); };
    const auto withShield = snapshot (*underAax.editor), without = snapshot (*underVst3.editor);

    ASSERT_EQ (withShield.getBounds(), without.getBounds());
    int different = 0;
    for (int y = 0; y < without.getHeight(); ++y)
        for (int x = 0; x < without.getWidth(); ++x)
            different += withShield.getPixelAt (x, y) != without.getPixelAt (x, y) ? 1 : 0;
    EXPECT_EQ (different, 0);
}

void collectTaggedComponents (juce::Component& parent, juce::StringArray& tagged)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getProperties().contains (automationParameterId))
            tagged.add (child->getName() + " " + juce::String (typeid (*child).name()));
        collectTaggedComponents (*child, tagged);
    }
}

TEST (AutomationHitTestOtherWrappers, NoShieldNoTagsAndMinusOneEverywhere)
{
    const juce::AudioProcessor::WrapperType types[] = {
        juce::AudioProcessor::wrapperType_VST3,
        juce::AudioProcessor::wrapperType_LV2,
        juce::AudioProcessor::wrapperType_Standalone,
        juce::AudioProcessor::wrapperType_AudioUnit,
    };
    for (const auto type : types)
    {
        SCOPED_TRACE (juce::AudioProcessor::getWrapperTypeDescription (type));
        HostedEditor hosted (type);
        auto& editor = *hosted.editor;
        EXPECT_EQ (hosted.shield(), nullptr);
        for (auto* child : editor.getChildren())
            EXPECT_EQ (dynamic_cast<GestureShield*> (child), nullptr);

        juce::StringArray tagged;
        collectTaggedComponents (editor, tagged);
        EXPECT_TRUE (tagged.isEmpty()) << tagged.joinIntoString (", ");

        // The press reaches the knob itself, and the host hears -1.
        PressCounter onKnob (editor.lowFrequencyKnob);
        hosted.clickCentre (editor.lowFrequencyKnob, pickModifiers);
        EXPECT_EQ (onKnob.presses, 1);
        EXPECT_EQ (hosted.lastReport(), "-1");
        EXPECT_EQ (hosted.window->getControlParameterIndex (editor.lowFrequencyKnob), -1);
        EXPECT_EQ (hosted.window->getControlParameterIndex (editor), -1);
    }
}
} // namespace
