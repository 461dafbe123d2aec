#include "editor/ZorvathAudioProcessorEditor.h"

#include "ui/toolkit/DelayedCall.h"
#include "ui/toolkit/KeyboardFocus.h"

namespace
{
constexpr int panelFadeMs = 250;
constexpr int panelSwapFadeMs = 100;
constexpr int clickAwayHideDelayMs = 220;
constexpr int stateMenuDismissDelayMs = 250;
} // namespace

// Fades a panel in from transparent, unless it is already shown or fading in. A fade-out of the
// same panel still running (an image of it fading while the panel itself is hidden) would hide
// the panel again when it ends, so it is cancelled first.
static void fadeInPanel (juce::ComponentAnimator& animator, juce::Component& panel)
{
    panel.toFront (false);
    if (panel.isVisible() &&
        (animator.isAnimating (&panel) || juce::approximatelyEqual (panel.getAlpha(), 1.0f)))
        return;

    animator.cancelAnimation (&panel, false);
    panel.setAlpha (0.0f);
    panel.setVisible (true);
    animator.animateComponent (&panel, panel.getBounds(), 1.0f, panelFadeMs, false, 1.0, 1.0);
}

void ZorvathAudioProcessorEditor::onSettingsButtonClicked()
{
    if (settingsButton.getToggleState())
    {
        if (developerPanel.isVisible())
            panelAnimator.fadeOut (&developerPanel, panelSwapFadeMs);
        fadeInPanel (panelAnimator, settingsPanel);
    }
    else
    {
        panelAnimator.fadeOut (&settingsPanel, panelFadeMs);
    }
    showSettingsPanelStateOnButton();
    restackOverlays();
}

// "+" while the settings panel is closed, "-" while it is open, whatever opened or closed it: the
// editor watches the panel's visibility, so G, which swaps it for the developer panel, and any
// later path keep the button true, and the next click always does what its sign says.
void ZorvathAudioProcessorEditor::showSettingsPanelStateOnButton()
{
    const auto open = settingsPanel.isVisible();
    settingsButton.setToggleState (open, juce::dontSendNotification);
    const juce::String text (open ? "-" : "+");
    if (settingsButton.getButtonText() != text)
    {
        settingsButton.setButtonText (text);
        settingsButton.repaint();
    }
}

void ZorvathAudioProcessorEditor::toggleDeveloperPanel()
{
    dismissStateContextMenu();
    if (developerPanel.isVisible())
    {
        panelAnimator.fadeOut (&developerPanel, panelFadeMs);
    }
    else
    {
        if (settingsPanel.isVisible())
            panelAnimator.fadeOut (&settingsPanel, panelSwapFadeMs);
        fadeInPanel (panelAnimator, developerPanel);
    }
    restackOverlays();
}

void ZorvathAudioProcessorEditor::toggleInfoPanel()
{
    dismissStateContextMenu();
    if (infoPanel.isVisible())
    {
        panelAnimator.fadeOut (&infoPanel, panelFadeMs);
        juce::Component::SafePointer<ZorvathAudioProcessorEditor> editor (this);
        Tovrin::ui::callAfterDelay (clickAwayHideDelayMs,
                                    [editor]
                                    {
                                        if (editor != nullptr && !editor->infoPanel.isVisible())
                                            editor->clickAwayOverlay.setVisible (false);
                                    });
    }
    else
    {
        clickAwayOverlay.setVisible (true);
        fadeInPanel (panelAnimator, infoPanel);
    }
    restackOverlays();
}

void ZorvathAudioProcessorEditor::onInfoHitboxClicked()
{
    toggleInfoPanel();
}

void ZorvathAudioProcessorEditor::onClickAwayOverlayClicked()
{
    if (!beingDestroyed.load() && modalHostCount < 1 && infoPanel.isVisible())
        toggleInfoPanel();
}

void ZorvathAudioProcessorEditor::restackOverlays()
{
    if (modalHostCount > 0)
    {
        bypassOverlay.stopTimer();
        bypassOverlay.setAlpha (0.0f);
        bypassOverlay.setVisible (false);
    }
    if (bypassOverlay.isVisible())
        bypassOverlay.toFront (false);

    infoPanelHitbox.toFront (false);

    if (settingsPanel.isVisible())
        settingsPanel.toFront (false);
    if (developerPanel.isVisible())
        developerPanel.toFront (false);

    for (auto* box : {presetCallout.getComponent(), stateMenuCallout.getComponent()})
        if (auto* callout = dynamic_cast<juce::CallOutBox*> (box); callout != nullptr && callout->isShowing())
            callout->toFront (true);

    if (clickAwayOverlay.isVisible())
        clickAwayOverlay.toFront (false);

    if (infoPanel.isVisible())
    {
        infoPanel.toFront (false);
        if (clickAwayOverlay.isVisible())
            clickAwayOverlay.toBehind (&infoPanel);
    }

    if (modalHostCount > 0 && topModalHost != nullptr)
        topModalHost->toFront (true);
}

void ZorvathAudioProcessorEditor::pushModalHost (juce::Component* host)
{
    modalHosts.erase (std::remove_if (modalHosts.begin(), modalHosts.end(),
                                      [] (const auto& entry) { return entry == nullptr; }),
                      modalHosts.end());
    modalHosts.emplace_back (host);
    topModalHost = host;
    modalHostCount = (int)modalHosts.size();

    if (topModalHost != nullptr)
    {
        topModalHost->setBounds (getLocalBounds());
        topModalHost->toFront (true);
        topModalHost->grabKeyboardFocus();
    }
    syncBypassOverlay();
}

