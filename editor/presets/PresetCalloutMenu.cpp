/*
 * Opens and closes the editor's preset menu as a call-out box just below the preset bar.
 * showPresetCalloutMenu reads the preset folder again, builds the rows, sizes the content to the
 * rows it shows, and wires the content's callbacks back to the editor. It then locks the three
 * preset buttons in their hovered look, launches and fades in the box, and records it in
 * presetCallout. dismissPresetCallout undoes each of these steps and clears presetCallout, so the
 * next toggle opens the menu again.
 */
#include "editor/ZorvathAudioProcessorEditor.h"
#include "editor/presets/PresetListDetail.h"
#include "editor/presets/PresetMenuDetail.h"
#include "ui/dialogs/ModalCallOutBox.h"
#include "ui/dialogs/PresetCalloutContent.h"
#include "ui/toolkit/DelayedCall.h"

namespace
{
// Pixels between the bottom of the preset display and the top of the box.
constexpr int calloutGapBelowDisplay = 6;
constexpr int calloutFadeInMs = 250;

using Editor = ZorvathAudioProcessorEditor;

// The content's callbacks outlive nothing: each checks that the editor still exists.
void wireCallbacks (ZixDialog::PresetCalloutContent& content, Editor& editor)
{
    juce::Component::SafePointer<Editor> weak (&editor);
    content.onPresetChosen = [weak] (const juce::String& key)
    {
        if (weak != nullptr)
            weak->loadPresetByName (key);
    };
    content.onSavePreset = [weak]
    {
        if (weak != nullptr)
            weak->doSavePreset();
    };
    content.onDeletePreset = [weak]
    {
        if (weak != nullptr)
            weak->confirmAndDeleteCurrent();
    };
    content.onDismiss = [weak]
    {
        if (weak != nullptr)
            weak->dismissPresetCallout();
    };
}

// Union of the buttons whose bounds are not empty, so a button with empty bounds cannot stretch
// the area; e.g. buttons at x 10 w 20, x 30 w 100 and x 130 w 20 give x 10 w 140.
juce::Rectangle<int> presetBarArea (std::initializer_list<juce::Component*> buttons)
{
    juce::Rectangle<int> area;
    for (auto* button : buttons)
        if (!button->getBounds().isEmpty())
            area = area.isEmpty() ? button->getBounds() : area.getUnion (button->getBounds());
    return area;
}
} // namespace

