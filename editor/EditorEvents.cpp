/*
 * Handles the editor's events: keyboard commands, button clicks, parameter and change
 * notifications, call-out visibility and teardown. Parameter notifications may come from any
 * thread, so they only set atomic pending flags and call rtAsync.request(); handleAsyncUpdate then
 * applies those flags on the message thread. changeListenerCallback re-reads processor state after
 * each broadcast and after host restores. Per-slot mirrors (slotPresetKey, slotBaseline,
 * slotDirty, slotSynced) copy the processor's two state slots. A short guard raised on every slot
 * switch keeps the switch's own notifications out of the dirty mirror. The destructor unhooks
 * callbacks, listeners and look-and-feels in a fixed order before members are destroyed.
 */
#include "editor/EditorCommandId.h"
#include "editor/InfoKeyListener.h"
#include "editor/MillisecondGuardDetail.h"
#include "editor/ShortcutPreference.h"
#include "editor/ZorvathAudioProcessorEditor.h"
#include "editor/presets/PresetListDetail.h"
#include "ui/toolkit/DelayedCall.h"
#include "ui/toolkit/Palette.h"

namespace
{
// Peak opacity of the white flash drawn over a clicked bar button.
constexpr float buttonFlashAlpha = 0.4f;
// Peak opacity of the flash shown on a slot button after a copy.
constexpr float slotFlashAlpha = 0.4f;
// Opacity at which the bypass veil holds while bypass is on.
constexpr float bypassVeilAlpha = 0.8f;
constexpr int bypassFadeMs = 250;
// Timer period for every overlay and hover fade started here, about one frame at 60 Hz.
constexpr int overlayTickMs = 16;
// Delay before the hover locks are checked after a call-out box changes visibility, so the check
// runs after the visibility change has finished.
constexpr int menuHoverCheckDelayMs = 1;

const juce::Colour offFill{0xFF2D2D2D};
const juce::Colour offHover{0xFF4C4C4C};

// The three colours are fill, text and hover, in the order applyButtonColours reads them.
ZorvathAudioProcessorEditor::ButtonColours offColours()
{
    return {offFill, juce::Colours::white, offHover};
}

ZorvathAudioProcessorEditor::ButtonColours onColours()
{
    return {Palette::accentPurple, juce::Colours::white,
            Palette::accentPurple.interpolatedWith (juce::Colours::white, 0.18f)};
}

// Reverses the on look: white fill with purple text. Hover is purple blended 42% toward white,
// lighter than the 18% blend onColours uses.
ZorvathAudioProcessorEditor::ButtonColours aggroColours()
{
    return {juce::Colours::white, Palette::accentPurple,
            Palette::accentPurple.interpolatedWith (juce::Colours::white, 0.42f)};
}

// Indexed by currentChoiceIndex, so index 0, 1 and 2 read "OFF", "SAFE" and "AGGRO".
const char* const limiterModeTexts[] = {"OFF", "SAFE", "AGGRO"};

// The current index of a three-way choice parameter, 0..2.
int currentChoiceIndex (juce::RangedAudioParameter& parameter)
{
    // A choice parameter gives its index directly. Any other parameter is denormalised into its
    // own range. For example, a float range 0..2 at normalised 0.5 gives 1.0, which rounds to
    // index 1; jlimit then clamps any out-of-range result to 0..2.
    const auto raw = dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr
                         ? (float)dynamic_cast<juce::AudioParameterChoice&> (parameter).getIndex()
                         : parameter.convertFrom0to1 (parameter.getValue());
    return juce::jlimit (0, 2, juce::roundToInt (raw));
}

// Changes the text and repaints only when the text differs, so the poller's repeated refreshes
// cost nothing when the state is unchanged.
void setTextIfDifferent (juce::Button& button, const juce::String& text)
{
    if (button.getButtonText() != text)
    {
        button.setButtonText (text);
        button.repaint();
    }
}
} // namespace

//==============================================================================
// Commands