void ZorvathAudioProcessorEditor::popModalHost (juce::Component* host)
{
    modalHosts.erase (std::remove_if (modalHosts.begin(), modalHosts.end(),
                                      [host] (const auto& entry)
                                      { return entry == nullptr || entry.getComponent() == host; }),
                      modalHosts.end());
    topModalHost = modalHosts.empty() ? nullptr : modalHosts.back().getComponent();
    modalHostCount = (int)modalHosts.size();

    if (topModalHost != nullptr)
    {
        topModalHost->setBounds (getLocalBounds());
        topModalHost->toFront (true);
        topModalHost->grabKeyboardFocus();
    }
    syncBypassOverlay();
}

void ZorvathAudioProcessorEditor::syncBypassOverlay()
{
    if (modalHostCount == 0 && bypassOverlayShown)
        holdBypassOverlay();
    restackOverlays();
}

void ZorvathAudioProcessorEditor::dismissStateContextMenu()
{
    if (handedToMessageThread (&ZorvathAudioProcessorEditor::dismissStateContextMenu))
        return;

    if (auto* box = dynamic_cast<juce::CallOutBox*> (stateMenuCallout.getComponent()))
    {
        auto& animator = juce::Desktop::getInstance().getAnimator();
        animator.cancelAnimation (box, false);
        box->removeComponentListener (this);
        box->setInterceptsMouseClicks (false, false);

        if (beingDestroyed.load())
        {
            box->setLookAndFeel (nullptr);
            box->dismiss();
            stateMenuCallout = nullptr;
            return;
        }

        animator.fadeOut (box, stateMenuDismissDelayMs);
        juce::Component::SafePointer<juce::CallOutBox> weakBox (box);
        Tovrin::ui::callAfterDelay (stateMenuDismissDelayMs,
                                    [weakBox]
                                    {
                                        if (weakBox == nullptr)
                                            return;
                                        weakBox->setLookAndFeel (nullptr);
                                        weakBox->dismiss();
                                    });
    }
    stateMenuCallout = nullptr;
}

//==============================================================================
// Keyboard focus. JUCE's VST3 and LV2 wrappers on Linux hand no unused key back to the host, so
// while the plug-in window holds the focus the host's own keys (Space for play) do nothing. The
// window therefore takes the focus only for its shortcuts, and under a plug-in format only when
// the user clicks inside it; the Standalone owns its window and takes it when shown. With
// shortcuts off only a control that needs typing (a value field, the name field) takes it.

bool ZorvathAudioProcessorEditor::shortcutsOn() const noexcept
{
    return (processor.uiShortcutsEnabled.load() & 1) != 0;
}

// A processor made outside any wrapper belongs to the program that made it, as the Standalone's
// does.
bool ZorvathAudioProcessorEditor::takesFocusWhenShown() const noexcept
{
    return processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone ||
           processor.wrapperType == juce::AudioProcessor::wrapperType_Undefined;
}

// The editor is the one holder of the focus for shortcuts: a click on any control that needs no
// typing passes the focus up to it (JUCE asks the parents of a control that does not want it).
void ZorvathAudioProcessorEditor::keepKeyboardFocusOffControls()
{
    Tovrin::ui::keepKeyboardFocusOffBelow (*this);
}

void ZorvathAudioProcessorEditor::applyKeyboardFocusRule()
{
    const auto on = shortcutsOn();
    setWantsKeyboardFocus (on);
    if (!on && hasKeyboardFocus (false))
        giveAwayKeyboardFocus();
}

void ZorvathAudioProcessorEditor::visibilityChanged()
{
    takeFocusWhenShowing();
}

void ZorvathAudioProcessorEditor::parentHierarchyChanged()
{
    takeFocusWhenShowing();
}

void ZorvathAudioProcessorEditor::takeFocusWhenShowing()
{
    if (focusTakenOnce || !takesFocusWhenShown() || !shortcutsOn() || !isShowing() || getPeer() == nullptr)
        return;

    juce::Component::SafePointer<ZorvathAudioProcessorEditor> editor (this);
    // The window may not be mapped yet; ask again once the message loop has run.
    juce::MessageManager::callAsync (
        [editor]
        {
            if (editor == nullptr || editor->beingDestroyed.load() || !editor->isShowing() ||
                !editor->shortcutsOn())
                return;
            editor->grabKeyboardFocus();
            editor->focusTakenOnce = editor->hasKeyboardFocus (true);
        });
}

bool ZorvathAudioProcessorEditor::handedToMessageThread (void (ZorvathAudioProcessorEditor::*call)())
{
    auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    if (messageManager == nullptr)
        return true;
    if (messageManager->isThisTheMessageThread())
        return false;
    if (beingDestroyed.load())
        return true;

    // JUCE's weak references are not thread-safe to make: this thread only copies the one the
    // message thread made, and the call checks it there.
    juce::MessageManager::callAsync (
        [editor = messageThreadSelf, call]
        {
            if (editor != nullptr)
                (editor.getComponent()->*call)();
        });
    return true;
}
