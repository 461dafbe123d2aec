/*
 * Converts between the host state's XML and a Record. Writing puts the instance flags and a
 * version on the root, each slot's block as base-64 text in STATE_A and STATE_B, and keys,
 * modified flags and baselines on a UI child. Reading goes through parse, which tries the strict
 * screen and falls back only to drop preset keys holding unnamed character references; readXml
 * then decodes and checks each slot block, takes its baseline from UI or derives it from the
 * parameter tree, and fills a slot that failed from the other.
 */
#include "state/HostStateFormat.h"

#include "state/BinaryXml.h"
#include "state/HostStateFormatDetail.h"
#include "state/ParamTreeHelpers.h"
#include "state/SlotXmlChecks.h"

#include <cstdlib>

namespace
{
using HostStateFormat::Record;
using HostStateFormat::SlotRecord;

// Index 0 is slot A, 1 is slot B; the letter names the STATE_ child and suffixes each per-slot UI
// attribute.
constexpr const char* slotLetters[] = {"A", "B"};
// A payload holding any other character, such as '=' padding or inner whitespace, is refused
// before decoding.
const juce::String base64Alphabet{".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"};

// Order matters: createXml writes entries 0 to 3 as A's path form, B's path form, A's plain form,
// B's plain form; dropMarkedPresetKeys removes any of the four.
const char* const presetKeyAttributes[] = {"presetAPath", "presetBPath", "presetA", "presetB"};

// Whether placeholder stands in element or below it, in a text, an attribute or a name. The
// screen has bounded the depth.
bool holdsPlaceholder (const juce::XmlElement& element, juce::juce_wchar placeholder)
{
    // A text element keeps its text as an attribute.
    if (element.getTagName().containsChar (placeholder))
        return true;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        if (element.getAttributeName (i).containsChar (placeholder) ||
            element.getAttributeValue (i).containsChar (placeholder))
            return true;
    for (auto* child : element.getChildIterator())
        if (holdsPlaceholder (*child, placeholder))
            return true;
    return false;
}

// Read back either by getBoolAttribute or by readSwitchAttribute's strtol, both of which take "1"
// as on.
const char* flagText (bool on)
{
    return on ? "1" : "0";
}

// JUCE's child lookup by name matches ignoring case but asserts on a case difference.
const juce::XmlElement* firstChildNamed (const juce::XmlElement& parent, const juce::String& name)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (name))
            return child;
    return nullptr;
}

// The slot's parameter tree, when its element holds a block that passes every check.
juce::ValueTree loadSlotTree (const juce::XmlElement* element, juce::AudioProcessorValueTreeState& state)
{
    // A missing STATE_ child leaves the tree invalid, so that slot does not load.
    if (element == nullptr)
        return {};

    juce::MemoryBlock block;
    if (!HostStateFormat::Detail::decodeBase64Block (element->getAllSubText(), block))
        return {};

    return readCheckedSlotBlock (block, state);
}

juce::String readPresetKey (const juce::XmlElement& ui, const juce::String& letter)
{
    // The "Path" form wins whenever present, even when empty; with neither attribute the slot gets
    // the default key.
    for (const auto& name : {"preset" + letter + "Path", "preset" + letter})
        if (ui.hasAttribute (name))
            return ui.getStringAttribute (name);
    return StateSlot::defaultPresetKey;
}

bool readStoredBaseline (const juce::XmlElement& ui, const juce::String& letter,
                         HostStateFormat::Baseline& out)
{
    // Without this flag the caller derives the baseline from the tree instead.
    if (!ui.getBoolAttribute ("hasBaseline" + letter, false))
        return false;

    // "0.5,0.25" gives two fields; any count other than the tracked-parameter count refuses the
    // stored baseline.
    const auto fields =
        juce::StringArray::fromTokens (ui.getStringAttribute ("baseline" + letter + "01"), ",", "");
    if (fields.size() != (int)out.size())
        return false;

    for (size_t i = 0; i < out.size(); ++i)
    {
        double value = 0.0;
        // A failure here may leave out partly written; readSlot then overwrites it whole from the
        // tree.
        if (!parseBaselineNumber (fields[(int)i], value))
            return false;
        // Out-of-range values are clamped: 1.7 becomes 1.0, -0.2 becomes 0.
        out[i] = (float)juce::jlimit (0.0, 1.0, value);
    }
    return true;
}