void ZorvathAudioProcessorEditor::handleCommandMessage (int commandId)
{
    // Each case mirrors what the matching mouse action does. Unknown ids are ignored.
    switch (commandId)
    {
        case toggleSettingsPanelCommandId:
            // A synchronous toggle runs the listener and onClick exactly as a mouse click does;
            // the panel steps then run once more for the new state, which changes nothing.
            settingsButton.setToggleState (!settingsButton.getToggleState(), juce::sendNotificationSync);
            onSettingsButtonClicked();
            break;

        case switchStateSlotCommandId:
            // The guard is raised before the switch, so the flood of parameter notifications the
            // switch causes does not change the dirty mirror.
            raiseSlotSwitchGuard();
            // Switches to whichever slot is not active; the looks and sync below read the active
            // slot again after the switch.
            if (activeSlot() == 0)
                processor.switchToStateB();
            else
                processor.switchToStateA();
            setSlotButtonLooks (activeSlot());
            ensureSlotSynced (activeSlot());
            updatePresetDisplay();
            break;

        case toggleBypassCommandId:
            if (auto* bypass = findParameter (ParameterIds::bypassOn))
            {
                bypass->beginChangeGesture();
                // Flips the stored bypass value at the 0.5 midpoint inside a single gesture, so
                // the host records one change.
                bypass->setValueNotifyingHost (bypass->getValue() < 0.5f ? 1.0f : 0.0f);
                bypass->endChangeGesture();
            }
            break;

        case copyActiveSlotCommandId:
        {
            const auto from = activeSlot();
            // With two slots, 1 - from is always the other one: 0 becomes 1 and 1 becomes 0.
            const auto to = 1 - from;
            // The mirror is refreshed only when the copy succeeds. The target still flashes, so
            // the key press always shows visible feedback.
            if (processor.copyStateSlot (from, to))
                syncSlotFromProcessor (to);
            flashSlotButton (to);
            break;
        }

        case cycleClipModeCommandId:
            // Routed through buttonClicked, so the key gets the same flash and handling as a click
            // on the button.
            buttonClicked (&clipModeButton);
            break;
        case nextPresetCommandId:
            buttonClicked (&nextPresetButton);
            break;
        case previousPresetCommandId:
            buttonClicked (&previousPresetButton);
            break;
        case togglePresetBrowserCommandId:
            togglePresetCallout();
            break;
        case toggleDeveloperPanelCommandId:
            toggleDeveloperPanel();
            break;
        default:
            break;
    }
}

//==============================================================================
// Button clicks

void ZorvathAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    // beingDestroyed is set in the destructor; a click delivered during teardown is dropped.
    if (beingDestroyed.load() || button == nullptr)
        return;

    // Every bar button except the preset display flashes; clicking the display opens the browser
    // instead.
    if (dynamic_cast<BarButton*> (button) != nullptr && button != &presetDisplayButton)
        flashOverlayOnButton (*button, buttonFlashAlpha);

    if (button == &slotAButton || button == &slotBButton)
    {
        selectSlot (button == &slotAButton ? 0 : 1);
    }
    else if (button == &previousPresetButton || button == &nextPresetButton)
    {
        stepPreset (button == &nextPresetButton ? 1 : -1);
    }
    else if (button == &presetDisplayButton)
    {
        togglePresetCallout();
    }
    else if (button == &manualButton || button == &websiteButton)
    {
        juce::URL (button == &manualButton ? manualPageUrl : productPageUrl).launchInDefaultBrowser();
    }
    else if (button == &shortcutsButton)
    {
        // The preference lives on the processor. updateShortcutsButton also reapplies the keyboard
        // focus rule for the new state.
        zixUiShortcuts::setShortcutsEnabled (processor, !shortcutsOn());
        updateShortcutsButton();
        // Switched on by a click inside the window: the shortcuts work from the next key on.
        if (shortcutsOn() && isShowing())
            grabKeyboardFocus();
    }
    else if (button == &resoOrderButton)
    {
        // Flips the processor's flag, asks the processor to raise its change notice, and refreshes
        // both buttons' looks immediately.
        processor.bassResoPostDrive = !processor.bassResoPostDrive.load();
        raiseChangeNotice();
        updateResoOrderAndV3Buttons();
    }
    else if (button == &v3Button)
    {
        processor.v3Enabled = !processor.v3Enabled.load();
        raiseChangeNotice();
        updateResoOrderAndV3Buttons();
    }
    else if (button == &clipModeButton)
    {
        // Cycles OFF, SAFE, AGGRO and back. The button is refreshed at once, not only when the
        // poller sees the clipMode notification.
        stepChoiceParameter (processor.valueTreeState, ParameterIds::clipMode);
        updateClipModeButton();
    }
}

