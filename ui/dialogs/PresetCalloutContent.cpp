/*
 * Shows the preset call-out's list: allRows holds every row, and applyHeightToMatchRows filters it
 * into visibleRows by folder expansion. It then sizes this panel and its enclosing CallOutBox and
 * pins the box to the anchor. The ListBoxModel overrides paint and handle visibleRows. Clicks
 * toggle folders or fire onPresetChosen, onSavePreset or onDeletePreset, then onDismiss. Expansion
 * state lives in expandedFoldersRef when the owner sets it, else in ownExpandedFolders. resized
 * stacks the optional install notice above the list and, once, scrolls to the current preset.
 */
#include "ui/dialogs/PresetCalloutContent.h"

#include "state/FactoryPresetInstaller.h"
#include "ui/toolkit/DelayedCall.h"
#include "ui/toolkit/EmbeddedTypefaces.h"
#include "ui/toolkit/PanelPainter.h"

namespace ZixDialog
{
namespace
{
const juce::Colour panelBase = juce::Colour::fromString ("FF4C4C4C");
const juce::Colour currentRowFill{0xFF1C1C1C};
const juce::Colour hoverRowFill{0xD98E8E8E};
const juce::Colour disabledText{0xFF1C1C1C};
const juce::Colour scrollTrack{0xFF383838};
constexpr float headerFontHeight = 18.0f;
constexpr float presetFontHeight = 17.0f;
constexpr float noticeFontHeight = 14.0f;
const char* const noticeText =
    "Some factory presets couldn't be updated. If this continues, contact support.";

// A header with an empty key is keyed by its label, both in the expansion map and in
// lastToggledFolder.
juce::String folderOf (const PresetMenuRow& header)
{
    return header.key.isNotEmpty() ? header.key : header.label;
}

// The callback is copied before the call, so the function object being run stays alive even if
// dismissing deletes the content.
void requestCalloutDismiss (const juce::WeakReference<PresetCalloutContent>& content)
{
    if (content != nullptr && content->onDismiss)
    {
        auto dismiss = content->onDismiss;
        dismiss();
    }
}

// The tick sits in a box starting at x 12, with inner width m − 4 and 6 px cut top and bottom;
// e.g. m 16 and height 28 give iw 12, ih 16 and a first point at (13.8, 14.8).
void drawTick (juce::Graphics& g, float m, int height)
{
    const auto iw = juce::jmax (0.0f, m - 4.0f);
    const auto ih = (float)juce::jmax (0, height - 12);
    juce::Path tick;
    tick.startNewSubPath (12.0f + 0.15f * iw, 6.0f + 0.55f * ih);
    tick.lineTo (12.0f + 0.4f * iw, 6.0f + 0.8f * ih);
    tick.lineTo (12.0f + 0.85f * iw, 6.0f + 0.2f * ih);
    g.setColour (juce::Colours::white);
    g.strokePath (tick,
                  juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

// The outline is a square of side up to 20, centred in a 20 px slot starting at tw − 10 and
// centred vertically; e.g. height 28 gives H 16, s 16, x0 = tw − 8, y0 6 and corner radius 2.88.
void drawFolderIcon (juce::Graphics& g, int tw, int height, bool expanded)
{
    const auto H = (float)juce::jmax (0, height - 12);
    const auto s = juce::jmin (H, 20.0f);
    const auto x0 = (float)(tw - 10) + (20.0f - s) / 2.0f;
    const auto y0 = 6.0f + (H - s) / 2.0f;
    const auto r = juce::jmin (0.18f * s, 3.0f);
    const auto xr = x0 + s, yb = y0 + s, tabY = y0 + 0.33f * s;

    juce::Path folder;
    folder.startNewSubPath (x0 + r, tabY);
    folder.lineTo (x0 + 0.1f * s, y0 + 0.18f * s);
    folder.lineTo (x0 + 0.2f * s, y0 + 0.18f * s);
    folder.lineTo (x0 + 0.65f * s, y0 + 0.18f * s);
    folder.lineTo (x0 + 0.75f * s, tabY);
    folder.lineTo (xr - r, tabY);
    folder.quadraticTo (xr, tabY, xr, tabY + r);
    folder.lineTo (xr, yb - r);
    folder.quadraticTo (xr, yb, xr - r, yb);
    folder.lineTo (x0 + r, yb);
    folder.quadraticTo (x0, yb, x0, yb - r);
    folder.lineTo (x0, tabY + r);
    folder.quadraticTo (x0, tabY, x0 + r, tabY);

    // Expanded folders are drawn brighter than collapsed ones.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (expanded ? 0xE6 : 0x73)));
    g.strokePath (folder,
                  juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawRowText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area)
{
    // Text too wide for the area is cut with an ellipsis rather than overflowing.
    g.drawText (text, area, juce::Justification::centredLeft, true);
}
} // namespace

juce::Font makePresetMenuFont()
{
    return makeMontserratMediumFont (presetFontHeight);
}

PresetCalloutContent::PresetCalloutContent (std::vector<PresetMenuRow> rows)
    : visibleRows (rows), allRows (std::move (rows))
{
    setOpaque (false);
    addAndMakeVisible (listBox);
    listBox.setRowHeight (rowHeight);
    listBox.setColour (juce::ListBox::backgroundColourId, juce::Colours::transparentBlack);
    listBox.setColour (juce::ListBox::outlineColourId, juce::Colours::transparentBlack);
    auto& bar = listBox.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha ((juce::uint8)0x80));
    bar.setColour (juce::ScrollBar::trackColourId, scrollTrack);
    noticeLabel.setColour (juce::Label::textColourId, juce::Colours::white);
}

PresetCalloutContent::~PresetCalloutContent()
{
    listBox.setModel (nullptr);
}

int PresetCalloutContent::heightForRowCount (int count)
{
    // E.g. 3 rows give 84 + 8 = 92; 15 rows are capped at ten, 280 + 8 = 288.
    return juce::jmin (maxVisibleRows * rowHeight, rowHeight * count) + 2 * panelInset;
}

std::map<juce::String, bool>& PresetCalloutContent::expansionMap()
{
    return expandedFoldersRef != nullptr ? *expandedFoldersRef : ownExpandedFolders;
}

bool PresetCalloutContent::isFolderExpanded (const PresetMenuRow& header) const
{
    const auto& map = expandedFoldersRef != nullptr ? *expandedFoldersRef : ownExpandedFolders;
    const auto found = map.find (folderOf (header));
    // A folder missing from the map counts as expanded, so folders start open.
    return found == map.end() || found->second;
}

int PresetCalloutContent::firstCurrentPresetRow() const
{
    for (size_t i = 0; i < visibleRows.size(); ++i)
        if (visibleRows[i].type == PresetMenuRow::preset && visibleRows[i].isCurrent)
            return (int)i;
    // Also -1 when the current preset sits in a collapsed folder.
    return -1;
}

void PresetCalloutContent::applyHeightToMatchRows()
{
    auto* viewport = listBox.getViewport();
    // The scroll position is captured before the rows change, so the list does not jump back to
    // the top.
    auto viewPosition = viewport != nullptr ? viewport->getViewPosition() : juce::Point<int>();

    visibleRows.clear();
    // Starts true, so presets before the first header always show; each header then decides for
    // the presets after it.
    auto presetsShown = true;
    for (const auto& row : allRows)
    {
        if (row.type == PresetMenuRow::folderHeader)
            presetsShown = isFolderExpanded (row);
        // Headers, separators and action rows are never hidden; only presets follow their folder.
        if (row.type != PresetMenuRow::preset || presetsShown)
            visibleRows.push_back (row);
    }
    listBox.updateContent();

    const auto rows = listBox.getRowHeight();
    const auto height = juce::jmin (maxVisibleRows * rows, rows * (int)visibleRows.size()) + 2 * panelInset;
    // A positive anchorWidth wins; otherwise the current width is kept.
    const auto width = anchorWidth >= 1 ? anchorWidth : getWidth();

    if (auto* box = findParentComponentOfClass<juce::CallOutBox>())
    {
        // Sizes are set only when they differ, to avoid needless resize and layout passes.
        if (getWidth() != width || getHeight() != height)
            setSize (width, height);
        if (box->getWidth() != width || box->getHeight() != height)
            box->setSize (width, height);
        const auto pinned = anchorX >= 0 && anchorY >= 0;
        if (pinned)
            box->setTopLeftPosition (anchorX, anchorY);
        // The box re-centres itself on its target when its content changes size.
        juce::Component::SafePointer<juce::CallOutBox> weakBox (box);
        const auto x = anchorX, y = anchorY;
        // The re-pin is deferred so it lands after the box has re-centred; the SafePointer skips
        // it if the box is gone by then.
        Tovrin::ui::callAfterDelay (1,
                                    [weakBox, x, y]
                                    {
                                        if (weakBox != nullptr && x >= 0 && y >= 0)
                                            weakBox->setTopLeftPosition (x, y);
                                    });
    }
    else
    {
        setSize (width, height);
    }

    if (lastToggledFolder.isNotEmpty())
    {
        for (size_t i = 0; i < visibleRows.size(); ++i)
            if (visibleRows[i].type == PresetMenuRow::folderHeader &&
                folderOf (visibleRows[i]) == lastToggledFolder)
            {
                // The toggled header is scrolled to the top of the list, e.g. header at visible
                // index 3 → y 84.
                viewPosition.y = (int)i * rows;
                break;
            }
        lastToggledFolder.clear();
    }

    if (viewport != nullptr && viewport->getViewedComponent() != nullptr)
        viewport->setViewPosition (viewPosition);

    // Selection follows the current preset, which keeps the current highlight in step after
    // filtering.
    if (const auto current = firstCurrentPresetRow(); current >= 0)
        listBox.selectRow (current, true, true);
    else
        listBox.deselectAllRows();
    repaint();
}

void PresetCalloutContent::resized()
{
    const auto w = juce::jmax (0, getWidth() - 2 * panelInset);
    const auto h = juce::jmax (0, getHeight() - 2 * panelInset);

    // The notice is shown only while the flag is set; the label is attached on first need.
    if (installProblemFlag.load())
    {
        if (noticeLabel.getParentComponent() != this)
            addChildComponent (noticeLabel);
        noticeLabel.setVisible (true);
        const auto font = juce::Font (getMontserratMediumTypeface()).withHeight (noticeFontHeight);
        if (noticeLabel.getFont() != font)
            noticeLabel.setFont (font);
        noticeLabel.setColour (juce::Label::textColourId, juce::Colours::white);
        noticeLabel.setText (noticeText, juce::dontSendNotification);
        // The notice never takes more than half the inner height, so the list keeps room.
        const auto labelHeight = juce::jmin (Tovrin::ui::measureMessageHeight (noticeLabel, w), h / 2);
        noticeLabel.setBounds (panelInset, panelInset, w, labelHeight);
        listBox.setBounds (panelInset, panelInset + labelHeight, w, h - labelHeight);
    }
    else
    {
        noticeLabel.setVisible (false);
        listBox.setBounds (panelInset, panelInset, w, h);
    }

    // One-shot: the current preset row is selected and placed one row below the top, e.g. row 5 →
    // view y 112.
    if (selectCurrentOnLayout)
    {
        selectCurrentOnLayout = false;
        if (const auto current = firstCurrentPresetRow(); current >= 0)
        {
            listBox.selectRow (current, true, true);
            if (auto* viewport = listBox.getViewport())
                viewport->setViewPosition (viewport->getViewPositionX(),
                                           current > 0 ? listBox.getRowHeight() * (current - 1) : 0);
        }
    }
}

void PresetCalloutContent::paint (juce::Graphics& g)
{
    paintDialogPanel (g, makePresetCalloutPanelStyle (panelBase), getLocalBounds().toFloat());
}

int PresetCalloutContent::getNumRows()
{
    return (int)visibleRows.size();
}

void PresetCalloutContent::paintListBoxItem (int rowNumber, juce::Graphics& g, int width, int height,
                                             bool rowIsSelected)
{
    if (rowNumber < 0 || rowNumber >= (int)visibleRows.size())
        return;

    const auto& row = visibleRows[(size_t)rowNumber];
    // The 20 px taken off leaves room at the right for the folder icon.
    const auto tw = juce::jmax (0, width - 20);
    const auto th = (float)juce::jmax (0, height);
    const auto hovered = listBox.hoveredRow == rowNumber;

    juce::Colour highlight;
    // A current preset is always filled dark whatever the selection; action rows are filled dark
    // only when selected, delete only when allowed; headers and separators get no fill.
    if (row.type == PresetMenuRow::preset)
        highlight = row.isCurrent ? currentRowFill : (hovered ? hoverRowFill : juce::Colour());
    else if (row.type == PresetMenuRow::saveAction)
        highlight = rowIsSelected ? currentRowFill : (hovered ? hoverRowFill : juce::Colour());
    else if (row.type == PresetMenuRow::deleteAction)
        highlight =
            rowIsSelected && canDeleteCurrent ? currentRowFill : (hovered ? hoverRowFill : juce::Colour());
    if (!highlight.isTransparent())
    {
        g.setColour (highlight);
        g.fillRoundedRectangle (4.0f, 2.0f, (float)juce::jmax (0, width - 8),
                                (float)juce::jmax (0, height - 4), 12.0f);
    }

    switch (row.type)
    {
        case PresetMenuRow::folderHeader:
            g.setFont (makeMontserratBoldFont (headerFontHeight));
            g.setColour (juce::Colours::white);
            drawRowText (g, row.label, {10.0f, 0.0f, (float)juce::jmax (0, tw - 26), th});
            drawFolderIcon (g, tw, height, isFolderExpanded (row));
            break;

        case PresetMenuRow::preset:
            g.setFont (makePresetMenuFont());
            g.setColour (juce::Colours::white);
            if (row.isCurrent)
            {
                const auto m = (float)juce::jmin (16, tw);
                drawTick (g, m, height);
                g.setColour (juce::Colours::white);
                // Ticked names start after the tick; untickedGrounded names are padded with spaces
                // instead.
                drawRowText (g, "  " + row.label, {m + 10.0f, 0.0f, (float)tw - m, th});
            }
            else
            {
                drawRowText (g, "       " + row.label, {10.0f, 0.0f, (float)tw, th});
            }
            break;

        case PresetMenuRow::separator:
            g.setColour (juce::Colours::black);
            // A one-pixel black rule across the middle of the row, 8 px in from each side.
            g.drawLine (8.0f, (float)(height / 2), (float)(width - 8), (float)(height / 2), 1.0f);
            break;

        case PresetMenuRow::saveAction:
            g.setFont (makePresetMenuFont());
            g.setColour (juce::Colours::white);
            drawRowText (g, "Save Preset", {10.0f, 0.0f, (float)tw, th});
            break;

        case PresetMenuRow::deleteAction:
            g.setFont (makePresetMenuFont());
            g.setColour (canDeleteCurrent ? juce::Colours::white : disabledText);
            drawRowText (g, "Delete Current Preset", {10.0f, 0.0f, (float)tw, th});
            break;

        default:
            break;
    }
}

void PresetCalloutContent::listBoxItemClicked (int rowNumber, const juce::MouseEvent&)
{
    if (rowNumber < 0 || rowNumber >= (int)visibleRows.size())
        return;

    // The row is copied because toggling a folder rebuilds visibleRows, and a callback may delete
    // this content.
    const auto row = visibleRows[(size_t)rowNumber];
    const juce::WeakReference<PresetCalloutContent> self (this);
    switch (row.type)
    {
        case PresetMenuRow::folderHeader:
        {
            const auto folder = folderOf (row);
            expansionMap()[folder] = !isFolderExpanded (row);
            lastToggledFolder = folder;
            applyHeightToMatchRows();
            // applyHeightToMatchRows selects the current preset; clearing afterwards leaves no
            // selection after a header click.
            listBox.deselectAllRows();
            break;
        }

        case PresetMenuRow::separator:
            listBox.deselectAllRows();
            break;

        case PresetMenuRow::preset:
        {
            listBox.selectRow (rowNumber, true, true);
            if (auto chosen = onPresetChosen)
                chosen (row.key);
            // The weak reference lets the dismiss be skipped if the callback has already deleted
            // this content.
            requestCalloutDismiss (self);
            break;
        }

        case PresetMenuRow::saveAction:
            if (auto save = onSavePreset)
                save();
            requestCalloutDismiss (self);
            break;

        case PresetMenuRow::deleteAction:
            if (canDeleteCurrent)
                if (auto remove = onDeletePreset)
                    remove();
            // The call-out closes even when deletion is not allowed.
            requestCalloutDismiss (self);
            break;

        default:
            break;
    }
}
} // namespace ZixDialog
