#pragma once

#include "editor/AaxAutomationEditor.h"
#include "editor/DefaultLookScope.h"
#include "editor/InfoPanelToggleHitbox.h"
#include "editor/PolledParameterAttachment.h"
#include "editor/ShortcutSubscription.h"
#include "editor/presets/PresetEntry.h"
#include "engine/MessageThreadPoller.h"
#include "engine/ParameterIds.h"
#include "engine/ZorvathAudioProcessor.h"
#include "ui/dialogs/ModalHostStack.h"
#include "ui/toolkit/BarButton.h"
#include "ui/toolkit/BroskLookAndFeel.h"
#include "ui/toolkit/EphemeralOverlay.h"
#include "ui/toolkit/InfoPanel.h"
#include "ui/toolkit/InteractiveSlider.h"
#include "ui/toolkit/JoinedUnderlay.h"
#include "ui/toolkit/LEDBar.h"
#include "ui/toolkit/MsDelayForPhaseControl.h"
#include "ui/toolkit/TransparentCalloutLaf_Global.h"
#include "ui/toolkit/ValueLabelFader.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

class InfoKeyListener;
class PresetStore;

// The plug-in window: fixed art at 896 x 528 with image knobs, two faders, the preset bar, the
// LED meter and three fold-out panels (settings, info, developer). The scalable wrapper owns it
// and scales it as a whole, so it always lays out in its own 896 x 528 coordinates. Everything is
// built and wired in the constructor; resized only places components and paint only draws the
// background.
class ZorvathAudioProcessorEditor : public zixAaxAutomation::Editor,
                                    public juce::Button::Listener,
                                    public juce::ChangeListener,
                                    public juce::ComponentListener,
                                    public juce::AudioProcessorValueTreeState::Listener,
                                    public juce::AsyncUpdater,
                                    public ZixDialog::ModalHostStack
{
public:
    static constexpr int naturalWidth = 896;
    static constexpr int naturalHeight = 528;
    static constexpr int pollerPeriodMs = 16;
    static constexpr int slotSwitchGuardMs = 60;
    static constexpr const char* versionText = "1.5.4";
    static constexpr const char* manualPageUrl = "https://tovrin.audio/zorvath/manual";
    static constexpr const char* productPageUrl = "https://tovrin.audio/zorvath";

    explicit ZorvathAudioProcessorEditor (ZorvathAudioProcessor& processorToEdit);
    ~ZorvathAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;
    void buttonClicked (juce::Button* button) override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void handleAsyncUpdate() override;
    void componentVisibilityChanged (juce::Component& component) override;
    void componentBeingDeleted (juce::Component& component) override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    // The colours a toggle-like accent button shows: fill, text and hover blend.
    struct ButtonColours
    {
        juce::Colour fill, text, hover;
    };

    // Looks of the buttons that mirror processor state.
    void updateClipModeButton();
    void updateTrafoAndPolarityButtons();
    void updateResoOrderAndV3Buttons();
    void updateShortcutsButton();
    void applyButtonColours (BarButton& button, const ButtonColours& colours);

    // Steps a three-way choice parameter OFF, SAFE, AGGRO, OFF, ... as one host gesture.
    void stepChoiceParameter (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    void flashOverlayOnButton (juce::Button& button, float peakAlpha);
    void flashSlotButton (int slot);

    // The editor's mirror of the processor's slot keys, flags and baselines.
    void ensureSlotSynced (int slot);
    void syncSlotFromProcessor (int slot);
    // After the host restored a state: the whole mirror, the slot buttons and the bar again.
    void followRestoredState();

    void clearMenuHoverLocks();
    void startHoverOutForUnhovered();

    // Panels, overlays and the modal stack.
    void onSettingsButtonClicked();
    void showSettingsPanelStateOnButton();
    void toggleDeveloperPanel();
    void toggleInfoPanel();
    void onInfoHitboxClicked();
    void onClickAwayOverlayClicked();
    void restackOverlays();
    void pushModalHost (juce::Component* host) override;
    void popModalHost (juce::Component* host) override;
    void syncBypassOverlay();
    void dismissStateContextMenu();

    // Preset browser.
    void rescanPresetList();
    void updatePresetDisplay();
    void togglePresetCallout();
    void stepPreset (int direction);
    void showPresetCalloutMenu();
    void dismissPresetCallout();
    void loadPresetByName (const juce::String& key);
    bool tryLoadPreset (const juce::String& key); // loadPresetByName, telling whether it loaded
    void flashPresetDisplay();
    static constexpr juce::uint32 calloutReopenBlockMs = 220;
    static constexpr juce::uint32 presetLoadGuardMs = 80;
    // The last "<"/">" step that could not load its target, so the next one starts past it.
    struct FailedStep
    {
        int slot = -1;
        juce::String fromKey, failedKey;
    };
    FailedStep failedStep;

    // Preset save and delete flows. A deletion removes the preset the user confirmed, whatever
    // the active slot shows by then.
    void doSavePreset();
    void savePresetWithName (const juce::String& name, PresetSaveMode mode = PresetSaveMode::replaceExisting);
    void confirmAndDeleteCurrent();
    void deleteConfirmedPreset (const juce::String& key, const std::string& path);

    // A/B slot menu: opened for slot 0 (A) or 1 (B) over its button; its row actions.
    void showStateMenuForSlotA (const juce::MouseEvent& e);
    void showStateMenuForSlotB (const juce::MouseEvent& e);
    void showStateContextMenuForSlot (int slot, BarButton& anchor);
    void copySlotToOther (int slot);
    void copyStateToClipboard (int slot);
    void pasteStateIntoSlot (int slot);
    void resetSlotToDefault (int slot);

    // The value providers of the phase-delay control and the fader read-outs.
    float getPhaseDelayMs();
    void setPhaseDelayMs (float ms);
    void beginPhaseDelayGesture();
    void endPhaseDelayGesture();
    juce::String formatLowDriveText();
    juce::String formatHighDriveText();

    int activeSlot() const noexcept { return processor.isStateA.load() ? 0 : 1; }

    // Order of the 13 slider attachments.
    enum SliderAttachmentIndex
    {
        inputGainAttachment,
        bassFrequencyAttachment,
        headroomAttachment,
        bassAmplitudeAttachment,
        bassDriveAmountAttachment,
        bassDriveAttachment,
        bigAttachment,
        outputGainAttachment,
        mainDriveQAttachment,
        mainDriveFrequencyAttachment,
        mainDriveAmountAttachment,
        mainDriveSaturationAttachment,
        globalMixAttachment,
        numSliderAttachments
    };

    using SliderAttachment = PolledSliderAttachment;
    using ButtonAttachment = PolledButtonAttachment;

    // Moves every bound knob, fader and toggle whose parameter changed since it last looked.
    // Message thread: the poller runs it after changes made on other threads.
    void moveControlsToTheirParameters();

    struct StringHash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t)s.hashCode64(); }
    };

    // Members in construction order: attachments and label faders come after the controls they
    // bind, so they are destroyed first.
    juce::SharedResourcePointer<DefaultLookScope> defaultLook;
    Tovrin::rt::MessageThreadPoller rtAsync{[this] { handleAsyncUpdate(); }};
    juce::String slotPresetKey[2]{"Default", "Default"};
    std::array<std::atomic<bool>, 2> slotDirty{};
    float slotBaseline[2][ParameterIds::numTracked]{};
    std::array<std::atomic<bool>, 2> slotSynced{};
    std::vector<juce::String> trackedIds;
    std::unordered_set<juce::String, StringHash> trackedIdSet;
    std::atomic<juce::uint32> slotSwitchGuardUntilMs{0};
    ZorvathAudioProcessor& processor;
    BroskLookAndFeel knobLookAndFeel;
    juce::Image backgroundImage;
    PresetStore* presetStore = nullptr;
    std::vector<PresetEntry> presetList;
    bool presetListValid = false;
    std::map<juce::String, bool> expandedFolders;
    std::atomic<bool> presetDisplayUpdatePending{false};
    std::atomic<bool> bypassUpdatePending{false};
    std::atomic<bool> toggleLooksUpdatePending{false};
    std::atomic<bool> clipModeUpdatePending{false};
    std::atomic<bool> pendingBypassOn{false};
    std::atomic<bool> controlsUpdatePending{false};
    // The editor is made on the message thread. Asking JUCE which thread that is takes a lock,
    // which parameterChanged must not do on the audio thread.
    const juce::Thread::ThreadID messageThreadId = juce::Thread::getCurrentThreadId();
    std::vector<juce::Component::SafePointer<juce::Component>> modalHosts;
    int modalHostCount = 0;
    juce::Component::SafePointer<juce::Component> topModalHost;

    InteractiveSlider lowResoKnob, lowMixKnob, lowGritKnob, outputKnob, inputKnob, lowFrequencyKnob,
        headroomKnob, highWidthKnob, highFrequencyKnob, highMixKnob;
    juce::Slider lowDriveFader, highDriveFader;
    InteractiveSlider tuningDriveKnob, tuningMixKnob, tuningLimitKnob, tuningHpKnob, tuningLpKnob,
        tuningBiasKnob, globalMixKnob;

    juce::Component::SafePointer<juce::Component> presetCallout;
    juce::Component::SafePointer<juce::Component> stateMenuCallout;
    juce::uint32 calloutReopenBlockedUntilMs = 0;
    std::unique_ptr<InfoKeyListener> keyListener;
    std::unique_ptr<TransparentCalloutLaf_Global> calloutLookAndFeel;
    std::unique_ptr<TovrinHitboxLNF> hitboxLookAndFeel;
    std::atomic<bool> beingDestroyed{false};
    // Made on the message thread with the editor: other threads copy it, never make their own.
    const juce::Component::SafePointer<ZorvathAudioProcessorEditor> messageThreadSelf{this};

    BarButton presetDisplayButton, previousPresetButton, nextPresetButton, slotAButton, slotBButton,
        settingsButton, bypassButton;
    InfoPanel infoPanel;
    InfoPanelToggleHitbox infoPanelHitbox;
    InfoPanelClickAwayOverlay clickAwayOverlay;
    InfoPanel settingsPanel, developerPanel;
    BarButton manualButton, websiteButton, shortcutsButton;
    BarButton clipModeButton, trafoButton, polarityButton;
    MsDelayForPhaseControl phaseDelayControl;
    BarButton resoOrderButton, v3Button;

    std::array<std::unique_ptr<SliderAttachment>, numSliderAttachments> sliderAttachments;
    juce::Label lowResoCaption, lowMixCaption, lowDriveCaption, lowGritCaption, lowFrequencyCaption,
        outputCaption, highWidthCaption, highFrequencyCaption, highMixCaption, highDriveCaption, inputCaption,
        globalMixCaption, headroomCaption, tuningDriveCaption, tuningMixCaption, tuningLimitCaption,
        tuningHpCaption, tuningLpCaption, tuningBiasCaption;
    std::unique_ptr<ButtonAttachment> bypassAttachment, trafoAttachment, polarityAttachment;
    std::unique_ptr<ValueLabelFader> lowDriveLabelFader, highDriveLabelFader;
    EphemeralOverlay bypassOverlay, presetLoadFlash, buttonFlash;
    bool bypassOverlayShown = false;
    LEDBar levelMeter;
    juce::Label versionLabel;
    juce::ComponentAnimator panelAnimator;
    zixZavezuv::JoinedUnderlay presetBarUnderlay;

    // Keyboard shortcuts: the per-user switch read at open, and the subscription that keeps every
    // open editor of this product and format in step with it.
    zixUiShortcuts::Subscription shortcutSubscription;
    void readShortcutPreference();
    void subscribeToShortcutPreference();
    void onShortcutsPreferenceChanged();
    bool hasOpenDialog() const;