void ZorvathAudioProcessorEditor::selectSlot (int slot)
{
    // Same order as the keyboard slot switch: guard first, then close the state menu, then switch.
    raiseSlotSwitchGuard();
    dismissStateContextMenu();
    if (slot == 0)
        processor.switchToStateA();
    else
        processor.switchToStateB();
    // The looks follow the requested slot; the sync and display use the slot the processor
    // actually reports as active.
    setSlotButtonLooks (slot);
    ensureSlotSynced (activeSlot());
    updatePresetDisplay();
}

void ZorvathAudioProcessorEditor::setSlotButtonLooks (int active)
{
    const auto setLight = [] (BarButton& button, bool light)
    {
        // lightTextWhenOff marks the active slot. Repainting only on change avoids redrawing both
        // buttons on every switch.
        if (button.lightTextWhenOff != light)
        {
            button.lightTextWhenOff = light;
            button.repaint();
        }
    };
    setLight (slotAButton, active == 0);
    setLight (slotBButton, active != 0);
}

void ZorvathAudioProcessorEditor::raiseSlotSwitchGuard() noexcept
{
    // Stores a deadline slotSwitchGuardMs after the current millisecond counter. parameterChanged
    // compares the counter against it.
    MillisecondGuard::raise (slotSwitchGuardUntilMs, juce::Time::getMillisecondCounter(),
                             (juce::uint32)slotSwitchGuardMs);
}

void ZorvathAudioProcessorEditor::raiseChangeNotice() noexcept
{
    processor.raiseChangeNotice();
}

//==============================================================================
// Parameter notifications: any thread, the audio thread included. Only atomics are touched.

void ZorvathAudioProcessorEditor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // The controls have no listeners of their own. A change made on the message thread moves
    // them at once; from any other thread the poller moves them at its next tick.
    if (juce::Thread::getCurrentThreadId() == messageThreadId)
        moveControlsToTheirParameters();
    else
    {
        // A flag plus a request coalesces any number of notifications into one update on the next
        // poll.
        controlsUpdatePending.store (true);
        rtAsync.request();
    }

    if (parameterID == ParameterIds::bypassOn)
    {
        // The latest value wins. Returning here keeps bypass out of slot dirty tracking.
        pendingBypassOn.store (newValue > 0.5f);
        bypassUpdatePending.store (true);
        rtAsync.request();
        return;
    }

    if (parameterID == ParameterIds::trafoOn || parameterID == ParameterIds::wetPolarity)
    {
        toggleLooksUpdatePending.store (true);
        rtAsync.request();
    }
    else if (parameterID == ParameterIds::clipMode)
    {
        clipModeUpdatePending.store (true);
        rtAsync.request();
    }

    // While the guard is pending, notifications come from the slot switch itself, not from user
    // edits.
    if (MillisecondGuard::isPending (juce::Time::getMillisecondCounter(), slotSwitchGuardUntilMs.load()))
        return;

    // Only tracked parameters count toward the slot's modified mark.
    if (trackedIdSet.find (parameterID) == trackedIdSet.end())
        return;

    const auto slot = (size_t)activeSlot();
    // An unsynced slot has no mirrored baseline yet, so there is nothing to compare.
    if (!slotSynced[slot].load())
        return;

    const auto modified = processor.slots[slot].dirty.load();
    // The exchange stores the processor's mark in the mirror, and the display is updated only when
    // the mark flips. The first edit flips false to true and requests an update; later edits read
    // true again and request nothing.
    if (slotDirty[slot].exchange (modified) != modified)
    {
        presetDisplayUpdatePending.store (true);
        rtAsync.request();
    }
}

//==============================================================================
// The editor's poller: turns the notifications above into UI updates on the message thread.

void ZorvathAudioProcessorEditor::handleAsyncUpdate()
{
    if (beingDestroyed.load())
        return;

    // Each flag is cleared before it is acted on. A notification that arrives during the update
    // sets it again and is handled on the next poll.
    if (controlsUpdatePending.exchange (false))
        moveControlsToTheirParameters();

    if (bypassUpdatePending.exchange (false))
    {
        const auto show = pendingBypassOn.load();
        // The veil animation starts only when the shown state changes. Restacking always runs,
        // because an open modal host hides the veil.
        if (show != bypassOverlayShown)
        {
            bypassOverlayShown = show;
            if (show)
                holdBypassOverlay();
            else
                releaseBypassOverlay();
        }
        restackOverlays();
    }

    if (clipModeUpdatePending.exchange (false))
        updateClipModeButton();

    if (toggleLooksUpdatePending.exchange (false))
        updateTrafoAndPolarityButtons();

    if (presetDisplayUpdatePending.exchange (false))
        updatePresetDisplay();
}

