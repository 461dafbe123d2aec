/*
 * Builds, wires and lays out the plug-in window. The constructor runs a fixed chain of set-up
 * helpers that create the controls, panels, preset bar, overlays and meter. It then loads the
 * processor's A/B slot keys, dirty flags and baselines into the editor's own mirror, and only
 * after that registers parameter listeners. The order is load-bearing: the restored-state count is
 * read first, the mirror is copied before each slot is synced, and controls are moved to their
 * parameters after the listeners exist, so no change falls in a gap. resized places everything in
 * the editor's own coordinates, partly from EditorLayout tables and partly at fixed offsets inside
 * each panel; paint draws only the background image.
 */
#include "editor/ZorvathAudioProcessorEditor.h"

#include "editor/EditorControlSetupDetail.h"
#include "editor/EditorLayout.h"
#include "editor/InfoKeyListener.h"
#include "editor/presets/PresetListDetail.h"
#include "ui/toolkit/EmbeddedTypefaces.h"
#include "ui/toolkit/Palette.h"
#include <BinaryData.h>

namespace
{
// Font heights in the editor's own coordinates, used by the button labels built in the
// constructor's initialiser list.
constexpr float presetBarFontHeight = 18.0f;
constexpr float presetDisplayFontHeight = 17.0f;
constexpr float settingsButtonFontHeight = 23.0f;
constexpr float panelButtonFontHeight = 15.0f;
constexpr float versionFontHeight = 16.0f;
// Fill of the three info-panel link buttons; the seam colour fills the underlay behind the joined
// preset-bar pairs.
const juce::Colour manualButtonFill{0xFF2D2D2D};
const juce::Colour presetBarSeamColour{0xFF383838};
} // namespace