void ZorvathAudioProcessorEditor::showPresetCalloutMenu()
{
    // The state context menu goes first, so the two menus never stand open together.
    dismissStateContextMenu();
    if (beingDestroyed.load())
        return;
    // Read on every opening, so presets saved or removed by other instances or by hand show.
    rescanPresetList();

    // A reference into slotPresetKey; it marks the current row and decides whether delete is
    // offered.
    const auto& currentKey = slotPresetKey[(size_t)activeSlot()];
    auto rows = PresetMenu::buildPresetMenuRows (presetList, currentKey);
    // Measured before the rows are moved into the content, from the rows that expandedFolders
    // leaves open.
    const auto height = ZixDialog::PresetCalloutContent::heightForRowCount (
        PresetMenu::countVisibleRows (rows, expandedFolders));

    auto content = std::make_unique<ZixDialog::PresetCalloutContent> (std::move (rows));
    auto& list = *content;
    list.expandedFoldersRef = &expandedFolders;
    wireCallbacks (list, *this);
    list.canDeleteCurrent = !isFactoryPresetKey (currentKey);

    // emplace adds only folders not yet known, so each new folder starts open and one the user
    // closed stays closed; a header without a key is known by its label.
    for (const auto& row : list.allRows)
        if (row.type == PresetMenuRow::folderHeader)
            expandedFolders.emplace (row.key.isNotEmpty() ? row.key : row.label, true);

    list.applyHeightToMatchRows();
    // Only the first current preset among the visible rows is selected, and selectCurrentOnLayout
    // is set with it.
    for (size_t i = 0; i < list.visibleRows.size(); ++i)
        if (list.visibleRows[i].type == PresetMenuRow::preset && list.visibleRows[i].isCurrent)
        {
            list.listBox.selectRow ((int)i, true, true);
            list.selectCurrentOnLayout = true;
            break;
        }
    list.setWantsKeyboardFocus (true);

    // All three buttons are locked before any animates, and each fades from its present hover
    // level to 1, so none jumps.
    for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton})
        button->getProperties().set ("menuHoverLock", true);
    for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton})
    {
        button->hoverFrom = button->hoverLevel;
        button->hoverTo = 1.0f;
        button->hoverStartMs = juce::Time::getMillisecondCounter();
        button->startTimer (pollerPeriodMs);
    }

    const auto bar = presetBarArea ({&previousPresetButton, &presetDisplayButton, &nextPresetButton});
    const auto anchorX = bar.getX();
    // The anchor spans the bar's x and width, 6 pixels below the display, one pixel high.
    const auto anchorY = presetDisplayButton.getBottom() + calloutGapBelowDisplay;
    const auto anchorWidth = bar.getWidth();
    list.setSize (anchorWidth, height);

    auto& box =
        ZixDialog::ModalCallOutBox::launch (std::move (content), {anchorX, anchorY, anchorWidth, 1}, this,
                                            [this] (juce::CallOutBox& b)
                                            {
                                                // Inside the launch callback the box gets the
                                                // callout look and feel, no arrow, and the editor as
                                                // its component listener.
                                                if (calloutLookAndFeel != nullptr)
                                                    b.setLookAndFeel (calloutLookAndFeel.get());
                                                b.setArrowSize (0.0f);
                                                b.addComponentListener (this);
                                            });
    // The box is sized to the content and placed at the anchor, and the content keeps the anchor
    // values.
    box.setSize (list.getWidth(), list.getHeight());
    box.setTopLeftPosition (anchorX, anchorY);
    list.anchorX = anchorX;
    list.anchorY = anchorY;
    list.anchorWidth = anchorWidth;

    // Placed again after 1 ms; the SafePointer keeps a box dismissed in the meantime from being
    // touched.
    juce::Component::SafePointer<juce::CallOutBox> weakBox (&box);
    Tovrin::ui::callAfterDelay (1,
                                [weakBox, anchorX, anchorY]
                                {
                                    if (weakBox != nullptr)
                                        weakBox->setTopLeftPosition (anchorX, anchorY);
                                });

    // Alpha is forced to 0 so the fade always starts from invisible.
    if (box.getAlpha() != 0.0f)
        box.setAlpha (0.0f);
    juce::Desktop::getInstance().getAnimator().fadeIn (&box, calloutFadeInMs);

    // Recorded only once fully set up; restackOverlays then orders the editor's overlays.
    presetCallout = &box;
    restackOverlays();
}

void ZorvathAudioProcessorEditor::dismissPresetCallout()
{
    // When handedToMessageThread returns true, this call does nothing more here.
    if (handedToMessageThread (&ZorvathAudioProcessorEditor::dismissPresetCallout))
        return;

    // The cast gives null when the box is already gone, so a second dismissal only resets the
    // pointer and the buttons.
    if (auto* box = dynamic_cast<juce::CallOutBox*> (presetCallout.getComponent()))
    {
        // Passing true moves the box to the fade's end state before it is dismissed.
        juce::Desktop::getInstance().getAnimator().cancelAnimation (box, true);
        box->removeComponentListener (this);
        box->setLookAndFeel (nullptr);
        box->dismiss();
        // A closing window cannot wait for the posted dismissal: the box must stop being modal
        // now, or it would swallow the host's next clicks.
        if (beingDestroyed.load())
        {
            box->exitModalState (0);
            box->setVisible (false);
        }
    }
    presetCallout = nullptr;

    for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton})
        button->getProperties().set ("menuHoverLock", false);
    // While the editor is being destroyed the buttons are only repainted; otherwise
    // startHoverOutForUnhovered runs.
    if (beingDestroyed.load())
    {
        for (auto* button : {&previousPresetButton, &presetDisplayButton, &nextPresetButton})
            button->repaint();
    }
    else
    {
        startHoverOutForUnhovered();
    }
}