// Rises from wherever the veil is to 0.8 in 250 ms and stays there.
void ZorvathAudioProcessorEditor::holdBypassOverlay()
{
    auto& veil = bypassOverlay;
    // A veil already visible, held, not fading out and at the same peak is left alone, so a
    // repeated bypass-on does not restart its fade.
    const auto alreadyHeld = veil.isVisible() && veil.holdAtPeak && !veil.fadingOut &&
                             juce::approximatelyEqual (veil.peakAlpha, bypassVeilAlpha);
    if (alreadyHeld)
        return;

    veil.holdAtPeak = true;
    veil.fadeInMs = bypassFadeMs;
    veil.fadeOutMs = 0;
    veil.peakAlpha = bypassVeilAlpha;
    // Starting from the current alpha lets a fade-in that interrupts a fade-out continue from
    // where the veil is, without a jump.
    veil.startAlpha = veil.getAlpha();
    veil.elapsedSeconds = 0.0f;
    veil.fadingOut = false;
    veil.setVisible (true);
    // Raised without taking keyboard focus.
    veil.toFront (false);
    veil.startTimer (overlayTickMs);
}

void ZorvathAudioProcessorEditor::releaseBypassOverlay()
{
    auto& veil = bypassOverlay;
    veil.fadeOutMs = bypassFadeMs;
    veil.startAlpha = veil.getAlpha();
    // A veil that is hidden or practically transparent is hidden at once instead of running a fade
    // with nothing to show.
    if (!veil.isVisible() || veil.getAlpha() <= 0.001f)
    {
        veil.stopTimer();
        veil.setAlpha (0.0f);
        veil.setVisible (false);
        return;
    }
    veil.holdAtPeak = true;
    veil.elapsedSeconds = 0.0f;
    // The fade-out starts from the alpha captured above and lasts bypassFadeMs.
    veil.fadingOut = true;
    veil.startTimer (overlayTickMs);
}

//==============================================================================
// Change broadcast and call-out boxes

void ZorvathAudioProcessorEditor::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the processor's broadcasts are handled here.
    if (beingDestroyed.load() || source != &processor)
        return;

    // A broadcast can follow changes that no parameter notification reports, so all three groups
    // of looks are re-read.
    updateClipModeButton();
    updateTrafoAndPolarityButtons();
    updateResoOrderAndV3Buttons();

    // The host may restore a state on any thread; the restore only counts and raises the notice,
    // and the window reads everything again here, on the message thread.
    if (const auto restored = processor.restoredStateCount.load(); restored != seenRestoredStateCount)
    {
        // Comparing a counter, not a flag, folds any number of restores between two broadcasts
        // into one follow.
        seenRestoredStateCount = restored;
        followRestoredState();
    }

    // JUCE calls a parameter's listeners newest first, so parameterChanged above can run before
    // the processor has marked the slot modified. The processor's change message follows every
    // change of that mark, so the mirror catches up here.
    const auto slot = (size_t)activeSlot();
    const auto modified = processor.slots[slot].dirty.load();
    if (slotSynced[slot].load() && slotDirty[slot].exchange (modified) != modified)
        updatePresetDisplay();

    // Repaints the whole editor, since any part of the processor state may have changed.
    repaint();
}

void ZorvathAudioProcessorEditor::componentVisibilityChanged (juce::Component& component)
{
    if (beingDestroyed.load())
        return;

    if (&component == &settingsPanel)
    {
        // Keeps the +/- sign true however the panel was opened or closed.
        showSettingsPanelStateOnButton();
        return;
    }

    if (dynamic_cast<juce::CallOutBox*> (&component) == nullptr)
        return;

    // The SafePointer turns the delayed call into a no-op if the editor is deleted before it runs.
    juce::Component::SafePointer<ZorvathAudioProcessorEditor> editor (this);
    Tovrin::ui::callAfterDelay (menuHoverCheckDelayMs,
                                [editor]
                                {
                                    if (editor == nullptr)
                                        return;
                                    editor->clearMenuHoverLocks();
                                    auto* box = dynamic_cast<juce::CallOutBox*> (
                                        editor->stateMenuCallout.getComponent());
                                    // A state menu box that is no longer showing is forgotten, so
                                    // later dismiss and restack calls skip it.
                                    if (box != nullptr && !box->isShowing())
                                        editor->stateMenuCallout = nullptr;
                                });
}

