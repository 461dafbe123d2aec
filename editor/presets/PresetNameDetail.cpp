/*
 * Turns typed text into a preset file name and resolves "Factory/" or "User/" keys to files inside
 * the presets root. sanitisePresetName drops a typed extension, replaces forbidden characters,
 * collapses whitespace and trims dots and spaces. It then cuts the name to the length and byte
 * limits with cutAtCharacterBoundary and refuses empty, dot-only and device names.
 * userPresetTarget chains that cleaning with resolveFolderPresetFile and the list's key for the
 * file, so a failure at any step leaves the whole target empty.
 */
#include "editor/presets/PresetNameDetail.h"

#include "editor/presets/PresetListDetail.h"
#include "state/PresetStore.h"

namespace PresetNames
{
namespace
{
bool isForbiddenInFileNames (juce::juce_wchar c)
{
    // Control characters below 32 and the characters Windows forbids in file names.
    return c < 32 || juce::String ("\"*/:<>?\\|").containsChar (c);
}

juce::String replaceForbiddenCharacters (const juce::String& text)
{
    juce::String result;
    for (auto c : text)
        result << (isForbiddenInFileNames (c) ? juce::juce_wchar (' ') : c);
    return result;
}

// Any run of whitespace becomes one space: "a \t b" gives "a b".
juce::String collapseWhitespaceRuns (const juce::String& text)
{
    juce::String result;
    bool inRun = false;
    for (auto c : text)
    {
        const bool blank = juce::CharacterFunctions::isWhitespace (c);
        if (!blank)
            result << c;
        else if (!inRun)
            result << ' ';
        inRun = blank;
    }
    return result;
}

// Trailing dots vanish on some file systems; leading dots hide the file from the list.
juce::String trimDotsAndSpaces (juce::String text)
{
    text = text.trim();
    // Trailing dots and spaces go first, then leading ones: ". .Pad. " gives "Pad".
    while (text.endsWithChar ('.') || text.endsWithChar (' '))
        text = text.dropLastCharacters (1);
    while (text.startsWithChar ('.') || text.startsWithChar (' '))
        text = text.substring (1);
    return text.trim();
}

// Code points that belong to the character before them: combining marks of the common scripts,
// conjoining Hangul vowels and finals, variation selectors, emoji modifiers, joiners and tags.
bool attachesToPrevious (juce::juce_wchar c)
{
    struct Range
    {
        juce::juce_wchar first, last;
    };
    static constexpr Range ranges[] = {
        {0x0300, 0x036F},   {0x0483, 0x0489},   {0x0591, 0x05BD}, {0x05BF, 0x05C7}, {0x0610, 0x061A},
        {0x064B, 0x065F},   {0x0670, 0x0670},   {0x06D6, 0x06ED}, {0x0900, 0x0903}, {0x093A, 0x094F},
        {0x0951, 0x0957},   {0x0962, 0x0963},   {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E},
        {0x1160, 0x11FF},   {0x1AB0, 0x1AFF},   {0x1DC0, 0x1DFF}, {0x200C, 0x200D}, {0x20D0, 0x20FF},
        {0x302A, 0x302F},   {0x3099, 0x309A},   {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0x1F3FB, 0x1F3FF},
        {0xE0020, 0xE007F}, {0xE0100, 0xE01EF},
    };
    // A linear scan of the table with inclusive bounds.
    for (const auto& range : ranges)
        if (c >= range.first && c <= range.last)
            return true;
    return false;
}

bool isUnusable (const juce::String& name)
{
    return name.isEmpty() || name == "." || name == "..";
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 name devices on Windows, with any extension.
bool isReservedDeviceName (const juce::String& name)
{
    // Only the part before the first dot counts, so "con.txt" is reserved like "CON"; "COM10" has
    // five letters and "COM0" ends in 0, so neither is.
    const auto base = name.toUpperCase().upToFirstOccurrenceOf (".", false, false);
    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;
    return base.length() == 4 && (base.startsWith ("COM") || base.startsWith ("LPT")) && base[3] >= '1' &&
           base[3] <= '9';
}
} // namespace

juce::String sanitisePresetName (const juce::String& text)
{
    auto name = text.trim();
    if (name.endsWithIgnoreCase (PresetStore::presetExtension))
        name = name.dropLastCharacters (4).trim();
    if (name.isEmpty())
        return {};

    // The order matters: replacing creates spaces, collapsing merges them, and trimming then
    // removes those at the ends.
    name = trimDotsAndSpaces (collapseWhitespaceRuns (replaceForbiddenCharacters (name)));
    if (isUnusable (name))
        return {};

    if (name.length() > maximumNameLength || (int)name.getNumBytesAsUTF8() > maximumNameBytes)
        name = trimDotsAndSpaces (cutAtCharacterBoundary (name, maximumNameLength, maximumNameBytes));
    if (isUnusable (name) || isReservedDeviceName (name))
        return {};

    return name;
}

juce::String cutAtCharacterBoundary (const juce::String& text, int maxCharacters, int maxBytes)
{
    // Works on code points, so the limits count characters and not UTF-16 or UTF-8 units.
    juce::Array<juce::juce_wchar> characters;
    for (auto c : text)
        characters.add (c);

    int count = 0, bytes = 0;
    // Takes characters while both limits hold: with 200 bytes, 64 three-byte CJK characters fit in
    // 192 bytes, while four-byte emoji stop at 50.
    while (count < characters.size() && count < maxCharacters)
    {
        const auto size = (int)juce::CharPointer_UTF8::getBytesRequiredFor (characters[count]);
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        ++count;
    }
    // Nothing was cut, so the original text is returned as it was.
    if (count == characters.size())
        return text;

    // A zero-width joiner binds the character after it as well: a cut emoji sequence goes whole.
    constexpr juce::juce_wchar zeroWidthJoiner = 0x200D;
    // characters[count] is the first character left out; while it belongs to the last kept one, or
    // the last kept one is a joiner, the cut moves back, possibly down to an empty result.
    while (count > 0 && (attachesToPrevious (characters[count]) || characters[count - 1] == zeroWidthJoiner))
        --count;

    return juce::String (juce::CharPointer_UTF32 (characters.begin()), (size_t)count);
}

juce::File resolveFolderPresetFile (const PresetStore& store, const juce::String& key)
{
    auto k = key.trim();
    if (k.isEmpty())
        return {};

    if (k.endsWithIgnoreCase (PresetStore::presetExtension))
        k = k.upToLastOccurrenceOf (PresetStore::presetExtension, false, false);

    // Backslashes and leading slashes are normalised, so "\User\Pad" is handled as "User/Pad".
    k = k.replace ("\\", "/");
    while (k.startsWithChar ('/'))
        k = k.substring (1);

    // Any "..", even inside a name such as "a..b", and any colon are refused.
    if (k.contains ("..") || k.contains (":"))
        return {};

    if (!k.startsWithIgnoreCase (juce::String (PresetStore::factoryFolderName) + "/") &&
        !k.startsWithIgnoreCase (juce::String (PresetStore::userFolderName) + "/"))
        return {};

    const auto& root = store.getPresetsRoot();
    const auto file = root.getChildFile (k + PresetStore::presetExtension);
    // The final path must lie inside the root, or the result is an empty File.
    return file.isAChildOf (root) ? file : juce::File();
}

UserPresetTarget userPresetTarget (const PresetStore& store, const juce::String& name)
{
    const auto clean = sanitisePresetName (name);
    if (clean.isEmpty())
        return {};

    const auto file =
        resolveFolderPresetFile (store, juce::String (PresetStore::userFolderName) + "/" + clean);
    // The default File is the failure sign that resolveFolderPresetFile returns.
    if (file == juce::File())
        return {};

    // The key is derived from the root and the file the way the list scan derives it, so it
    // matches what a rescan lists.
    return {file, PresetList::presetKeyForFile (store.getPresetsRoot(), file)};
}
} // namespace PresetNames
