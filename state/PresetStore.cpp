#include "state/PresetStore.h"

#include "engine/ParameterIds.h"
#include "state/AtomicFileWriter.h"
#include "state/BinaryXml.h"
#include "state/ParamTreeHelpers.h"
#include "state/PresetPathDetail.h"
#include "state/SlotXmlChecks.h"

#include <filesystem>

namespace
{
// A preset is about a kilobyte; anything far larger is not one and is not read into memory.
constexpr juce::int64 maxPresetFileBytes = 1 << 20;

const juce::Identifier isStateAProperty{"isStateA"};

juce::File belowRootOrNothing (const juce::File& root, const juce::File& file)
{
    return PresetPaths::liesBelowRoot (root, file) ? file : juce::File();
}

// Key text as typed or stored: trimmed, "/" separated, without its ".zix" and leading slashes.
juce::String normaliseKey (const juce::String& key)
{
    // Backslashes become "/" so that either separator names the same folder. The extension is cut
    // only when the key ends with it in any case and also holds it in lower case, and the cut is
    // at its last lower-case occurrence: " Drums/Kick.zix " gives "Drums/Kick".
    auto k = key.trim().replace ("\\", "/");
    if (k.endsWithIgnoreCase (PresetStore::presetExtension) && k.contains (PresetStore::presetExtension))
        k = k.upToLastOccurrenceOf (PresetStore::presetExtension, false, false).trim();

    // Leading slashes are dropped so that "/User/Kick" is read as "User/Kick" and stays relative
    // to the root.
    while (k.startsWithChar ('/'))
        k = k.substring (1);
    return k;
}

// Any "..", even inside a name such as "a..b", and any colon refuse the key; a trailing "/" would
// name a folder.
bool isUsableKey (const juce::String& k)
{
    // An empty name would point at a hidden ".zix" file or a folder.
    return k.isNotEmpty() && !k.endsWithChar ('/') && !k.contains ("..") && !k.containsChar (':');
}

// Null when the file is missing, is not an ordinary file, is larger than 1 MiB or does not parse
// as XML text.
std::unique_ptr<juce::XmlElement> parsePresetXml (const std::string& path)
{
    juce::MemoryBlock data;
    if (!PresetPaths::readSmallFile (path, maxPresetFileBytes, data))
        return {};

    return BinaryXml::readText (
        juce::String::createStringFromData (data.getData(), static_cast<int> (data.getSize())));
}

// The tree under the parameter tree's own type, PARAMs flattened to direct children in
// document order, without the slot flag.
juce::ValueTree toFlatParameterTree (const juce::ValueTree& parsed, const juce::Identifier& type)
{
    // When the file's root type differs (a preset's "zorvathPreset"), its properties and children
    // are copied into a tree of the state's type; when the types match, tree is a handle on
    // parsed's own data.
    auto tree = parsed;
    if (tree.getType() != type)
    {
        juce::ValueTree renamed (type);
        renamed.copyPropertiesAndChildrenFrom (parsed, nullptr);
        tree = renamed;
    }

    tree.removeProperty (isStateAProperty, nullptr);
    // PARAMs are collected before the children are removed, because a nested PARAM would go with
    // its parent; a PARAM inside a group node ends up as a direct child, and the group node is
    // dropped.
    const auto params = collectParamTrees (tree);
    tree.removeAllChildren (nullptr);
    for (const auto& param : params)
        tree.appendChild (param.createCopy(), nullptr);
    return tree;
}

double currentBypass (juce::AudioProcessorValueTreeState& state)
{
    if (auto* bypass = state.getParameter (ParameterIds::bypassOn))
        return bypass->convertFrom0to1 (bypass->getValue());
    return 0.0;
}

// Sets every parameter named in tree but the bypass, notifying the host; returns whether any was set.
bool applyParameterValues (const juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state)
{
    // Becomes true once any named parameter with a value text has been set, even to an equal
    // value; the caller falls back to replacing the state while it stays false.
    bool applied = false;
    for (const auto& param : collectParamTrees (tree))
    {
        const auto id = param.getProperty ("id").toString().trim();
        if (id.isEmpty() || id == ParameterIds::bypassOn)
            continue;

        auto* parameter = state.getParameter (id);
        const auto text = param.getProperty ("value").toString().trim();
        if (parameter == nullptr || text.isEmpty())
            continue;

        applied = true;
        parameter->setValueNotifyingHost (
            parameter->convertTo0to1 (static_cast<float> (text.getDoubleValue())));
    }
    return applied;
}

PresetSaveResult failure (int code, const char* message)
{
    return {code, message};
}

PresetSaveResult targetExistsResult()
{
    return {PresetSaveResult::targetExists, "Preset target already exists."};
}

bool isSymbolicLink (const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_symlink (std::filesystem::symlink_status (path, error));
}

// The store's result for what the writer reports.
PresetSaveResult saveResultOf (AtomicFileWriter::Result written)
{
    // replaceFailed, and any result not listed here, ends at the final return with the replace
    // error.
    switch (written)
    {
        case AtomicFileWriter::Result::written:
            return {};
        case AtomicFileWriter::Result::openFailed:
            return failure (PresetSaveResult::temporaryOpenFailed, "Failed to open temporary preset file.");
        case AtomicFileWriter::Result::writeFailed:
            return failure (PresetSaveResult::temporaryWriteFailed,
                            "Failed while writing temporary preset file.");
        case AtomicFileWriter::Result::targetExists:
            return targetExistsResult();
        case AtomicFileWriter::Result::replaceFailed:
            break;
    }
    return failure (PresetSaveResult::replaceFailed, "Failed to replace preset target with temporary file.");
}
} // namespace