void ZorvathAudioProcessorEditor::componentBeingDeleted (juce::Component& component)
{
    if (beingDestroyed.load())
        return;

    // Clears the pointers to a call-out box being deleted, so the editor never reaches a deleted
    // box through them.
    if (presetCallout.getComponent() == &component)
        presetCallout = nullptr;
    if (stateMenuCallout.getComponent() == &component)
        stateMenuCallout = nullptr;
    clearMenuHoverLocks();
}

void ZorvathAudioProcessorEditor::clearMenuHoverLocks()
{
    // While the preset browser is showing, the three preset bar buttons keep their hover lock.
    if (auto* box = dynamic_cast<juce::CallOutBox*> (presetCallout.getComponent());
        box != nullptr && box->isShowing())
        return;

    for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton})
        button->getProperties().set ("menuHoverLock", false);
    startHoverOutForUnhovered();
}

void ZorvathAudioProcessorEditor::startHoverOutForUnhovered()
{
    const auto mouse = getMouseXYRelative();
    for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton})
    {
        // The button under the mouse keeps its hover; the others fade from their current level to
        // zero.
        if (button->getBounds().contains (mouse))
            continue;
        button->hoverFrom = button->hoverLevel;
        button->hoverTo = 0.0f;
        button->hoverStartMs = juce::Time::getMillisecondCounter();
        button->startTimer (overlayTickMs);
    }
}

//==============================================================================
// Button looks

void ZorvathAudioProcessorEditor::applyButtonColours (BarButton& button, const ButtonColours& colours)
{
    // Sets fill and text, switches the button to custom colours, and stores the hover colour as an
    // ARGB int property under "hoverARGB".
    button.customFill = colours.fill;
    button.customText = colours.text;
    button.useCustomColours = true;
    button.repaint();
    button.getProperties().set ("hoverARGB", (int)colours.hover.getARGB());
    button.repaint();
}

void ZorvathAudioProcessorEditor::updateClipModeButton()
{
    const auto* parameter = findParameter (ParameterIds::clipMode);
    // A missing clipMode parameter falls back to index 0, shown as "OFF" in off colours.
    const auto index =
        parameter != nullptr ? currentChoiceIndex (*findParameter (ParameterIds::clipMode)) : 0;

    clipModeButton.getProperties().set ("modeIndex", index);
    setTextIfDifferent (clipModeButton, limiterModeTexts[index]);
    // Index 2 selects "AGGRO" with the inverted aggro colours.
    applyButtonColours (clipModeButton, index == 0   ? offColours()
                                        : index == 1 ? onColours()
                                                     : aggroColours());
}

void ZorvathAudioProcessorEditor::updateTrafoAndPolarityButtons()
{
    const auto isOn = [this] (const char* id)
    {
        // Reads the raw atomic value. A missing parameter counts as off.
        const auto* value = processor.valueTreeState.getRawParameterValue (id);
        return value != nullptr && value->load() > 0.5f;
    };
    const auto trafo = isOn (ParameterIds::trafoOn);
    const auto inverted = isOn (ParameterIds::wetPolarity);

    applyButtonColours (trafoButton, trafo ? onColours() : offColours());
    setTextIfDifferent (polarityButton, inverted ? "PH 180" : "PH 0");
    applyButtonColours (polarityButton, inverted ? onColours() : offColours());
}

void ZorvathAudioProcessorEditor::updateResoOrderAndV3Buttons()
{
    const auto resoAfter = processor.bassResoPostDrive.load();
    setTextIfDifferent (resoOrderButton, resoAfter ? "RESO AFTER" : "RESO BEFORE");
    applyButtonColours (resoOrderButton, resoAfter ? onColours() : offColours());

    const auto v3 = processor.v3Enabled.load();
    setTextIfDifferent (v3Button, v3 ? "V3 ON" : "V3 OFF");
    applyButtonColours (v3Button, v3 ? onColours() : offColours());
}