// The preset display starts with a fixed label until updatePresetDisplay runs near the end of the
// body; each button gets its label and font here because they are constructor arguments.
ZorvathAudioProcessorEditor::ZorvathAudioProcessorEditor (ZorvathAudioProcessor& processorToEdit)
    : zixAaxAutomation::Editor (processorToEdit), processor (processorToEdit),
      presetStore (processorToEdit.presetStore.get()),
      presetDisplayButton ("Default", makeMontserratMediumFont (presetDisplayFontHeight)),
      previousPresetButton ("<", makeMontserratMediumFont (presetBarFontHeight)),
      nextPresetButton (">", makeMontserratMediumFont (presetBarFontHeight)),
      slotAButton ("A", makeMontserratMediumFont (presetBarFontHeight)),
      slotBButton ("B", makeMontserratMediumFont (presetBarFontHeight)),
      settingsButton ("+", makeMontserratMediumFont (settingsButtonFontHeight)),
      bypassButton ("BYP", makeMontserratMediumFont (presetBarFontHeight)),
      manualButton ("MANUAL", makeMontserratMediumFont (panelButtonFontHeight)),
      websiteButton ("WEBSITE", makeMontserratMediumFont (panelButtonFontHeight)),
      shortcutsButton ("SHORTCUTS", makeMontserratMediumFont (panelButtonFontHeight)),
      clipModeButton ("SAFE", makeMontserratMediumFont (panelButtonFontHeight)),
      trafoButton ("TRAFO", makeMontserratMediumFont (panelButtonFontHeight)),
      polarityButton ("PH 0", makeMontserratMediumFont (panelButtonFontHeight)),
      resoOrderButton ("RESO AFTER", makeMontserratMediumFont (panelButtonFontHeight)),
      v3Button ("V3", makeMontserratMediumFont (panelButtonFontHeight)), levelMeter (processorToEdit)
{
    // Read first: a restore on another thread while the editor is built is followed up later.
    seenRestoredStateCount = processor.restoredStateCount.load();
    knobLookAndFeel.loadEmbeddedImages();

    // The overlay closes the info panel on a click anywhere else; that click must not move the
    // keyboard focus away from the editor.
    clickAwayOverlay.setOpaque (false);
    clickAwayOverlay.setInterceptsMouseClicks (true, false);
    clickAwayOverlay.setMouseClickGrabsKeyboardFocus (false);

    // The preference is read before anything that depends on it; updateShortcutsButton and
    // applyKeyboardFocusRule both run later in this constructor.
    readShortcutPreference();
    subscribeToShortcutPreference();

    // Only under the AAX wrapper are these two controls tagged with their parameters; other
    // formats leave them untagged.
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_AAX)
    {
        tagAutomationParameter (clipModeButton, processor.valueTreeState, ParameterIds::clipMode);
        tagAutomationParameter (phaseDelayControl, processor.valueTreeState, ParameterIds::msDelayForPhase);
    }

    // Set on the editor itself, so children without a look of their own inherit it; the info
    // hitbox gets a separate look in setupPanels.
    setLookAndFeel (&knobLookAndFeel);
    calloutLookAndFeel = std::make_unique<TransparentCalloutLaf_Global>();

    // From here on the processor's change broadcasts reach changeListenerCallback.
    processor.addChangeListener (this);

    backgroundImage = juce::ImageCache::getFromMemory (BinaryData::QX_BG_png, BinaryData::QX_BG_pngSize);

    setupMainControls();
    setupSettingsKnobs();
    setupPanels();
    setupPanelButtons();
    setupPhaseDelayControl();

    // The link buttons are children of the info panel, so they show and hide with it, and their
    // clicks reach this editor's buttonClicked.
    for (auto* button : {&manualButton, &websiteButton, &shortcutsButton})
    {
        infoPanel.addAndMakeVisible (*button);
        button->addListener (this);
    }
    manualButton.getProperties().set ("role", "manual");
    websiteButton.getProperties().set ("role", "website");
    shortcutsButton.getProperties().set ("role", "shortcut");

    setupDeveloperKnobs();

    // The two developer toggles live in the developer panel, after the knobs that
    // setupDeveloperKnobs added to it.
    for (auto* button : {&resoOrderButton, &v3Button})
    {
        developerPanel.addAndMakeVisible (*button);
        button->addListener (this);
    }
    resoOrderButton.getProperties().set ("role", "resoOrder");
    v3Button.getProperties().set ("role", "v3");

    setupVersionLabel();
    setupPresetBar();
    // Runs after setupPresetBar and setupPanelButtons, so the style and corner flags it sets land
    // on buttons those helpers have already made visible.
    setupBarButtonLooks();

    // These two update calls give the buttons their initial looks from the current state.
    updateShortcutsButton();
    updateResoOrderAndV3Buttons();

    // The bypass toggle is bound to its parameter only after setupPresetBar has made it a clicking
    // toggle.
    attachButtonToParameter (bypassAttachment, processor.valueTreeState, ParameterIds::bypassOn,
                             bypassButton);

    setupOverlaysAndMeter();
    // Needs the preset list, which it rescans itself if it is not yet valid.
    readSlotKeys();

    // Filled in ParameterIds::trackedOrder; registerParameterListeners walks this vector in the
    // same order.
    trackedIds.clear();
    for (const auto* id : ParameterIds::trackedOrder)
        trackedIds.emplace_back (id);
    updatePresetDisplay();

    showBypassOverlayAtOpen();
    updateClipModeButton();
    updateTrafoAndPolarityButtons();

    keyListener = std::make_unique<InfoKeyListener> (*this);
    addKeyListener (keyListener.get());

    // A hashed copy of the same ids, using StringHash, so a parameter id can be checked for
    // membership without walking the vector.
    trackedIdSet.clear();
    trackedIdSet.insert (trackedIds.begin(), trackedIds.end());

    // The mirror is copied first, so ensureSlotSynced sees each slot's hasBaseline flag already in
    // slotSynced.
    copySlotMirrorFromProcessor();
    ensureSlotSynced (0);
    ensureSlotSynced (1);

    registerParameterListeners();
    // A change made on another thread before the listeners were in place has no notice coming.
    moveControlsToTheirParameters();

    // setSize calls resized at the natural size; the underlay added below then takes the full
    // local bounds as well.
    setSize (naturalWidth, naturalHeight);
    // Starts the poller built with handleAsyncUpdate as its callback, at pollerPeriodMs.
    rtAsync.start (pollerPeriodMs);

    setupPresetBarUnderlay();
    // The focus rules come last, once every child exists, so they cover every control.
    keepKeyboardFocusOffControls();
    applyKeyboardFocusRule();
}

