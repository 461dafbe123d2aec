#include "editor/presets/PresetNameDetail.h"

#include "editor/presets/PresetListDetail.h"
#include "state/PresetStore.h"

namespace PresetNames
{
namespace
{
bool isForbiddenInFileNames (juce::juce_wchar c)
{
    return c < 32 || juce::String ("\"*/:<>?\\|").containsChar (c);
}

juce::String replaceForbiddenCharacters (const juce::String& text)
{
    juce::String result;
    for (auto c : text)
        result << (isForbiddenInFileNames (c) ? juce::juce_wchar (' ') : c);
    return result;
}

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
    while (text.endsWithChar ('.') || text.endsWithChar (' '))
        text = text.dropLastCharacters (1);
    while (text.startsWithChar ('.') || text.startsWithChar (' '))
        text = text.substring (1);
    return text.trim();
}

bool isUnusable (const juce::String& name)
{
    return name.isEmpty() || name == "." || name == "..";
}

// CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 name devices on Windows, with any extension.
bool isReservedDeviceName (const juce::String& name)
{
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

    name = trimDotsAndSpaces (collapseWhitespaceRuns (replaceForbiddenCharacters (name)));
    if (isUnusable (name))
        return {};

    if (name.length() > maximumNameLength)
        name = trimDotsAndSpaces (name.substring (0, maximumNameLength));
    if (isUnusable (name) || isReservedDeviceName (name))
        return {};

    return name;
}

juce::File resolveFolderPresetFile (const PresetStore& store, const juce::String& key)
{
    auto k = key.trim();
    if (k.isEmpty())
        return {};

    if (k.endsWithIgnoreCase (PresetStore::presetExtension))
        k = k.upToLastOccurrenceOf (PresetStore::presetExtension, false, false);

    k = k.replace ("\\", "/");
    while (k.startsWithChar ('/'))
        k = k.substring (1);

    if (k.contains ("..") || k.contains (":"))
        return {};

    if (!k.startsWithIgnoreCase (juce::String (PresetStore::factoryFolderName) + "/") &&
        !k.startsWithIgnoreCase (juce::String (PresetStore::userFolderName) + "/"))
        return {};

    const auto& root = store.getPresetsRoot();
    const auto file = root.getChildFile (k + PresetStore::presetExtension);
    return file.isAChildOf (root) ? file : juce::File();
}

UserPresetTarget userPresetTarget (const PresetStore& store, const juce::String& name)
{
    const auto clean = sanitisePresetName (name);
    if (clean.isEmpty())
        return {};

    const auto file =
        resolveFolderPresetFile (store, juce::String (PresetStore::userFolderName) + "/" + clean);
    if (file == juce::File())
        return {};

    return {file, PresetList::presetKeyForFile (store.getPresetsRoot(), file)};
}
} // namespace PresetNames