void ZorvathAudioProcessorEditor::updateShortcutsButton()
{
    // Only bit 0 of uiShortcutsEnabled decides the state.
    const auto on = (processor.uiShortcutsEnabled.load() & 1) != 0;
    // Updated without notification, so this refresh does not fire the button's click handling.
    shortcutsButton.setToggleState (on, juce::dontSendNotification);
    shortcutsButton.customFill = on ? Palette::accentPink : offFill;
    shortcutsButton.customText = juce::Colours::white;
    shortcutsButton.useCustomColours = true;
    shortcutsButton.repaint();
    const auto hover =
        on ? Palette::accentPink.interpolatedWith (juce::Colours::white, 0.18f) : Palette::accentPink;
    shortcutsButton.getProperties().set ("hoverARGB", (int)hover.getARGB());
    shortcutsButton.repaint();
    // Turning shortcuts off also gives away any keyboard focus the editor holds.
    applyKeyboardFocusRule();
}

void ZorvathAudioProcessorEditor::stepChoiceParameter (juce::AudioProcessorValueTreeState& state,
                                                       const juce::String& parameterId)
{
    auto* parameter = state.getParameter (parameterId);
    if (parameter == nullptr)
        return;

    // Advances 0 to 1, 1 to 2, and 2 back to 0.
    const auto next = (currentChoiceIndex (*parameter) + 1) % 3;
    // Converts the index through the parameter's range and clamps it to 0..1. For a range of 0..2,
    // index 1 gives 0.5 and index 2 gives 1.0.
    const auto value =
        juce::jlimit (0.0f, 1.0f, parameter->getNormalisableRange().convertTo0to1 ((float)next));
    // One gesture per step, so the host records a single change.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
}

//==============================================================================
// Flashes: one overlay serves every button, re-parented on demand.

void ZorvathAudioProcessorEditor::flashOverlayOnButton (juce::Button& button, float peakAlpha)
{
    buttonFlash.fillColour = juce::Colours::white;
    buttonFlash.repaint();

    if (auto* bar = dynamic_cast<BarButton*> (&button))
    {
        // Copies the button's corner radius and rounded corners so the flash has the same outline.
        buttonFlash.cornerSize = bar->cornerSize;
        buttonFlash.roundTopLeft = bar->roundTopLeft;
        buttonFlash.roundTopRight = bar->roundTopRight;
        buttonFlash.roundBottomLeft = bar->roundBottomLeft;
        buttonFlash.roundBottomRight = bar->roundBottomRight;
    }
    else
    {
        // Any other button gets a 12-pixel radius on all four corners.
        buttonFlash.cornerSize = 12.0f;
        buttonFlash.roundTopLeft = buttonFlash.roundTopRight = true;
        buttonFlash.roundBottomLeft = buttonFlash.roundBottomRight = true;
    }
    buttonFlash.repaint();

    // The overlay must share the button's parent so the button's bounds, given in parent
    // coordinates, line up. It is moved only when the parent changes.
    auto* parent = button.getParentComponent() != nullptr ? button.getParentComponent() : this;
    if (buttonFlash.getParentComponent() != parent)
    {
        if (auto* oldParent = buttonFlash.getParentComponent())
            oldParent->removeChildComponent (&buttonFlash);
        buttonFlash.setVisible (true);
        parent->addChildComponent (buttonFlash);
    }

    buttonFlash.setBounds (button.getBounds());
    buttonFlash.toFront (false);

    // Fades from 0 to peak in 60 ms, then down over 260 ms, with one repeat unless the caller
    // changes it.
    buttonFlash.holdAtPeak = false;
    buttonFlash.fadeInMs = 60;
    buttonFlash.fadeOutMs = 260;
    buttonFlash.peakAlpha = juce::jlimit (0.0f, 1.0f, peakAlpha);
    buttonFlash.startAlpha = 0.0f;
    buttonFlash.elapsedSeconds = 0.0f;
    buttonFlash.fadingOut = false;
    buttonFlash.repeatsLeft = 1;
    buttonFlash.setAlpha (0.0f);
    buttonFlash.setVisible (true);
    buttonFlash.toFront (false);
    buttonFlash.startTimer (overlayTickMs);

    // The flash is raised above everything else, so the topmost modal host is raised again above
    // it.
    if (modalHostCount > 0 && topModalHost != nullptr)
        topModalHost->toFront (true);
}