// All three panels start hidden and non-opaque, so the background art shows around their contents
// until one is opened.
void ZorvathAudioProcessorEditor::setupPanels()
{
    for (auto* panel : {&settingsPanel, &developerPanel, &infoPanel})
    {
        addAndMakeVisible (*panel);
        panel->setOpaque (false);
        panel->setVisible (false);
    }

    // The settings button's sign follows the panel itself, whatever opens or closes it.
    settingsPanel.addComponentListener (this);

    // Added hidden; it shows only while the info panel is open.
    addChildComponent (clickAwayOverlay);
    clickAwayOverlay.onClose = [this] { onClickAwayOverlayClicked(); };

    // The hitbox is an invisible text button over the info area of the art. All four colours are
    // transparent and its own look does the drawing. It never wants focus, so a click leaves
    // keyboard focus where it was.
    addAndMakeVisible (infoPanelHitbox);
    infoPanelHitbox.setButtonText ({});
    for (auto colourId : {juce::TextButton::buttonColourId, juce::TextButton::buttonOnColourId,
                          juce::TextButton::textColourOffId, juce::TextButton::textColourOnId})
        infoPanelHitbox.setColour (colourId, juce::Colours::transparentBlack);
    infoPanelHitbox.setWantsKeyboardFocus (false);
    hitboxLookAndFeel = std::make_unique<TovrinHitboxLNF>();
    infoPanelHitbox.setLookAndFeel (hitboxLookAndFeel.get());
    infoPanelHitbox.onClick = [this] { onInfoHitboxClicked(); };
}

// Clip mode has no button attachment: its clicks go to buttonClicked. Trafo and polarity are bound
// to their parameters by setupSettingsToggle.
void ZorvathAudioProcessorEditor::setupPanelButtons()
{
    settingsPanel.addAndMakeVisible (clipModeButton);
    clipModeButton.addListener (this);
    clipModeButton.getProperties().set ("role", "clip");

    setupSettingsToggle (trafoButton, ParameterIds::trafoOn, trafoAttachment);
    trafoButton.getProperties().set ("role", "trafo");
    setupSettingsToggle (polarityButton, ParameterIds::wetPolarity, polarityAttachment);
    polarityButton.getProperties().set ("role", "wetPolarity");
}

// The delay control reads and writes through these editor callbacks instead of an attachment;
// begin and end wrap a drag as one gesture, and refreshFromSource pulls the first value through
// getDelayMs.
void ZorvathAudioProcessorEditor::setupPhaseDelayControl()
{
    settingsPanel.addAndMakeVisible (phaseDelayControl);
    phaseDelayControl.getDelayMs = [this] { return getPhaseDelayMs(); };
    phaseDelayControl.setDelayMs = [this] (float ms) { setPhaseDelayMs (ms); };
    phaseDelayControl.beginGesture = [this] { beginPhaseDelayGesture(); };
    phaseDelayControl.endGesture = [this] { endPhaseDelayGesture(); };
    phaseDelayControl.refreshFromSource();
    phaseDelayControl.repaint();
}

void ZorvathAudioProcessorEditor::setupVersionLabel()
{
    settingsPanel.addAndMakeVisible (versionLabel);
    versionLabel.setText (juce::String ("Zorvath v") + versionText, juce::dontSendNotification);
    versionLabel.setFont (makeMontserratBoldFont (versionFontHeight));
    versionLabel.setColour (juce::Label::textColourId, Palette::accentPurple);
    versionLabel.setJustificationType (juce::Justification::centred);
    // Ignores clicks, so they fall through to the settings panel under it.
    versionLabel.setInterceptsMouseClicks (false, false);
}

void ZorvathAudioProcessorEditor::setupPresetBar()
{
    // The arrows never take keyboard focus, so stepping presets by mouse leaves focus on the
    // editor.
    for (auto* button : {&previousPresetButton, &nextPresetButton})
    {
        addAndMakeVisible (*button);
        button->addListener (this);
        button->forceLightText = true;
        button->setWantsKeyboardFocus (false);
    }

    addAndMakeVisible (presetDisplayButton);
    presetDisplayButton.addListener (this);
    presetDisplayButton.textJustification = juce::Justification::centred;
    presetDisplayButton.forceLightText = true;
    // The display fires on mouse press rather than release.
    presetDisplayButton.setTriggeredOnMouseDown (true);
    presetDisplayButton.getProperties().set ("isPresetDisplay", true);

    for (auto* button : {&slotAButton, &slotBButton})
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }
    // A left click on A or B goes to buttonClicked; a right click opens that slot's state menu
    // anchored to its button.
    slotAButton.onRightClick = [this] (const juce::MouseEvent& e) { showStateMenuForSlotA (e); };
    slotBButton.onRightClick = [this] (const juce::MouseEvent& e) { showStateMenuForSlotB (e); };
    // activeSlot gives 0 while the processor's isStateA is true and 1 otherwise.
    setSlotButtonLooks (activeSlot());

    addAndMakeVisible (settingsButton);
    settingsButton.addListener (this);
    // The button toggles on each click and also runs onSettingsButtonClicked.
    settingsButton.setClickingTogglesState (true);
    settingsButton.onClick = [this] { onSettingsButtonClicked(); };

    addAndMakeVisible (bypassButton);
    bypassButton.addListener (this);
    bypassButton.setClickingTogglesState (true);
}