HostStateFormat::Baseline
baselineFromTree (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state,
                  const std::array<juce::String, ParameterIds::numTracked>& trackedIds)
{
    // A tracked id with no parameter keeps 0 at its index.
    HostStateFormat::Baseline baseline{};
    for (size_t i = 0; i < trackedIds.size(); ++i)
    {
        auto* parameter = state.getParameter (trackedIds[i]);
        if (parameter == nullptr)
            continue;

        // No matching child gives an invalid tree, whose property reads as empty text and so as 0,
        // stored as that parameter's normalised value of 0.
        const auto param = tree.getChildWithProperty (ParamTree::idProperty, trackedIds[i]);
        const double value = param.getProperty (ParamTree::valueProperty).toString().getDoubleValue();
        baseline[i] = parameter->convertTo0to1 ((float)value);
    }
    return baseline;
}

// One slot of the state, or nothing when it does not load.
std::optional<SlotRecord> readSlot (const juce::XmlElement& root, const juce::XmlElement* ui,
                                    const juce::String& letter, juce::AudioProcessorValueTreeState& state,
                                    const std::array<juce::String, ParameterIds::numTracked>& trackedIds)
{
    // The child name is matched ignoring case, so "state_a" also loads.
    const auto tree = loadSlotTree (firstChildNamed (root, "STATE_" + letter), state);
    if (!tree.isValid())
        return std::nullopt;

    SlotRecord slot;
    // The block is re-encoded from the checked tree, not copied from the stored text; an empty
    // encoding refuses the slot.
    slot.block = encodeStateBlock (tree);
    if (slot.block.isEmpty())
        return std::nullopt;

    slot.hasBaseline = true;
    if (ui != nullptr)
        slot.presetKey = readPresetKey (*ui, letter);

    // The dirty flag is read only with a stored baseline; a baseline derived from the tree matches
    // it, so the slot counts as unmodified.
    if (ui != nullptr && readStoredBaseline (*ui, letter, slot.baseline))
    {
        slot.dirty = ui->getBoolAttribute ("dirty" + letter, false);
    }
    else
    {
        slot.baseline = baselineFromTree (tree, state, trackedIds);
        slot.dirty = false;
    }
    return slot;
}
} // namespace