PresetStore::PresetStore (juce::AudioProcessorValueTreeState& state, juce::File root)
    : parameterState (state), presetsRoot (std::move (root))
{
}

juce::File PresetStore::defaultPresetsRoot()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Tovrin")
        .getChildFile ("Zorvath")
        .getChildFile ("Presets");
}

// A key with a folder, such as "Factory/Bass", resolves to root/Factory/Bass.zix. A bare "Bass"
// prefers the user folder's Bass.zix when that file exists, and otherwise names root/Bass.zix. The
// result is an empty File for an unusable key or for a file outside the root by its path.
juce::File resolvePresetFile (const PresetStore& store, const juce::String& key)
{
    const auto k = normaliseKey (key);
    if (!isUsableKey (k))
        return {};

    const auto& root = store.getPresetsRoot();
    const auto fileName = k + PresetStore::presetExtension;
    if (k.containsChar ('/'))
        return belowRootOrNothing (root, root.getChildFile (fileName));

    // A bare name is a user preset when one exists, else a file lying directly in the root.
    const auto user = root.getChildFile (PresetStore::userFolderName).getChildFile (fileName);
    if (PresetPaths::liesBelowRoot (root, user) && user.existsAsFile())
        return user;

    return belowRootOrNothing (root, root.getChildFile (fileName));
}

bool loadPresetFile (PresetStore& store, const juce::File& file)
{
    if (file.getFullPathName().isEmpty() || !file.existsAsFile())
        return false;
    return loadPresetFromPath (store, file.getFullPathName().toStdString());
}

bool loadPresetFromPath (PresetStore& store, const std::string& path)
{
    const auto xml = parsePresetXml (path);
    if (xml == nullptr)
        return false;

    auto& state = store.getParameterState();
    static const juce::String presetRoot{"zorvathPreset"};
    // Validation runs before anything is applied, so a rejected file leaves every parameter as it
    // was.
    if (!validateSlotXml (*xml, state, &presetRoot, 1, {}))
        return false;

    const auto parsed = juce::ValueTree::fromXml (*xml);
    if (!parsed.isValid())
        return false;

    auto tree = toFlatParameterTree (parsed, state.state.getType());
    if (!sanitiseParamList (tree, state, {}))
        return false;

    // Loading a preset never switches the bypass.
    setParamChild (tree, ParameterIds::bypassOn, currentBypass (state));
    // Values were set one by one with host notification. The tree itself is installed only when
    // none of its PARAMs matched a parameter, and the bypass entry is refreshed first so that
    // replaceState keeps the bypass as it stands.
    if (applyParameterValues (tree, state))
        return true;

    setParamChild (tree, ParameterIds::bypassOn, currentBypass (state));
    state.replaceState (tree);
    return true;
}