void ZorvathAudioProcessorEditor::flashSlotButton (int slot)
{
    // Any slot number above 1 flashes the active slot instead.
    const auto target = slot > 1 ? activeSlot() : slot;
    flashOverlayOnButton (target == 1 ? slotBButton : slotAButton, slotFlashAlpha);
    // Replaces the single repeat that flashOverlayOnButton set.
    buttonFlash.repeatsLeft = 2;
}

//==============================================================================
// Slot mirror

void ZorvathAudioProcessorEditor::ensureSlotSynced (int slot)
{
    // Any positive slot maps to 1, anything else to 0.
    const auto s = (size_t)(slot > 0 ? 1 : 0);
    if (slotSynced[s].load())
    {
        updatePresetDisplay();
        return;
    }

    // A blank key is replaced with the preset list's default, or with StateSlot::defaultPresetKey
    // when the list offers none. The list is rescanned first if it is stale.
    if (slotPresetKey[s].trim().isEmpty())
    {
        if (!presetListValid)
            rescanPresetList();
        auto key = getDefaultPresetKey (presetList);
        if (key.trim().isEmpty())
            key = StateSlot::defaultPresetKey;
        slotPresetKey[s] = key;

        // stateLock is taken before slotKeyLock, the same order syncSlotFromProcessor uses.
        const juce::ScopedLock state (processor.stateLock);
        const juce::ScopedLock keys (processor.slotKeyLock);
        processor.slots[s].presetKey = key;
    }

    {
        const juce::ScopedLock state (processor.stateLock);
        // A slot without a baseline gets a snapshot first, so the mirror copied below has
        // something to compare against.
        if (!processor.slots[s].hasBaseline.load())
            processor.snapshotStateSlot ((int)s);
    }

    const auto& source = processor.slots[s];
    for (size_t i = 0; i < ParameterIds::numTracked; ++i)
        slotBaseline[s][i] = source.baseline[i].load();
    slotDirty[s] = source.dirty.load();
    // Synced only if the processor now has a baseline, so parameterChanged keeps skipping this
    // slot if the snapshot failed.
    slotSynced[s] = source.hasBaseline.load();

    updatePresetDisplay();
}

void ZorvathAudioProcessorEditor::syncSlotFromProcessor (int slot)
{
    const auto s = (size_t)(slot > 0 ? 1 : 0);
    juce::String key;
    {
        const juce::ScopedLock state (processor.stateLock);
        const juce::ScopedLock keys (processor.slotKeyLock);
        key = processor.slots[s].presetKey;
    }
    key = key.trim();
    // A key that is blank after trimming falls back to StateSlot::defaultPresetKey.
    slotPresetKey[s] = key.isNotEmpty() ? key : juce::String (StateSlot::defaultPresetKey);

    const auto& source = processor.slots[s];
    for (size_t i = 0; i < ParameterIds::numTracked; ++i)
        slotBaseline[s][i] = source.baseline[i].load();
    slotDirty[s] = source.dirty.load();
    slotSynced[s] = source.hasBaseline.load();

    // Only the active slot is shown in the preset display.
    if ((int)s == activeSlot())
        updatePresetDisplay();

    restackOverlays();
    repaint();
}

// A restored state replaces both slots, their keys and marks, and may change the active slot and
// the shortcut switch, none of which the parameter notifications tell.
void ZorvathAudioProcessorEditor::followRestoredState()
{
    // Resyncs both slots before refreshing looks, because the restore may also have changed which
    // slot is active.
    syncSlotFromProcessor (0);
    syncSlotFromProcessor (1);
    setSlotButtonLooks (activeSlot());
    updatePresetDisplay();
    updateShortcutsButton();
}

//==============================================================================
// Destruction

