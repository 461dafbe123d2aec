/*
 * Gives each scanned preset file a key of its own. sequenceLength checks one UTF-8 sequence
 * against Unicode's well-formed ranges, and isUtf8 and escapeMalformedBytes walk a path with it.
 * uniqueKeys groups the files by plain key, and keeperOf picks at most one file in each group to
 * keep that key. The rest are sorted by path bytes and given firstFreeKey against a taken set that
 * grows with every key handed out.
 */
#include "editor/presets/PresetKeyDetail.h"

#include "state/PresetStore.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

namespace PresetKeys
{
namespace
{
// Whether an encoded surrogate (lead ED, second byte A0 to BF) counts as well-formed.
enum class Surrogates
{
    refused,
    accepted
};

// The length of the UTF-8 sequence that starts at pos, or 0 when it is not well-formed there
// (Unicode's table of well-formed byte sequences; encoded surrogates only when accepted).
size_t sequenceLength (const std::string& bytes, size_t pos, Surrogates surrogates)
{
    // Past the end it yields 0, which fails every continuation check, so a cut-off sequence gives
    // 0.
    const auto byteAt = [&bytes, pos] (size_t i)
    { return pos + i < bytes.size() ? static_cast<unsigned char> (bytes[pos + i]) : 0u; };

    const auto lead = byteAt (0);
    if (lead < 0x80)
        return 1;

    size_t length = 0;
    unsigned int low = 0x80, high = 0xBF; // the range of the second byte
    // C0, C1, F5 to FF and a lone continuation byte never start a sequence; e.g. C3 A4 gives 2.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return 0;

    // Only the second byte's range narrows; e.g. E0 80 80 fails because 80 is below A0.
    if (lead == 0xE0)
        low = 0xA0; // no overlong form
    else if (lead == 0xED && surrogates == Surrogates::refused)
        high = 0x9F; // U+D800 to U+DFFF
    else if (lead == 0xF0)
        low = 0x90; // no overlong form
    else if (lead == 0xF4)
        high = 0x8F; // nothing beyond U+10FFFF

    if (byteAt (1) < low || byteAt (1) > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (byteAt (i) < 0x80 || byteAt (i) > 0xBF)
            return 0;
    return length;
}

// An empty string is UTF-8.
bool isUtf8 (const std::string& bytes, Surrogates surrogates)
{
    for (size_t pos = 0; pos < bytes.size();)
    {
        const auto length = sequenceLength (bytes, pos, surrogates);
        if (length == 0)
            return false;
        pos += length;
    }
    return true;
}

// An index no file has, meaning none keeps the key.
constexpr size_t noFile = std::numeric_limits<size_t>::max();

// The one file of those sharing a plain key that keeps it, or noFile.
size_t keeperOf (const std::vector<ScannedFile>& files, const std::vector<size_t>& sharing)
{
    // A lone file keeps its key if its path is UTF-8 with surrogates allowed; a path holding byte
    // E4 alone does not.
    if (sharing.size() == 1)
        return isUtf8 (files[sharing.front()].relativePath, Surrogates::accepted) ? sharing.front() : noFile;

    auto keeper = noFile;
    for (const auto i : sharing)
    {
        const auto& path = files[i].relativePath;
        // Among several files only strictly well-formed paths compete, shortest first, then lowest
        // bytes; if none qualifies, every file in the group is renamed.
        if (!isWellFormedUtf8 (path))
            continue;
        if (keeper == noFile)
        {
            keeper = i;
            continue;
        }
        const auto& best = files[keeper].relativePath;
        if (path.size() < best.size() || (path.size() == best.size() && path < best))
            keeper = i;
    }
    return keeper;
}

// E.g. User/B\xe4ss.zix tries User/B%E4ss, then User/B%E4ss.zix, then User/B%E4ss.zix (2), (3) and
// so on.
juce::String firstFreeKey (const std::string& relativePath, const std::set<juce::String>& taken)
{
    const auto whole = escapeMalformedBytes (relativePath);
    for (const auto& candidate : {upToPresetExtension (whole), whole})
        if (taken.count (candidate) == 0)
            return candidate;

    for (int number = 2;; ++number)
        if (auto numbered = whole + " (" + juce::String (number) + ")"; taken.count (numbered) == 0)
            return numbered;
}
} // namespace

// Case-sensitive and at the last occurrence: Warm.ZIX stays whole, while Pad.zix.zix gives
// Pad.zix.
juce::String upToPresetExtension (const juce::String& text)
{
    const auto cut = text.lastIndexOf (PresetStore::presetExtension);
    return cut >= 0 ? text.substring (0, cut) : text;
}

bool isWellFormedUtf8 (const std::string& bytes)
{
    return isUtf8 (bytes, Surrogates::refused);
}

juce::String escapeMalformedBytes (const std::string& bytes)
{
    // Each byte that starts no well-formed sequence becomes %XX, e.g. E4 becomes %E4; a '%'
    // already in the path stays as it is.
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve (bytes.size());
    for (size_t pos = 0; pos < bytes.size();)
    {
        if (const auto length = sequenceLength (bytes, pos, Surrogates::refused); length > 0)
        {
            text.append (bytes, pos, length);
            pos += length;
            continue;
        }
        const auto byte = static_cast<unsigned char> (bytes[pos++]);
        text += '%';
        text += hexDigits[byte >> 4];
        text += hexDigits[byte & 0x0F];
    }
    // Only now well-formed: JUCE's conversions must never see the bytes as they came.
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}

std::vector<juce::String> uniqueKeys (const std::vector<ScannedFile>& files)
{
    // std::map orders the groups by plain key, so they are visited the same way on every scan.
    std::map<juce::String, std::vector<size_t>> sharingKey;
    for (size_t i = 0; i < files.size(); ++i)
        sharingKey[files[i].plainKey].push_back (i);

    std::vector<juce::String> keys (files.size());
    std::set<juce::String> taken;
    std::vector<size_t> renamed;
    for (const auto& [plainKey, sharing] : sharingKey)
    {
        // Every plain key is taken before any file is renamed, so a renamed file never takes a
        // plain key, even one whose group has no keeper.
        taken.insert (plainKey);
        const auto keeper = keeperOf (files, sharing);
        for (const auto i : sharing)
        {
            if (i == keeper)
                keys[i] = plainKey;
            else
                renamed.push_back (i);
        }
    }

    // Sorted by path bytes, so the renamed keys do not depend on the order the folder listed the
    // files in.
    std::sort (renamed.begin(), renamed.end(),
               [&files] (size_t a, size_t b) { return files[a].relativePath < files[b].relativePath; });
    for (const auto i : renamed)
    {
        // Each new key is added to taken at once, so later files skip it.
        keys[i] = firstFreeKey (files[i].relativePath, taken);
        taken.insert (keys[i]);
    }
    return keys;
}
} // namespace PresetKeys