private:
    // Control set-up, run once by the constructor.
    void setupKnob (InteractiveSlider& knob, const juce::String& knobType, float readoutHeight);
    void setupSettingsKnob (InteractiveSlider& knob, const juce::String& knobType);
    void setupDeveloperKnob (InteractiveSlider& knob, const juce::String& knobType);
    void setupLinearFader (juce::Slider& fader, const juce::String& thumbImage);
    void setupCaptionLabel (juce::Label& label, const juce::String& text);
    void setupSettingsCaption (juce::Label& label, const juce::String& text);
    void setupDeveloperCaption (juce::Label& label, const juce::String& text);
    void setupSettingsToggle (BarButton& button, const juce::String& parameterId,
                              std::unique_ptr<ButtonAttachment>& attachment);
    void setupMainControls();
    void setupSettingsKnobs();
    void setupPanels();
    void setupPanelButtons();
    void setupPhaseDelayControl();
    void setupDeveloperKnobs();
    void setupVersionLabel();
    void setupPresetBar();
    void setupBarButtonLooks();
    void setupOverlaysAndMeter();
    void readSlotKeys();
    void showBypassOverlayAtOpen();
    void copySlotMirrorFromProcessor();
    void registerParameterListeners();
    void setupPresetBarUnderlay();

    // Event helpers.
    void raiseSlotSwitchGuard() noexcept;
    void raiseChangeNotice() noexcept;
    void selectSlot (int slot);
    void setSlotButtonLooks (int active);
    void holdBypassOverlay();
    void releaseBypassOverlay();
    void cancelOwnAnimations();
    // The processor's count of restored host states when the mirror was last read in full.
    std::uint32_t seenRestoredStateCount = 0;
    // Off the message thread: posts the call there and returns true (also when there is no
    // message thread, or the editor is closing). On it: returns false, for the caller to go on.
    bool handedToMessageThread (void (ZorvathAudioProcessorEditor::*call)());

    juce::RangedAudioParameter* findParameter (const juce::String& id) const;

    // Keyboard focus: taken for the shortcuts only, and under a plug-in format only on a click.
    bool shortcutsOn() const noexcept;
    bool takesFocusWhenShown() const noexcept;
    void keepKeyboardFocusOffControls();
    void applyKeyboardFocusRule();
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    void takeFocusWhenShowing();
    bool focusTakenOnce = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZorvathAudioProcessorEditor)
};
