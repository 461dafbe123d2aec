#pragma once

#include "ui/dialogs/HoverListBox.h"
#include "ui/dialogs/ModalMessageLabel.h"
#include "ui/dialogs/PresetMenuRow.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <vector>

namespace ZixDialog
{
// Montserrat Medium 17: the preset rows, the action rows and the preset display.
juce::Font makePresetMenuFont();

// The panel inside the preset call-out: the grouped list with collapsible folder headers, the
// current preset ticked, "Save Preset" and "Delete Current Preset" at the end, and a notice
// above the list while the factory presets could not be brought up to date. It reports choices
// through its callbacks; the owner fills the public members right after construction.
class PresetCalloutContent : public juce::Component, public juce::ListBoxModel
{
public:
    static constexpr int rowHeight = 28;
    static constexpr int maxVisibleRows = 10;
    static constexpr int panelInset = 4;

    explicit PresetCalloutContent (std::vector<PresetMenuRow> rows);
    ~PresetCalloutContent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    int getNumRows() override;
    void paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height,
                           bool rowIsSelected) override;
    void listBoxItemClicked (int rowNumber, const juce::MouseEvent& event) override;

    // Rebuilds the visible rows, then sizes and pins content and box to them.
    void applyHeightToMatchRows();
    bool isFolderExpanded (const PresetMenuRow& header) const;

    // The height of a panel showing this many rows: at most ten, then the list scrolls.
    static int heightForRowCount (int count);

    Tovrin::ui::ModalMessageLabel noticeLabel;
    std::vector<PresetMenuRow> visibleRows;
    std::vector<PresetMenuRow> allRows;
    std::map<juce::String, bool>* expandedFoldersRef = nullptr;
    std::map<juce::String, bool> ownExpandedFolders;
    std::function<void()> onDismiss;
    std::function<void (const juce::String&)> onPresetChosen;
    std::function<void()> onSavePreset;
    std::function<void()> onDeletePreset;
    bool canDeleteCurrent = false;
    int anchorX = -1, anchorY = -1;
    int anchorWidth = 0;
    bool selectCurrentOnLayout = false;
    juce::String lastToggledFolder;
    HoverListBox listBox{"PresetList", this};

private:
    std::map<juce::String, bool>& expansionMap();
    int firstCurrentPresetRow() const;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetCalloutContent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetCalloutContent)
};
} // namespace ZixDialog