// Two families of look: bar style for the top bar, accent style for the panel buttons, both with
// 12-pixel corners.
void ZorvathAudioProcessorEditor::setupBarButtonLooks()
{
    for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton, &slotAButton,
                         &slotBButton, &settingsButton, &bypassButton})
    {
        button->innerOutline = false;
        button->barStyle = true;
        button->cornerSize = 12.0f;
        button->roundTopLeft = button->roundTopRight = button->roundBottomLeft = button->roundBottomRight =
            true;
    }

    // "<", the display and ">" form one bar, "A" and "B" another.
    for (auto* leftEnd : {&previousPresetButton, &slotAButton})
        leftEnd->roundTopRight = leftEnd->roundBottomRight = false;
    for (auto* rightEnd : {&nextPresetButton, &slotBButton})
        rightEnd->roundTopLeft = rightEnd->roundBottomLeft = false;
    presetDisplayButton.cornerSize = 0.0f;
    presetDisplayButton.roundTopLeft = presetDisplayButton.roundTopRight = false;
    presetDisplayButton.roundBottomLeft = presetDisplayButton.roundBottomRight = false;

    for (auto* button : {&clipModeButton, &trafoButton, &polarityButton, &manualButton, &websiteButton,
                         &shortcutsButton, &resoOrderButton, &v3Button})
    {
        button->innerOutline = false;
        button->accentStyle = true;
        button->cornerSize = 12.0f;
        button->roundTopLeft = button->roundTopRight = button->roundBottomLeft = button->roundBottomRight =
            true;
    }

    // The link buttons keep accent style but swap its colours for a dark fill, white text and a
    // pink hover.
    for (auto* button : {&manualButton, &websiteButton, &shortcutsButton})
    {
        button->useCustomColours = true;
        button->customFill = manualButtonFill;
        button->customText = juce::Colours::white;
        // The 32-bit ARGB is cast to int to be stored in the property set; the bits are unchanged.
        button->getProperties().set ("hoverARGB", (int)Palette::accentPink.getARGB());
    }
}

void ZorvathAudioProcessorEditor::setupOverlaysAndMeter()
{
    // The bypass overlay never takes clicks, so controls under it still work while the plug-in is
    // bypassed.
    addChildComponent (bypassOverlay);
    bypassOverlay.setInterceptsMouseClicks (false, false);
    bypassOverlay.fillColour = juce::Colours::black;
    bypassOverlay.cornerSize = 0.0f;

    addChildComponent (presetLoadFlash);
    presetLoadFlash.fillColour = juce::Colours::white;
    presetLoadFlash.cornerSize = 0.0f;
    presetLoadFlash.roundTopLeft = presetLoadFlash.roundTopRight = false;
    presetLoadFlash.roundBottomLeft = presetLoadFlash.roundBottomRight = false;

    addAndMakeVisible (levelMeter);
    levelMeter.setOpaque (false);
    // The meter repaints on its own 16 ms timer, apart from the editor's poller.
    levelMeter.startTimer (16);
}

// Each slot's key is read and written under the processor's state lock and then its slot-key lock,
// always in that order.
void ZorvathAudioProcessorEditor::readSlotKeys()
{
    if (!presetListValid)
        rescanPresetList();

    for (int slot = 0; slot < 2; ++slot)
    {
        const juce::ScopedLock state (processor.stateLock);
        const juce::ScopedLock keys (processor.slotKeyLock);
        slotPresetKey[slot] = processor.slots[(size_t)slot].presetKey;
    }

    // An empty key in either slot is replaced by the list's default key and written back to the
    // processor. For example, if A is empty and B holds a saved key, A becomes the default and B
    // keeps its key.
    if (slotPresetKey[0].isEmpty() || slotPresetKey[1].isEmpty())
    {
        const auto defaultKey = getDefaultPresetKey (presetList);
        for (int slot = 0; slot < 2; ++slot)
            if (slotPresetKey[slot].isEmpty())
                slotPresetKey[slot] = defaultKey;

        for (int slot = 0; slot < 2; ++slot)
        {
            const juce::ScopedLock state (processor.stateLock);
            const juce::ScopedLock keys (processor.slotKeyLock);
            processor.slots[(size_t)slot].presetKey = slotPresetKey[slot];
        }
    }

    // The dirty flags are atomics, so they are read without the locks.
    for (int slot = 0; slot < 2; ++slot)
        slotDirty[(size_t)slot] = processor.slots[(size_t)slot].dirty.load();
}