ZorvathAudioProcessorEditor::~ZorvathAudioProcessorEditor()
{
    // Stops the shortcut subscription and the poller's requests before anything else is torn down.
    shortcutSubscription.unregister();
    rtAsync.stopAndClear();

    // Modal hosts are owned here: each one drops its look-and-feel, is removed as a child and is
    // deleted.
    for (auto& host : modalHosts)
    {
        if (auto* component = host.getComponent())
        {
            component->setLookAndFeel (nullptr);
            removeChildComponent (component);
            delete component;
        }
    }
    modalHosts.clear();
    modalHostCount = 0;
    topModalHost = nullptr;

    // From here on, every handler that checks beingDestroyed returns at once.
    // dismissStateContextMenu, called below, closes its box without a fade.
    beingDestroyed = true;

    cancelOwnAnimations();
    // Drops an update request that is still queued, so handleAsyncUpdate does not run for it.
    cancelPendingUpdate();

    // Callbacks are cleared before the listeners and attachments go, so a late event reaches no
    // half-destroyed editor.
    infoPanelHitbox.onClick = nullptr;
    for (auto* knob :
         {&tuningDriveKnob, &tuningMixKnob, &tuningLimitKnob, &tuningHpKnob, &tuningLpKnob, &tuningBiasKnob})
        knob->onValueChange = nullptr;
    slotAButton.onRightClick = nullptr;
    slotBButton.onRightClick = nullptr;
    settingsButton.onClick = nullptr;

    for (auto* button :
         {&presetDisplayButton, &previousPresetButton, &nextPresetButton, &slotAButton, &slotBButton,
          &settingsButton, &bypassButton, &clipModeButton, &trafoButton, &polarityButton, &manualButton,
          &websiteButton, &shortcutsButton, &resoOrderButton, &v3Button})
        button->removeListener (this);

    // Attachments are reset while their controls and the parameters still exist.
    for (auto& attachment : sliderAttachments)
        attachment.reset();
    bypassAttachment.reset();
    trafoAttachment.reset();
    polarityAttachment.reset();

    for (auto* knob :
         {&lowResoKnob, &lowMixKnob, &lowGritKnob, &outputKnob, &inputKnob, &lowFrequencyKnob, &headroomKnob,
          &highWidthKnob, &highFrequencyKnob, &highMixKnob, &tuningDriveKnob, &tuningMixKnob,
          &tuningLimitKnob, &tuningHpKnob, &tuningLpKnob, &tuningBiasKnob, &globalMixKnob})
        knob->dismissInlineEditor();

    settingsPanel.removeComponentListener (this);
    // Removes the processor and parameter listeners, so parameterChanged and
    // changeListenerCallback stop being called on this editor.
    processor.removeChangeListener (this);
    for (const auto& id : trackedIds)
        processor.valueTreeState.removeParameterListener (id, this);
    processor.valueTreeState.removeParameterListener (ParameterIds::bypassOn, this);

    if (keyListener != nullptr)
    {
        // The key listener is removed before it is freed.
        removeKeyListener (keyListener.get());
        keyListener.reset();
    }

    if (auto* box = presetCallout.getComponent())
    {
        box->removeComponentListener (this);
        // The box drops the look-and-feel before calloutLookAndFeel is reset below.
        box->setLookAndFeel (nullptr);
        dismissPresetCallout();
    }
    dismissStateContextMenu();

    // Look-and-feel objects are reset only after every component that used them has let go.
    calloutLookAndFeel.reset();
    infoPanelHitbox.setLookAndFeel (nullptr);
    hitboxLookAndFeel.reset();
    setLookAndFeel (nullptr);
}

// One desktop animator serves every editor in the host process: cancelling all of its
// animations would freeze another open instance's call-out mid-fade. Only this editor's own
// components are stopped.
void ZorvathAudioProcessorEditor::cancelOwnAnimations()
{
    // The editor's own panel animator is stopped entirely, without moving components to their
    // final positions.
    panelAnimator.cancelAllAnimations (false);

    auto& desktopAnimator = juce::Desktop::getInstance().getAnimator();
    for (auto* box : {presetCallout.getComponent(), stateMenuCallout.getComponent()})
        if (box != nullptr)
            desktopAnimator.cancelAnimation (box, false);

    // Walks the whole child tree recursively and cancels only animations on this editor's own
    // components.
    std::function<void (juce::Component&)> cancelBelow = [&] (juce::Component& parent)
    {
        for (auto* child : parent.getChildren())
        {
            if (desktopAnimator.isAnimating (child))
                desktopAnimator.cancelAnimation (child, false);
            cancelBelow (*child);
        }
    };
    cancelBelow (*this);
}
