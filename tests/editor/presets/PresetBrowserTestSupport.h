/*
 * Gives each preset-browser test a fresh processor and editor over a presets folder holding the
 * factory set plus whatever addAwkwardFiles writes, with a folder next to the root passed to it.
 * Tests drive the real editor: showOnDesktop gives it a peer, mouseAt and clickAt send events
 * through that peer, and pump or pumpUntil run the message loop so timers and posted work happen.
 * The accessors reach the open callout box, its list content, any ConfirmContent dialogs,
 * parameters and the active slot's preset key. TearDown destroys the editor first, drains the
 * loop, and then removes the processor and the outside folder.
 */
#pragma once

#include "PresetFolderFixture.h"

#include "editor/ZorvathAudioProcessorEditor.h"
#include "state/PresetStore.h"
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/PresetCalloutContent.h"

#include <gtest/gtest.h>

#include <memory>

// A processor whose presets folder holds the factory set and every awkward file, and its editor.
struct BrowserFixture : ::testing::Test
{
    std::unique_ptr<ZorvathAudioProcessor> processor;
    std::unique_ptr<ZorvathAudioProcessorEditor> editor;
    PresetFolderBuilder presets;
    juce::File outside;

    void SetUp() override
    {
        // Tests of one program share a home folder: start from the factory set alone.
        const auto root = PresetStore::defaultPresetsRoot();
        // Every entry but Factory and dot-named entries goes; links are deleted as links, never
        // recursively, so a leftover link never takes its target's contents with it.
        for (const auto& child : root.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            if (child.getFileName() != "Factory" && !child.getFileName().startsWith ("."))
                child.isSymbolicLink() ? (void)child.deleteFile() : (void)child.deleteRecursively();

        // Cleaning happens before the processor exists, and the builder then writes into the root
        // that this processor's store reports.
        processor = std::make_unique<ZorvathAudioProcessor>();
        presets.root = processor->presetStore->getPresetsRoot();
        outside = presets.root.getParentDirectory().getChildFile ("OutsideTheRoot");
        presets.addAwkwardFiles (outside);
        editor = std::make_unique<ZorvathAudioProcessorEditor> (*processor);
    }

    void TearDown() override
    {
        // Leaving the desktop drops the peer that showOnDesktop made before the component itself
        // is destroyed.
        if (editor != nullptr && editor->isOnDesktop())
            editor->removeFromDesktop();
        editor.reset();
        // The list's one-shot re-pinning timers must have run before the program ends.
        pump (200);
        // The processor goes only after the editor built from it is gone and the loop has drained.
        processor.reset();
        outside.deleteRecursively();
    }

    // Leaves only these preset files in the presets folder (the list is read from it on opening).
    void keepOnlyPresets (std::initializer_list<const char*> relativePaths) const
    {
        // Unlike SetUp, this removes Factory as well, so afterwards only the listed files remain.
        for (const auto& child :
             presets.root.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
            child.isSymbolicLink() ? (void)child.deleteFile() : (void)child.deleteRecursively();
        for (const auto* path : relativePaths)
            presets.writePreset (path);
    }

    static void pump (int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
    }

    template <typename Condition>
    static bool pumpUntil (Condition condition, int timeoutMs = 3000)
    {
        // Deadline on the 32-bit millisecond counter; the condition is checked before each 5 ms
        // pump, so a condition that is already true returns at once without running the loop.
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
        while (!condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            pump (5);
        }
        return true;
    }

    // A real window, so that clicks and the wheel go through the peer with modal blocking.
    void showOnDesktop()
    {
        editor->setOpaque (true);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_TRUE (pumpUntil ([this] { return editor->getPeer() != nullptr && editor->isShowing(); }));
    }

    void mouseAt (juce::Point<int> position, juce::ModifierKeys mods)
    {
        // Being static, the clock keeps rising across tests as well as within one.
        static juce::int64 time = juce::Time::currentTimeMillis();
        time += 300; // far apart: no double-clicks
        editor->getPeer()->handleMouseEvent (
            juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), mods,
            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
    }

    // A move, then a press with the left button held, then a release at the same point, each as
    // its own peer event.
    void clickAt (juce::Point<int> position)
    {
        mouseAt (position, {});
        mouseAt (position, juce::ModifierKeys::leftButtonModifier);
        mouseAt (position, {});
    }

    juce::CallOutBox* callout() const
    {
        // Null when presetCallout refers to nothing or to a component that is not a CallOutBox.
        return dynamic_cast<juce::CallOutBox*> (editor->presetCallout.getComponent());
    }

    ZixDialog::PresetCalloutContent* calloutContent() const
    {
        auto* box = callout();
        // The list content is the box's first child; null if there is no box or it has no
        // children.
        return box != nullptr && box->getNumChildComponents() > 0
                   ? dynamic_cast<ZixDialog::PresetCalloutContent*> (box->getChildComponent (0))
                   : nullptr;
    }

    // The centre of a visible row in editor coordinates.
    juce::Point<int> rowCentre (int row) const
    {
        // Needs an open callout, because calloutContent() is dereferenced unchecked; the row
        // rectangle is relative to the list box and is converted into editor coordinates for the
        // peer.
        auto& list = calloutContent()->listBox;
        return editor->getLocalPoint (&list, list.getRowPosition (row, true).getCentre());
    }

    int visibleRowIndex (const juce::String& label) const
    {
        // Searches visibleRows, which leave out the presets of collapsed folders, so the index
        // matches list row numbers; -1 when no label matches exactly.
        const auto& rows = calloutContent()->visibleRows;
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].label == label)
                return (int)i;
        return -1;
    }

    // The dialogs open over the editor, newest last.
    std::vector<ZixDialog::ConfirmContent*> openDialogs() const
    {
        std::vector<ZixDialog::ConfirmContent*> found;
        // Depth-first over all descendants in child order, and it also descends into the dialogs
        // it finds.
        std::function<void (juce::Component&)> search = [&] (juce::Component& parent)
        {
            for (auto* child : parent.getChildren())
            {
                if (auto* dialog = dynamic_cast<ZixDialog::ConfirmContent*> (child))
                    found.push_back (dialog);
                search (*child);
            }
        };
        search (*editor);
        return found;
    }

    float plainValue (const char* id) const
    {
        // Maps the normalised value through the parameter's own range; the id must exist, as the
        // pointer is not checked.
        auto* p = processor->valueTreeState.getParameter (id);
        return p->convertFrom0to1 (p->getValue());
    }

    void setNormalised (const char* id, float value) const
    {
        // Takes a value already in 0 to 1, using the same unchecked lookup as plainValue.
        processor->valueTreeState.getParameter (id)->setValueNotifyingHost (value);
    }

    juce::String activeKey() const { return editor->slotPresetKey[(size_t)editor->activeSlot()]; }
};
