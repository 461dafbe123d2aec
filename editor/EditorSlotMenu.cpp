// The A/B slot menu: a right or Control click on "A" or "B" opens four rows for that slot in a
// call-out box over the preset bar.
#include "editor/StateClipboard.h"
#include "editor/ZixStateMenu.h"
#include "editor/ZorvathAudioProcessorEditor.h"
#include "ui/dialogs/ModalCallOutBox.h"

namespace
{
// The anchor area is raised by this many pixels before the box is placed; the two alphas set the
// strength of the slot button's flash after a paste and after a reset.
constexpr int menuLiftPixels = 12;
constexpr int menuFadeInMs = 250;
constexpr float pasteFlashAlpha = 0.35f;
constexpr float resetFlashAlpha = 0.3f;
} // namespace

void ZorvathAudioProcessorEditor::showStateMenuForSlotA (const juce::MouseEvent&)
{
    // Slot 0 is A and slot 1 is B, each anchored on its own button.
    showStateContextMenuForSlot (0, slotAButton);
}

void ZorvathAudioProcessorEditor::showStateMenuForSlotB (const juce::MouseEvent&)
{
    showStateContextMenuForSlot (1, slotBButton);
}

void ZorvathAudioProcessorEditor::showStateContextMenuForSlot (int slot, BarButton& anchor)
{
    // No menu is opened while the editor is being torn down.
    if (beingDestroyed.load())
        return;

    // A box that is not showing (a window the host has hidden) is closed too: one menu at most.
    if (dynamic_cast<juce::CallOutBox*> (stateMenuCallout.getComponent()) != nullptr)
        dismissStateContextMenu();
    // The preset call-out goes too, so only one overlay is open at a time.
    if (presetCallout != nullptr)
        dismissPresetCallout();

    // Decided once, as the menu opens.
    const auto canPaste = StateClipboard::getInstance().holdsValidBlockFor (processor);

    auto menu = std::make_unique<ZixStateMenu> (slot);
    juce::Component::SafePointer<ZorvathAudioProcessorEditor> editor (this);
    // The SafePointer turns a dismissal that arrives after the editor is deleted into nothing.
    menu->onDismiss = [editor]
    {
        if (editor != nullptr)
            editor->dismissStateContextMenu();
    };

    // Each row acts on the editor only while it still exists.
    const auto rowAction = [editor, slot] (void (ZorvathAudioProcessorEditor::*action) (int))
    {
        // Each row's action keeps its own copy of the pointer, slot and member function.
        return [editor, slot, action]
        {
            if (editor != nullptr && !editor->beingDestroyed.load())
                (editor.getComponent()->*action) (slot);
        };
    };
    menu->setupButton (menu->copyToOtherRow, rowAction (&ZorvathAudioProcessorEditor::copySlotToOther), true,
                       true, false, false);
    menu->setupButton (menu->copyStateRow, rowAction (&ZorvathAudioProcessorEditor::copyStateToClipboard),
                       false, false, false, false);
    menu->setupButton (menu->pasteStateRow, rowAction (&ZorvathAudioProcessorEditor::pasteStateIntoSlot),
                       false, false, false, false);
    menu->setupButton (menu->resetRow, rowAction (&ZorvathAudioProcessorEditor::resetSlotToDefault), false,
                       false, true, true);
    // The clipboard is not checked again, so a block copied while the menu is open does not enable
    // this row.
    menu->pasteStateRow.setEnabled (canPaste);
    menu->setSize (ZixStateMenu::menuWidth, ZixStateMenu::menuHeight);

    // In editor coordinates: a button whose top is at y = 40 gives an area whose top is at y = 28.
    const auto area = getLocalArea (&anchor, anchor.getLocalBounds()).translated (0, -menuLiftPixels);
    auto& box = ZixDialog::ModalCallOutBox::launch (std::move (menu), area, this,
                                                    [this, area] (juce::CallOutBox& b)
                                                    {
                                                        // Placed once look and arrow are set, so
                                                        // the box is the content's size under them.
                                                        if (calloutLookAndFeel != nullptr)
                                                            b.setLookAndFeel (calloutLookAndFeel.get());
                                                        // No arrow is drawn, and the box is positioned
                                                        // against the editor's bounds.
                                                        b.setArrowSize (0.0f);
                                                        b.updatePosition (area, getLocalBounds());
                                                        b.resized();
                                                    });
    // The editor hears when the box moves, resizes or goes away.
    box.addComponentListener (this);

    auto& animator = juce::Desktop::getInstance().getAnimator();
    // The box starts invisible and fades to full opacity over menuFadeInMs without moving, because
    // the target bounds are its current ones.
    box.setAlpha (0.0f);
    box.setVisible (true);
    animator.animateComponent (&box, box.getBounds(), 1.0f, menuFadeInMs, false, 1.0, 1.0);

    // Kept so that a later dismissal or restack can find the box.
    stateMenuCallout = &box;
    restackOverlays();
}