PresetSaveResult savePresetToFile (PresetStore& store, const juce::File& named, PresetSaveMode mode)
{
    // Overwriting the user's linked preset writes where the link leads and keeps the link. A link
    // that leads nowhere is left alone rather than made into a local file or a new target.
    auto file = named;
    // Only replaceThroughLinks follows a link; in the other modes a link at named is itself the
    // target, and replaceExisting replaces the link rather than what it points at.
    if (mode == PresetSaveMode::replaceThroughLinks && named.isSymbolicLink())
    {
        file = PresetPaths::finalLinkTarget (named);
        if (file == juce::File())
            return failure (PresetSaveResult::replaceFailed, "Linked preset target is missing.");
    }

    const bool keepExisting = mode == PresetSaveMode::keepExisting;
    const auto parent = file.getParentDirectory();
    if (!parent.isDirectory() && !parent.createDirectory().wasOk())
        return failure (PresetSaveResult::parentFolderFailed, "Failed to create preset parent directory.");

    // A dangling link counts as taken too. The commit mode is passed on, so the writer can report
    // targetExists as well.
    if (keepExisting && (file.existsAsFile() || file.isSymbolicLink()))
        return targetExistsResult();

    // An existing file needs its own write access, while a new file needs its folder's.
    const bool canWrite = file.existsAsFile() ? file.hasWriteAccess() : parent.hasWriteAccess();
    if (!canWrite)
        return failure (PresetSaveResult::writeAccessDenied, "Write access denied for preset target.");

    auto state = store.getParameterState().copyState();
    // copyState returns a copy, so removing the active-slot marker leaves the live state as it
    // was.
    state.removeProperty (isStateAProperty, nullptr);
    const auto xml = state.isValid() ? state.createXml() : nullptr;
    if (xml == nullptr)
        return failure (PresetSaveResult::serialiseFailed, "Could not serialise preset state.");

    const auto commit =
        keepExisting ? AtomicFileWriter::Commit::keepExisting : AtomicFileWriter::Commit::replaceExisting;
    // The writer has checked every byte before the rename; the file is whole or untouched.
    return saveResultOf (AtomicFileWriter::write (file, *xml, commit));
}

namespace
{
PresetPaths::MoveOutcome moveOver (const std::string& from, const std::string& target, PresetSaveMode mode)
{
    if (mode == PresetSaveMode::keepExisting)
        return PresetPaths::moveWithoutReplacing (from, target);
    return PresetPaths::replaceAtomically (from, target) ? PresetPaths::MoveOutcome::moved
                                                         : PresetPaths::MoveOutcome::failed;
}

// A file that JUCE's strings cannot name (a Latin-1 name reads as another one): the whole preset
// goes to a hidden name beside it by the usual save, then takes the file's place by its bytes.
PresetSaveResult saveThroughStandIn (PresetStore& store, std::string target, PresetSaveMode mode)
{
    if (mode == PresetSaveMode::replaceThroughLinks && isSymbolicLink (target))
    {
        target = PresetPaths::finalLinkTarget (target);
        if (target.empty())
            return failure (PresetSaveResult::replaceFailed, "Linked preset target is missing.");
    }

    const auto folderPath = target.substr (0, target.find_last_of ('/'));
    const juce::File folder{juce::String (folderPath)};
    if (folderPath.empty() || folderPath == target || folder.getFullPathName().toStdString() != folderPath ||
        !folder.isDirectory())
        return failure (PresetSaveResult::temporaryOpenFailed, "Failed to open temporary preset file.");

    // A hidden, unique name beside the target, so listing never shows the half-made preset;
    // TemporaryFile removes it whenever it is left behind.
    const juce::TemporaryFile standIn (folder.getChildFile ("preset.zix"),
                                       juce::TemporaryFile::useHiddenFile);
    const auto written = savePresetToFile (store, standIn.getFile(), PresetSaveMode::keepExisting);
    if (written.code == PresetSaveResult::targetExists)
        return failure (PresetSaveResult::temporaryOpenFailed, "Failed to open temporary preset file.");
    if (!written.wasSaved())
        return written;

    const auto moved = moveOver (standIn.getFile().getFullPathName().toStdString(), target, mode);
    if (moved == PresetPaths::MoveOutcome::targetExists)
        return targetExistsResult();
    if (moved == PresetPaths::MoveOutcome::failed)
        return failure (PresetSaveResult::replaceFailed,
                        "Failed to replace preset target with temporary file.");

    std::error_code error;
    // The move is confirmed by the result: an ordinary, non-empty file must now hold the target's
    // name.
    if (!PresetPaths::isRegularFile (target) || std::filesystem::file_size (target, error) == 0 || error)
        return failure (PresetSaveResult::replaceFailed, "Preset file missing after commit.");
    return {};
}
} // namespace

PresetSaveResult savePresetToPath (PresetStore& store, const std::string& path, PresetSaveMode mode)
{
    const juce::File file{juce::String (path)};
    if (file.getFullPathName().toStdString() == path)
        return savePresetToFile (store, file, mode);
    return saveThroughStandIn (store, path, mode);
}

juce::Array<juce::File> findPresetFiles (const PresetStore& store)
{
    return PresetPaths::listPresetFiles (store.getPresetsRoot());
}