namespace HostStateFormat
{
std::unique_ptr<juce::XmlElement> createXml (const Record& record)
{
    auto root = std::make_unique<juce::XmlElement> (rootName);
    root->setAttribute ("isStateA", flagText (record.isStateA));
    root->setAttribute ("uiShortcutsEnabled", flagText (record.shortcutsOn));
    root->setAttribute ("bassResoPostDrive", flagText (record.bassResoPostDrive));
    root->setAttribute ("globalBypassOn", flagText (record.bypass));

    // Two slots and two letters, so each index names a child.
    for (size_t i = 0; i < record.slots.size(); ++i)
        root->createNewChildElement (juce::String ("STATE_") + slotLetters[i])
            ->addTextElement (record.slots[i].block.toBase64Encoding());

    // Only written; readXml never reads it.
    root->setAttribute ("pluginVersion", pluginVersion);

    const auto& a = record.slots[0];
    const auto& b = record.slots[1];
    auto* ui = root->createNewChildElement ("UI");
    // Each key goes to both its "Path" and plain attribute, so a reader looking for either form
    // finds the same value.
    const auto keyA = BinaryXml::withCharactersOnly (a.presetKey);
    const auto keyB = BinaryXml::withCharactersOnly (b.presetKey);
    ui->setAttribute (presetKeyAttributes[0], keyA);
    ui->setAttribute (presetKeyAttributes[1], keyB);
    ui->setAttribute (presetKeyAttributes[2], keyA);
    ui->setAttribute (presetKeyAttributes[3], keyB);
    ui->setAttribute ("dirtyA", flagText (a.dirty));
    ui->setAttribute ("dirtyB", flagText (b.dirty));
    ui->setAttribute ("hasBaselineA", flagText (a.hasBaseline));
    ui->setAttribute ("hasBaselineB", flagText (b.hasBaseline));
    ui->setAttribute ("baselineA01", formatBaseline (a.baseline));
    ui->setAttribute ("baselineB01", formatBaseline (b.baseline));
    return root;
}

std::unique_ptr<juce::XmlElement> parse (const void* data, std::size_t sizeInBytes)
{
    // The strict screen is tried first; most states end here.
    if (auto xml = BinaryXml::read (data, sizeInBytes))
        return xml;

    // Only a text whose fault is unnamed character references reaches past this; a placeholder
    // left anywhere but in UI's key attributes, for example inside a slot block, refuses the whole
    // text.
    auto marked = BinaryXml::readMarkingUnnamedReferences (data, sizeInBytes);
    if (marked.xml == nullptr || !Detail::dropMarkedPresetKeys (*marked.xml, marked.placeholder))
        return nullptr;
    return std::move (marked.xml);
}

std::optional<Record> readXml (const juce::XmlElement& root, juce::AudioProcessorValueTreeState& state,
                               const std::array<juce::String, ParameterIds::numTracked>& trackedIds,
                               bool currentBypass)
{
    // The root name is compared ignoring case.
    if (!root.getTagName().equalsIgnoreCase (rootName))
        return std::nullopt;

    const auto* ui = firstChildNamed (root, "UI");
    std::array<std::optional<SlotRecord>, 2> loaded;
    for (size_t i = 0; i < loaded.size(); ++i)
        loaded[i] = readSlot (root, ui, slotLetters[i], state, trackedIds);

    if (!loaded[0].has_value() && !loaded[1].has_value())
        return std::nullopt;

    Record record;
    // A missing attribute selects A. If the selected slot failed, the other is selected:
    // isStateA="1" with an unloadable STATE_A reads as B.
    record.isStateA = root.getBoolAttribute ("isStateA", true);
    if (!loaded[record.isStateA ? 0 : 1].has_value())
        record.isStateA = !record.isStateA;

    // At least one slot loaded, so each side takes its own or the other's copy.
    record.slots[0] = loaded[0].has_value() ? *loaded[0] : *loaded[1];
    record.slots[1] = loaded[1].has_value() ? *loaded[1] : *loaded[0];
    record.bypass = root.getBoolAttribute ("globalBypassOn", currentBypass);
    // Absent switches read as on.
    record.shortcutsOn = Detail::readSwitchAttribute (root, "uiShortcutsEnabled");
    record.bassResoPostDrive = Detail::readSwitchAttribute (root, "bassResoPostDrive");
    return record;
}

namespace Detail
{
bool decodeBase64Block (const juce::String& text, juce::MemoryBlock& out)
{
    const auto trimmed = text.trim();
    const int dot = trimmed.indexOfChar ('.');
    constexpr int maxCountDigits = 10;
    // No dot gives -1 and an empty count gives 0, both refused; more than ten count digits are
    // refused too.
    if (dot <= 0 || dot > maxCountDigits)
        return false;

    const auto count = trimmed.substring (0, dot);
    const auto payload = trimmed.substring (dot + 1);
    if (!count.containsOnly ("0123456789") || !payload.containsOnly (base64Alphabet))
        return false;

    // Each payload character carries 6 bits: 16 characters hold at most 12 bytes, so a stated
    // count of 13 is refused before decoding.
    const auto capacity = (juce::int64)payload.length() * 6 / 8;
    if (count.getLargeIntValue() > capacity)
        return false;

    juce::MemoryBlock decoded;
    // The whole trimmed text, count included, goes to JUCE's decoder.
    if (!decoded.fromBase64Encoding (trimmed))
        return false;

    out = std::move (decoded);
    return true;
}

bool readSwitchAttribute (const juce::XmlElement& element, const juce::String& name)
{
    if (!element.hasAttribute (name))
        return true;
    // "1" and "2" read as on; "0" and non-numeric text such as "abc" read as off.
    return std::strtol (element.getStringAttribute (name).toRawUTF8(), nullptr, 10) != 0;
}

bool dropMarkedPresetKeys (juce::XmlElement& root, juce::juce_wchar placeholder)
{
    // The UI element the reader takes its keys from; the keys of any other are never read.
    auto* ui = const_cast<juce::XmlElement*> (firstChildNamed (root, "UI"));
    if (ui != nullptr)
        for (const auto* name : presetKeyAttributes)
            if (ui->getStringAttribute (name).containsChar (placeholder))
                ui->removeAttribute (name);

    // True only when no placeholder remains anywhere in the tree after the keys are gone.
    return !holdsPlaceholder (root, placeholder);
}
} // namespace Detail
} // namespace HostStateFormat

juce::String formatBaseline (const HostStateFormat::Baseline& baseline)
{
    juce::StringArray values;
    for (const float value : baseline)
        values.add (juce::String ((double)value, 9));
    return values.joinIntoString (",");
}

juce::String formatBaseline (const StateSlot& slot)
{
    HostStateFormat::Baseline baseline{};
    for (size_t i = 0; i < baseline.size(); ++i)
        baseline[i] = slot.baseline[i].load (std::memory_order_relaxed);
    return formatBaseline (baseline);
}