void ZorvathAudioProcessorEditor::copySlotToOther (int slot)
{
    // Any slot above 0 counts as B: slot 1 gives from = 1 and to = 0, so the menu's own slot is
    // copied into the other one.
    const auto from = slot > 0 ? 1 : 0;
    const auto to = 1 - from;
    // On failure nothing is synced or flashed.
    if (!processor.copyStateSlot (from, to))
        return;
    syncSlotFromProcessor (to);
    flashSlotButton (to);
}

void ZorvathAudioProcessorEditor::copyStateToClipboard (int slot)
{
    // Only the source slot flashes, and only when the copy succeeded.
    if (StateClipboard::getInstance().copyFromSlot (processor, slot))
        flashSlotButton (slot);
}

void ZorvathAudioProcessorEditor::pasteStateIntoSlot (int slot)
{
    // A failed paste leaves the slot and its button as they were.
    if (!StateClipboard::getInstance().pasteIntoSlot (processor, slot))
        return;
    syncSlotFromProcessor (slot);
    flashOverlayOnButton (slot > 0 ? slotBButton : slotAButton, pasteFlashAlpha);
}

void ZorvathAudioProcessorEditor::resetSlotToDefault (int slot)
{
    bool stored = false;
    {
        // The lock is held while the block is built and stored; syncing and flashing happen after
        // it is released.
        const juce::ScopedLock state (processor.stateLock);
        // The stored state is a copy of the current one with every value put back to its default.
        auto tree = processor.valueTreeState.copyState();
        ZorvathAudioProcessor::writeDefaultValuesIntoTree (tree, processor.valueTreeState);
        ZorvathAudioProcessor::stripBypassAndActiveFlag (tree);

        juce::MemoryBlock block;
        if (auto xml = tree.createXml())
            juce::AudioProcessor::copyXmlToBinary (*xml, block);
        // With no XML or an empty block, nothing is stored, and returning releases the lock.
        if (block.isEmpty())
            return;

        // One entry per tracked parameter; a missing parameter leaves its entry at 0, and each
        // default is clamped to 0..1.
        std::vector<float> defaults (ParameterIds::numTracked, 0.0f);
        for (size_t i = 0; i < defaults.size(); ++i)
            if (const auto* parameter = processor.trackedParameters[i])
                defaults[i] = juce::jlimit (0.0f, 1.0f, parameter->getDefaultValue());

        stored = processor.storeStateSlotBlock (slot, block);
        // The slot's info is set only once the block has been stored.
        if (stored)
            processor.setSlotInfo (slot, StateSlot::defaultPresetKey, false, true, defaults);
    }

    if (!stored)
        return;
    syncSlotFromProcessor (slot);
    flashOverlayOnButton (slot > 0 ? slotBButton : slotAButton, resetFlashAlpha);
}
