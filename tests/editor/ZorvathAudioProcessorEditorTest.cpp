/*
 * Drives ZorvathAudioProcessorEditor through EditorFixture and a few standalone editors. Controls
 * and parameters are moved in both directions, command ids and keys are sent, bounds are compared
 * with the artwork layout, and parameters are changed from other threads. Updates that reach the
 * editor asynchronously are waited for with pump or pumpUntil, which run the message loop, so
 * every check after a parameter change or notice comes after pumping. The last tests check that
 * destroying editors leaves shared state, such as the desktop animator and the processor's
 * notifications, working.
 */
#include "EditorTestSupport.h"

#include "editor/EditorControlSetupDetail.h"
#include "editor/EditorLayout.h"
#include "editor/InfoKeyListener.h"
#include "editor/ZavezuvEditor.h"

#include <cmath>
#include <thread>

namespace
{
using Editor = ZorvathAudioProcessorEditor;

// Pairs a slider member with its parameter id so that one loop can check every knob. The two drive
// faders are checked separately below.
struct KnobBinding
{
    InteractiveSlider Editor::*knob;
    const char* parameterId;
};

// The table is the only mapping from control to parameter: names do not correspond, for example
// lowResoKnob drives bassAmplitude.
const KnobBinding knobBindings[] = {
    {&Editor::lowResoKnob, ParameterIds::bassAmplitude},
    {&Editor::lowGritKnob, ParameterIds::big},
    {&Editor::lowMixKnob, ParameterIds::bassDriveAmount},
    {&Editor::lowFrequencyKnob, ParameterIds::bassFrequency},
    {&Editor::outputKnob, ParameterIds::outputGain},
    {&Editor::highFrequencyKnob, ParameterIds::mainDriveFrequency},
    {&Editor::highWidthKnob, ParameterIds::mainDriveQ},
    {&Editor::highMixKnob, ParameterIds::mainDriveAmount},
    {&Editor::inputKnob, ParameterIds::inputGain},
    {&Editor::headroomKnob, ParameterIds::headroom},
    {&Editor::globalMixKnob, ParameterIds::globalMix},
};

TEST_F (EditorFixture, KnobsAndFadersMoveTheirParametersAndFollowThem)
{
    // Positions are set through the parameter's own normalisable range, so a skewed range still
    // lands at 0.25 and 0.75 in normalised terms. The check allows 0.02 either way.
    auto check = [this] (juce::Slider& control, const char* id)
    {
        auto& p = parameter (id);
        const auto range = p.getNormalisableRange();

        // A synchronous notification makes the parameter change happen before the expectation
        // runs.
        control.setValue (range.convertFrom0to1 (0.25f), juce::sendNotificationSync);
        EXPECT_NEAR (p.getValue(), 0.25f, 0.02f) << id << ": control to parameter";

        setParameter (id, 0.75f);
        // The parameter-to-slider update arrives through the message loop, so the slider is read
        // only after pumping.
        pump (30);
        EXPECT_NEAR (range.convertTo0to1 ((float)control.getValue()), 0.75f, 0.02f)
            << id << ": parameter to control";
    };

    for (const auto& binding : knobBindings)
        check (editor.get()->*binding.knob, binding.parameterId);
    check (editor->lowDriveFader, ParameterIds::bassDrive);
    check (editor->highDriveFader, ParameterIds::mainDriveSaturation);
}

TEST_F (EditorFixture, ToggleButtonsFollowTheirParameters)
{
    // Pointers to BarButton members let the same loop run against the fixture's fresh editor.
    const std::pair<BarButton Editor::*, const char*> toggles[] = {
        {&Editor::bypassButton, ParameterIds::bypassOn},
        {&Editor::trafoButton, ParameterIds::trafoOn},
        {&Editor::polarityButton, ParameterIds::wetPolarity},
    };
    for (const auto& [member, id] : toggles)
    {
        auto& button = editor.get()->*member;
        setParameter (id, 1.0f);
        pump (30);
        EXPECT_TRUE (button.getToggleState()) << id;
        // Turning the button off synchronously must push the parameter below 0.5, which counts as
        // off.
        button.setToggleState (false, juce::sendNotificationSync);
        EXPECT_LT (parameter (id).getValue(), 0.5f) << id;
    }

    setParameter (ParameterIds::wetPolarity, 1.0f);
    // The label text changes asynchronously, so it is polled with pumpUntil rather than read at
    // once.
    EXPECT_TRUE (pumpUntil ([this] { return editor->polarityButton.getButtonText() == "PH 180"; }));
}

TEST_F (EditorFixture, BypassOverlayFollowsBypassSetFromAnotherThread)
{
    EXPECT_FALSE (editor->bypassOverlay.isVisible());

    // The thread is joined before pumping, so the change is already made when the message loop
    // runs.
    std::thread ([this] { parameter (ParameterIds::bypassOn).setValueNotifyingHost (1.0f); }).join();
    // The overlay fades in toward 0.8 alpha, the value it shows at once when opened with bypass
    // on, so 0.79 means the fade has finished.
    EXPECT_TRUE (pumpUntil ([this] { return editor->bypassOverlay.getAlpha() > 0.79f; }));
    EXPECT_TRUE (editor->bypassOverlay.isVisible());
    // The overlay covers everything below the top 64 pixels of the 896 × 528 editor: 528 − 64 =
    // 464.
    EXPECT_EQ (editor->bypassOverlay.getBounds(), juce::Rectangle<int> (0, 64, 896, 464));

    std::thread ([this] { parameter (ParameterIds::bypassOn).setValueNotifyingHost (0.0f); }).join();
    EXPECT_TRUE (pumpUntil ([this] { return !editor->bypassOverlay.isVisible(); }));
}

TEST (EditorOpening, BypassOnAtOpenShowsTheOverlayAtOnce)
{
    ZorvathAudioProcessor processor;
    processor.valueTreeState.getParameter (ParameterIds::bypassOn)->setValueNotifyingHost (1.0f);
    // Bypass is already on when the editor is built, so the overlay must appear at full 0.8 alpha
    // with no fade.
    ZorvathAudioProcessorEditor editor (processor);
    EXPECT_TRUE (editor.bypassOverlay.isVisible());
    EXPECT_FLOAT_EQ (editor.bypassOverlay.getAlpha(), 0.8f);
    EXPECT_TRUE (editor.bypassOverlayShown);
}

TEST_F (EditorFixture, LimiterModeButtonStepsClipModeAndShowsIt)
{
    auto& clip = parameter (ParameterIds::clipMode);
    // convertTo0to1 (0) sets the plain value 0, which the button shows as OFF.
    setParameter (ParameterIds::clipMode, clip.convertTo0to1 (0.0f));
    pump (30);
    EXPECT_EQ (editor->clipModeButton.getButtonText(), "OFF");

    // The button cycles OFF → SAFE → AGGRO and wraps back to OFF. Four clicks from OFF end on
    // SAFE.
    for (const auto* expected : {"SAFE", "AGGRO", "OFF", "SAFE"})
    {
        editor->buttonClicked (&editor->clipModeButton);
        EXPECT_EQ (editor->clipModeButton.getButtonText(), expected);
    }
    // After those clicks the plain value is 1, the SAFE step.
    EXPECT_EQ (juce::roundToInt (clip.convertFrom0to1 (clip.getValue())), 1);

    // The M key takes the same road.
    editor->handleCommandMessage (cycleClipModeCommandId);
    // The command steps from SAFE to AGGRO, and the button is then filled white.
    EXPECT_EQ (editor->clipModeButton.getButtonText(), "AGGRO");
    EXPECT_EQ (editor->clipModeButton.customFill, juce::Colours::white);
}

TEST (EditorControls, DriveReadoutRoundsHalvesToEven)
{
    // Halves go to the even neighbour: 37.5 becomes 38 and 36.5 becomes 36.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0%"}, {37.5, "38%"}, {36.5, "36%"}, {100.0, "100%"}, {12.4, "12%"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ (EditorControls::formatDriveText (value), text) << value;
}

TEST_F (EditorFixture, PhaseDelaySetterClampsToItsRange)
{
    auto& delay = parameter (ParameterIds::msDelayForPhase);
    // 7 and 6 both clamp to normalised 1, so the top of the delay range is at or below 6 ms. A
    // negative value and NaN both land on 0.
    const std::pair<float, float> cases[] = {
        {7.0f, 1.0f},
        {-1.0f, 0.0f},
        {std::nanf (""), 0.0f}, // a non-number must never reach the host
        {6.0f, 1.0f},
    };
    for (const auto& [ms, normalised] : cases)
    {
        editor->setPhaseDelayMs (0.5f * ms + 1.0f); // move away first, so each case changes something
        editor->setPhaseDelayMs (ms);
        EXPECT_FLOAT_EQ (delay.getValue(), normalised) << ms;
    }

    // An in-range value survives the round trip through the parameter within 0.01 ms.
    editor->setPhaseDelayMs (2.5f);
    EXPECT_NEAR (editor->getPhaseDelayMs(), 2.5f, 0.01f);
}

TEST_F (EditorFixture, DeveloperKnobsOpenAtCurrentTuningAndWriteBackClamped)
{
    // The editor is rebuilt after the processor value changes, so the knob must read 250 when it
    // opens and leave the processor's value unchanged.
    editor.reset();
    processor->gritFrequencyLimit = 250.0f;
    editor = std::make_unique<Editor> (*processor);
    EXPECT_DOUBLE_EQ (editor->tuningLimitKnob.getValue(), 250.0);
    EXPECT_FLOAT_EQ (processor->gritFrequencyLimit.load(), 250.0f);

    // The knob writes the processor's atomic directly, with no message-loop step in between.
    editor->tuningBiasKnob.setValue (0.3, juce::sendNotificationSync);
    EXPECT_NEAR (processor->gritBias.load(), 0.3f, 1e-6f);
    EXPECT_EQ (editor->tuningBiasKnob.getTextFromValue (0.3), "0.30");
    EXPECT_EQ (editor->tuningHpKnob.getTextFromValue (1.25), "1.25x");
}

TEST_F (EditorFixture, EveryControlSitsOnItsSeatInTheArt)
{
    namespace art = Tovrin::artwork::layout;

    // Each component's bounds must equal its art rectangle rounded to the nearest integer, and
    // each must be a direct child of the editor.
    const std::pair<juce::Component*, juce::Rectangle<float>> placed[] = {
        {&editor->lowResoKnob, art::lowResoKnob},
        {&editor->lowGritKnob, art::lowGritKnob},
        {&editor->lowMixKnob, art::lowMixKnob},
        {&editor->lowFrequencyKnob, art::lowFrequencyKnob},
        {&editor->highFrequencyKnob, art::highFrequencyKnob},
        {&editor->highWidthKnob, art::highWidthKnob},
        {&editor->highMixKnob, art::highMixKnob},
        {&editor->outputKnob, art::outputKnob},
        {&editor->lowDriveFader, art::lowDriveFader},
        {&editor->highDriveFader, art::highDriveFader},
        {&editor->levelMeter, art::levelMeter},
        {&editor->infoPanelHitbox, art::infoPanelHitbox},
    };
    for (const auto& [component, seat] : placed)
    {
        EXPECT_EQ (component->getBounds(), seat.toNearestInt()) << component->getName();
        EXPECT_EQ (component->getParentComponent(), editor.get());
    }

    // The preset bar spans the art's bar, "<" at its left end and "BYP" at its right end.
    EXPECT_EQ (editor->previousPresetButton.getX(), (int)art::presetBar.getX());
    EXPECT_EQ (editor->bypassButton.getRight(), (int)art::presetBar.getRight());
    EXPECT_EQ (editor->presetDisplayButton.getBounds(), juce::Rectangle<int> (206, 15, 420, 34));
    EXPECT_EQ (editor->lowResoCaption.getBounds(), juce::Rectangle<int> (32, 208, 112, 16));
    EXPECT_EQ (editor->lowFrequencyCaption.getBounds(), juce::Rectangle<int> (136, 336, 240, 16));
    EXPECT_EQ (editor->lowDriveCaption.getBounds(), juce::Rectangle<int> (144, 430, 224, 16));
}

TEST_F (EditorFixture, WiderWindowKeepsThePresetBarOnTheRightEdge)
{
    editor->setSize (1000, 528);
    // At width 1000 the 98-pixel bypass button stays flush with the right edge, and the display
    // button stretches to meet the next-preset button.
    EXPECT_EQ (editor->bypassButton.getX(), 1000 - 98);
    EXPECT_EQ (editor->presetDisplayButton.getRight(), editor->nextPresetButton.getX());
    // The art-placed knobs do not move when the window widens.
    EXPECT_EQ (editor->lowResoKnob.getX(), 48);

    editor->setSize (896, 40);
    // At a height of 40, below the overlay's 64-pixel top offset, the overlay height is 0 rather
    // than negative.
    EXPECT_EQ (editor->bypassOverlay.getHeight(), 0);
}

TEST_F (EditorFixture, CommandsChangeExactlyTheirState)
{
    // B toggles bypass.
    editor->handleCommandMessage (toggleBypassCommandId);
    EXPECT_GT (parameter (ParameterIds::bypassOn).getValue(), 0.5f);
    editor->handleCommandMessage (toggleBypassCommandId);
    EXPECT_LT (parameter (ParameterIds::bypassOn).getValue(), 0.5f);

    // I opens and closes the settings panel; "+" shows its state.
    editor->handleCommandMessage (toggleSettingsPanelCommandId);
    EXPECT_TRUE (editor->settingsPanel.isVisible());
    EXPECT_EQ (editor->settingsButton.getButtonText(), "-");
    editor->handleCommandMessage (toggleSettingsPanelCommandId);
    EXPECT_FALSE (editor->settingsPanel.isVisible());
    EXPECT_EQ (editor->settingsButton.getButtonText(), "+");

    // G opens the developer panel; opening settings again closes it.
    editor->handleCommandMessage (toggleDeveloperPanelCommandId);
    EXPECT_TRUE (editor->developerPanel.isVisible());
    editor->handleCommandMessage (toggleSettingsPanelCommandId);
    EXPECT_TRUE (editor->settingsPanel.isVisible());
    EXPECT_FALSE (editor->developerPanel.isVisible());

    // Unused ids do nothing.
    for (int id = 0xC0A6; id <= 0xC0A9; ++id)
        editor->handleCommandMessage (id);
    // The slot is still A, so none of the unused ids switched it.
    EXPECT_TRUE (processor->isStateA.load());
}

TEST_F (EditorFixture, DeveloperButtonsFlipTheirSwitches)
{
    const auto reso = processor->bassResoPostDrive.load();
    editor->buttonClicked (&editor->resoOrderButton);
    EXPECT_NE (processor->bassResoPostDrive.load(), reso);
    // The button names the new order: if the old value was true, it now reads "RESO BEFORE".
    EXPECT_EQ (editor->resoOrderButton.getButtonText(), reso ? "RESO BEFORE" : "RESO AFTER");

    editor->buttonClicked (&editor->v3Button);
    EXPECT_TRUE (processor->v3Enabled.load());
    EXPECT_EQ (editor->v3Button.getButtonText(), "V3 ON");
    // Turning V3 on also leaves a change notice pending for the processor.
    EXPECT_TRUE (processor->changeNoticePending.load());
}

TEST_F (EditorFixture, SlotSwitchUpdatesEveryControl)
{
    auto& freq = parameter (ParameterIds::bassFrequency);
    setParameter (ParameterIds::bassFrequency, 0.2f);
    setParameter (ParameterIds::trafoOn, 1.0f);
    pump (40);

    // Slot B is selected by the button click. The values set next belong to B, while A keeps 0.2
    // and trafo on.
    editor->buttonClicked (&editor->slotBButton);
    EXPECT_FALSE (processor->isStateA.load());
    EXPECT_TRUE (editor->slotBButton.lightTextWhenOff);
    EXPECT_FALSE (editor->slotAButton.lightTextWhenOff);

    setParameter (ParameterIds::bassFrequency, 0.9f);
    setParameter (ParameterIds::trafoOn, 0.0f);
    pump (40);

    editor->handleCommandMessage (switchStateSlotCommandId);
    EXPECT_TRUE (processor->isStateA.load());
    pump (60);
    // Switching back to A must restore every control from A's values, which arrive asynchronously,
    // hence the 60-message pump.
    EXPECT_NEAR (freq.convertTo0to1 ((float)editor->lowFrequencyKnob.getValue()), 0.2f, 0.01f);
    EXPECT_TRUE (editor->trafoButton.getToggleState());

    editor->buttonClicked (&editor->slotBButton);
    pump (60);
    EXPECT_NEAR (freq.convertTo0to1 ((float)editor->lowFrequencyKnob.getValue()), 0.9f, 0.01f);
    EXPECT_FALSE (editor->trafoButton.getToggleState());
}

TEST_F (EditorFixture, ModifiedMarkFollowsAParameterChangedFromAnotherThread)
{
    pump (300); // past the processor's ignore window after its baseline snapshot
    EXPECT_FALSE (editor->presetDisplayButton.getButtonText().contains ("*"));

    std::thread ([this] { parameter (ParameterIds::big).setValueNotifyingHost (0.93f); }).join();
    EXPECT_TRUE (pumpUntil ([this] { return editor->presetDisplayButton.getButtonText().contains ("*"); }));
    // The preset name is padded with a space on each side, and the mark is placed after the name.
    EXPECT_EQ (editor->presetDisplayButton.getButtonText(), " Default * ");
}

TEST_F (EditorFixture, CopyCommandCopiesTheActiveSlotAndFlashesTheTarget)
{
    setParameter (ParameterIds::big, 0.7f);
    editor->handleCommandMessage (copyActiveSlotCommandId);
    EXPECT_EQ (editor->buttonFlash.getParentComponent(), editor.get());
    // With slot A active, the copy targets B, so the flash sits over slotBButton and is set to
    // repeat twice.
    EXPECT_EQ (editor->buttonFlash.getBounds(), editor->slotBButton.getBounds());
    EXPECT_EQ (editor->buttonFlash.repeatsLeft, 2);

    editor->handleCommandMessage (switchStateSlotCommandId);
    pump (40);
    // Switching to B shows the value copied from A.
    EXPECT_NEAR (parameter (ParameterIds::big).getValue(), 0.7f, 0.01f);
}

TEST_F (EditorFixture, KeysReachTheEditorAsCommandsUnlessShortcutsAreOff)
{
    auto* listener = editor->keyListener.get();
    ASSERT_NE (listener, nullptr);

    // The listener returns true for keys it turns into commands.
    EXPECT_TRUE (listener->keyPressed (juce::KeyPress ('i', 0, 'i'), editor.get()));
    EXPECT_TRUE (editor->settingsPanel.isVisible());
    // Upper-case B with shift is accepted as the bypass key.
    EXPECT_TRUE (
        listener->keyPressed (juce::KeyPress ('B', juce::ModifierKeys::shiftModifier, 'B'), editor.get()));
    EXPECT_GT (parameter (ParameterIds::bypassOn).getValue(), 0.5f);
    // Keys with no shortcut return false, so they are left for others.
    EXPECT_FALSE (listener->keyPressed (juce::KeyPress (juce::KeyPress::rightKey), editor.get()));
    EXPECT_FALSE (listener->keyPressed (juce::KeyPress ('x', 0, 'x'), editor.get()));

    // With uiShortcutsEnabled at 2, even a bound key is refused and bypass stays as it was.
    processor->uiShortcutsEnabled = 2;
    EXPECT_FALSE (listener->keyPressed (juce::KeyPress ('b', 0, 'b'), editor.get()));
    EXPECT_GT (parameter (ParameterIds::bypassOn).getValue(), 0.5f);
}

TEST_F (EditorFixture, InfoPanelOpensFromTheLogoAndClosesOnAClickElsewhere)
{
    editor->infoPanelHitbox.triggerClick();
    EXPECT_TRUE (pumpUntil ([this] { return editor->infoPanel.isVisible(); }));
    EXPECT_TRUE (editor->clickAwayOverlay.isVisible());

    // The panel hides at once, while the click-away overlay disappears only after the message loop
    // runs.
    editor->onClickAwayOverlayClicked();
    EXPECT_FALSE (editor->infoPanel.isVisible());
    EXPECT_TRUE (pumpUntil ([this] { return !editor->clickAwayOverlay.isVisible(); }));
}

TEST_F (EditorFixture, ChangeMessageRefreshesTheButtonLooks)
{
    processor->v3Enabled = true;
    // The notice reaches the editor through the message loop, so the label is polled.
    processor->raiseChangeNotice();
    EXPECT_TRUE (pumpUntil ([this] { return editor->v3Button.getButtonText() == "V3 ON"; }));
}

// Closing one editor must not freeze the fades of another open instance: both share JUCE's
// desktop animator.
TEST (EditorLifetime, ClosingOneEditorLeavesAnotherEditorsFadesRunning)
{
    ZorvathAudioProcessor firstProcessor, secondProcessor;
    auto first = std::make_unique<ZorvathAudioProcessorEditor> (firstProcessor);
    ZorvathAudioProcessorEditor second (secondProcessor);

    // Both editors use the one animator owned by juce::Desktop.
    auto& animator = juce::Desktop::getInstance().getAnimator();
    second.infoPanel.setVisible (true);
    second.infoPanel.setAlpha (0.0f);
    animator.animateComponent (&second.infoPanel, second.infoPanel.getBounds(), 1.0f, 400, false, 1.0, 1.0);
    ASSERT_TRUE (animator.isAnimating (&second.infoPanel));

    first.reset();
    // Destroying the first editor must not cancel the second editor's animation, and the fade must
    // still reach full alpha.
    EXPECT_TRUE (animator.isAnimating (&second.infoPanel));
    EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return second.infoPanel.getAlpha() > 0.99f; }));
}

