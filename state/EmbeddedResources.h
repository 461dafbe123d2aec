#pragma once

#include <cstddef>

// The data files compiled into the plug-in: factory presets, images and fonts. The editor and
// fonts use BinaryData's arrays by identifier directly; the factory installation finds presets
// through these functions.
namespace EmbeddedResources
{
// The resource whose identifier (for example "Default_zix") has the same 31-based hash as
// name, or null with size 0. Allocates nothing; the result points into read-only data.
const char* findEmbeddedResource (const char* name, int& size);

// Number of resources, and entry i of the identifier and file-name tables.
int getNumResources();
const char* getIdentifier (int index);
const char* getFileName (int index);
} // namespace EmbeddedResources

using EmbeddedResources::findEmbeddedResource;