void ZorvathAudioProcessorEditor::showBypassOverlayAtOpen()
{
    // A missing bypass parameter counts as not bypassed; the overlay shows at 0.8 alpha only while
    // the value is above 0.5.
    const auto* bypass = processor.valueTreeState.getRawParameterValue (ParameterIds::bypassOn);
    bypassOverlayShown = bypass != nullptr && bypass->load() > 0.5f;
    bypassOverlay.setAlpha (bypassOverlayShown ? 0.8f : 0.0f);
    bypassOverlay.setVisible (bypassOverlayShown);
}

// Copies, for both slots, whether a baseline exists, all numTracked baseline values and the dirty
// flag, each through an atomic load.
void ZorvathAudioProcessorEditor::copySlotMirrorFromProcessor()
{
    for (size_t slot = 0; slot < 2; ++slot)
    {
        const auto& source = processor.slots[slot];
        slotSynced[slot] = source.hasBaseline.load();
        for (size_t i = 0; i < ParameterIds::numTracked; ++i)
            slotBaseline[slot][i] = source.baseline[i].load();
        slotDirty[slot] = source.dirty.load();
    }
}

void ZorvathAudioProcessorEditor::registerParameterListeners()
{
    // Tracked ids with no parameter in the state are skipped. Bypass is not tracked but is
    // listened to separately, for the overlay.
    for (const auto& id : trackedIds)
        if (processor.valueTreeState.getParameter (id) != nullptr)
            processor.valueTreeState.addParameterListener (id, this);
    processor.valueTreeState.addParameterListener (ParameterIds::bypassOn, this);
}

void ZorvathAudioProcessorEditor::setupPresetBarUnderlay()
{
    // Three joined pairs: "<" with the display, the display with ">", and A with B.
    presetBarUnderlay.pairs = {{{&previousPresetButton, &presetDisplayButton},
                                {&presetDisplayButton, &nextPresetButton},
                                {&slotAButton, &slotBButton}}};
    presetBarUnderlay.fillColour = presetBarSeamColour;
    presetBarUnderlay.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (presetBarUnderlay);
    // The underlay spans the whole editor and sits behind the first bar button, so it draws under
    // the bar and never takes clicks.
    presetBarUnderlay.setBounds (getLocalBounds());
    presetBarUnderlay.toBehind (&previousPresetButton);
}

void ZorvathAudioProcessorEditor::paint (juce::Graphics& g)
{
    // If the image failed to load, the window is left unpainted.
    if (!backgroundImage.isValid())
        return;

    g.drawImageTransformed (backgroundImage,
                            EditorLayout::coverTransform (backgroundImage.getWidth(),
                                                          backgroundImage.getHeight(), (float)getWidth(),
                                                          (float)getHeight()),
                            false);
}