// Closed editors must leave no listener behind: notifications after closing would reach a
// deleted editor (AddressSanitizer reports it).
TEST (EditorLifetime, ClosedEditorsReceiveNothingMore)
{
    ZorvathAudioProcessor processor;
    for (int i = 0; i < 5; ++i)
    {
        auto editor = std::make_unique<ZorvathAudioProcessorEditor> (processor);
        // Each editor changes state before it is destroyed, so every kind of listener has been
        // engaged.
        editor->handleCommandMessage (toggleSettingsPanelCommandId);
        editor->handleCommandMessage (toggleBypassCommandId);
        editor->buttonClicked (&editor->v3Button);
        EditorFixture::pump (20);
    }

    std::thread (
        [&]
        {
            // Every parameter changes from another thread after all the editors are gone.
            for (const auto* id : ParameterIds::layoutOrder)
                processor.valueTreeState.getParameter (id)->setValueNotifyingHost (0.6f);
        })
        .join();
    processor.raiseChangeNotice();
    EditorFixture::pump (100);
    // Once the loop has run, nothing may still be pending in processor.rtAsync.
    EXPECT_FALSE (processor.rtAsync.isPending());
}
} // namespace

namespace
{
// A real top-level window, as a host shows it: keys typed into it reach the editor's shortcuts
// without any click first.
TEST (EditorWindow, KeysTypedIntoTheHostWindowReachTheShortcuts)
{
    ZorvathAudioProcessor processor;
    // createEditor returns the zixZavezuv::Editor wrapper, and the editor under test is reached
    // through getWrappedEditor.
    std::unique_ptr<juce::AudioProcessorEditor> window (processor.createEditor());
    auto* wrapper = dynamic_cast<zixZavezuv::Editor*> (window.get());
    ASSERT_NE (wrapper, nullptr);
    auto* editor = dynamic_cast<ZorvathAudioProcessorEditor*> (wrapper->getWrappedEditor());
    ASSERT_NE (editor, nullptr);

    window->setOpaque (true);
    window->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    window->setVisible (true);
    // Focus arrives from the window system, so it is waited for for up to 5000 ms before a key is
    // sent.
    ASSERT_TRUE (EditorFixture::pumpUntil ([&] { return editor->hasKeyboardFocus (true); }, 5000));

    auto* peer = window->getPeer();
    ASSERT_NE (peer, nullptr);
    // The key goes to the peer, as a real key press would, without any click on the editor first.
    peer->handleKeyPress (juce::KeyPress ('i', 0, 'i'));
    EXPECT_TRUE (editor->settingsPanel.isVisible());
    EXPECT_EQ (editor->settingsButton.getButtonText(), "-");

    window->removeFromDesktop();
}
} // namespace
