/*
 * Finds compiled-in resources by a 31-based hash of their identifier, and gives indexed access to
 * BinaryData's identifier and file-name tables. The identifier hashes are computed on the first
 * lookup and kept for the process's life; each later lookup hashes its name and scans them in
 * table order.
 */
#include "state/EmbeddedResources.h"

#include <BinaryData.h>

#include <array>
#include <cstdint>

namespace EmbeddedResources
{
namespace
{
// Bytes count as signed 8-bit values whatever the platform's char is, so the hashes match the
// ones the identifiers were given.
std::uint32_t hashName (const char* name)
{
    // Example: "ab" gives 97 * 31 + 98 = 3105. The arithmetic wraps modulo 2^32, and a byte of
    // 0x80 or above adds a negative value.
    std::uint32_t hash = 0;
    for (; *name != 0; ++name)
        hash = hash * 31u +
               static_cast<std::uint32_t> (static_cast<std::int32_t> (static_cast<signed char> (*name)));
    return hash;
}

constexpr auto numResources = static_cast<std::size_t> (BinaryData::namedResourceListSize);

const std::array<std::uint32_t, numResources>& identifierHashes()
{
    static const auto hashes = []
    {
        std::array<std::uint32_t, numResources> result{};
        for (std::size_t i = 0; i < numResources; ++i)
            result[i] = hashName (BinaryData::namedResourceList[i]);
        return result;
    }();
    return hashes;
}
} // namespace

const char* findEmbeddedResource (const char* name, int& size)
{
    // Reset first so that every null return leaves size at 0; an empty name finds nothing.
    size = 0;
    if (name == nullptr || *name == 0)
        return nullptr;

    const auto hash = hashName (name);
    const auto& hashes = identifierHashes();
    // The first identifier whose hash matches wins.
    for (std::size_t i = 0; i < numResources; ++i)
        if (hashes[i] == hash)
            return BinaryData::getNamedResource (BinaryData::namedResourceList[i], size);

    return nullptr;
}

int getNumResources()
{
    return BinaryData::namedResourceListSize;
}

const char* getIdentifier (int index)
{
    return index >= 0 && index < getNumResources() ? BinaryData::namedResourceList[index] : nullptr;
}

const char* getFileName (int index)
{
    return index >= 0 && index < getNumResources() ? BinaryData::originalFilenames[index] : nullptr;
}
} // namespace EmbeddedResources