void ZorvathAudioProcessorEditor::resized()
{
    using namespace EditorLayout;
    const auto width = getWidth();
    const auto height = getHeight();

    // Kept at full size on every resize, matching setupPresetBarUnderlay.
    presetBarUnderlay.setBounds (0, 0, width, height);
    presetBarUnderlay.repaint();

    const auto bar = presetBarPositions (width);
    previousPresetButton.setBounds (bar.previous);
    bypassButton.setBounds (bar.bypass);
    settingsButton.setBounds (bar.settings);
    slotBButton.setBounds (bar.slotB);
    slotAButton.setBounds (bar.slotA);
    nextPresetButton.setBounds (bar.next);
    presetDisplayButton.setBounds (bar.display);

    const std::pair<InteractiveSlider*, juce::Rectangle<float>> knobs[] = {
        {&lowResoKnob, art::lowResoKnob},
        {&lowGritKnob, art::lowGritKnob},
        {&lowMixKnob, art::lowMixKnob},
        {&lowFrequencyKnob, art::lowFrequencyKnob},
        {&highFrequencyKnob, art::highFrequencyKnob},
        {&highWidthKnob, art::highWidthKnob},
        {&highMixKnob, art::highMixKnob},
        {&outputKnob, art::outputKnob},
    };
    // Each knob takes its seat from the art table, rounded to whole pixels; the captions below are
    // then placed from the knobs' final bounds.
    for (const auto& [knob, seat] : knobs)
        knob->setBounds (seat.toNearestInt());
    lowDriveFader.setBounds (art::lowDriveFader.toNearestInt());
    highDriveFader.setBounds (art::highDriveFader.toNearestInt());

    const std::pair<juce::Label*, InteractiveSlider*> captions[] = {
        {&lowResoCaption, &lowResoKnob},     {&lowGritCaption, &lowGritKnob},
        {&lowMixCaption, &lowMixKnob},       {&lowFrequencyCaption, &lowFrequencyKnob},
        {&outputCaption, &outputKnob},       {&highFrequencyCaption, &highFrequencyKnob},
        {&highWidthCaption, &highWidthKnob}, {&highMixCaption, &highMixKnob},
    };
    for (const auto& [caption, knob] : captions)
        caption->setBounds (knobCaptionBounds (knob->getBounds()));
    lowDriveCaption.setBounds (faderCaptionBounds (lowDriveFader.getBounds()));
    highDriveCaption.setBounds (faderCaptionBounds (highDriveFader.getBounds()));

    infoPanelHitbox.setBounds (art::infoPanelHitbox.toNearestInt());
    infoPanel.setBounds (infoPanelBounds);
    manualButton.setBounds (56, 152, 128, 32);
    websiteButton.setBounds (56, 192, 128, 32);
    shortcutsButton.setBounds (56, 232, 128, 32);
    settingsPanel.setBounds (settingsPanelBounds);
    developerPanel.setBounds (developerPanelBounds);

    // Settings rows are 32 high at y 24, 64 and 104, with 8-pixel gaps. The third row splits the
    // 128-wide column: polarity at 56 to 116, a gap of 8, then the delay control at 124 to 184.
    clipModeButton.setBounds (56, 24, 128, 32);
    trafoButton.setBounds (56, 64, 128, 32);
    polarityButton.setBounds (56, 104, 60, 32);
    phaseDelayControl.setBounds (124, 104, 60, 32);
    resoOrderButton.setBounds (32, 24, 176, 32);
    v3Button.setBounds (32, 64, 176, 32);
    inputKnob.setBounds (16, 152, 64, 64);
    headroomKnob.setBounds (88, 152, 64, 64);
    globalMixKnob.setBounds (160, 152, 64, 64);
    inputCaption.setBounds (16, 224, 64, 16);
    headroomCaption.setBounds (72, 224, 96, 16);
    globalMixCaption.setBounds (160, 224, 64, 16);
    versionLabel.setBounds (16, 248, 208, 16);

    tuningDriveKnob.setBounds (16, 144, 64, 64);
    tuningMixKnob.setBounds (88, 144, 64, 64);
    tuningLimitKnob.setBounds (160, 144, 64, 64);
    tuningDriveCaption.setBounds (16, 216, 64, 16);
    tuningMixCaption.setBounds (88, 216, 64, 16);
    tuningLimitCaption.setBounds (160, 216, 64, 16);
    tuningHpKnob.setBounds (16, 224, 64, 64);
    tuningLpKnob.setBounds (88, 224, 64, 64);
    tuningBiasKnob.setBounds (160, 224, 64, 64);
    tuningHpCaption.setBounds (16, 296, 64, 16);
    tuningLpCaption.setBounds (88, 296, 64, 16);
    tuningBiasCaption.setBounds (160, 296, 64, 16);

    levelMeter.setBounds (art::levelMeter.toNearestInt());
    // The overlay covers everything under the top bar; jmax keeps its height at zero or above if
    // the window is shorter than the bar.
    bypassOverlay.setBounds (0, (int)art::topBarHeight, width,
                             juce::jmax (height - (int)art::topBarHeight, 0));
    clickAwayOverlay.setBounds (0, 0, width, height);

    // While any modal host is stacked, the top one is resized to fill the window and raised over
    // every sibling.
    if (modalHostCount > 0 && topModalHost != nullptr)
    {
        topModalHost->setBounds (0, 0, width, height);
        topModalHost->toFront (true);
    }
}
