#include "editor/ShortcutPreference.h"

#include "editor/ShortcutSubscription.h"
#include "engine/ZorvathAudioProcessor.h"
#include "state/AtomicFileWriter.h"

#include <sys/stat.h>

namespace zixUiShortcuts
{
namespace
{
constexpr int maxPreferenceBytes = 3;

// Opening anything but a plain file could block (a named pipe waits for a writer) and would
// hang the host's message thread.
bool isPlainFile (const juce::File& file)
{
    struct stat info;
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace

juce::PropertiesFile::Options preferenceFileOptions (const juce::String& product)
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Zavezuv-" + product + "-Shortcuts";
    options.filenameSuffix = "pref";
    options.folderName = "Tovrin";
    options.osxLibrarySubFolder = "Application Support";
    return options;
}

juce::File preferenceFile (const juce::String& product)
{
    const auto options = preferenceFileOptions (product);
    const auto defaultFile = options.getDefaultFile();
#if JUCE_MAC || JUCE_IOS
    return defaultFile;
#else
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (options.folderName)
        .getChildFile (defaultFile.getFileName());
#endif
}

bool readPreference (const juce::File& file, std::atomic<int>& word)
{
    if (!isPlainFile (file))
        return false;

    juce::FileInputStream stream (file);
    if (!stream.openedOk())
        return false;

    char bytes[maxPreferenceBytes] = {};
    const auto numRead = juce::jmax (0, stream.read (bytes, maxPreferenceBytes));

    // Exactly a digit and a line feed: a carriage return, a missing line feed or any further
    // byte means the file was not written by us, and the word keeps its value.
    if (numRead != 2 || bytes[1] != '\n' || (bytes[0] != '0' && bytes[0] != '1'))
        return false;

    word.store ((bytes[0] == '1' ? shortcutsOnBit : 0) | fromPreferenceBit);
    return true;
}

bool writePreference (const juce::File& file, bool enabled)
{
    if (!file.getParentDirectory().createDirectory() || file.isDirectory())
        return false;

    return AtomicFileWriter::write (file, enabled ? "1\n" : "0\n") == AtomicFileWriter::Result::written;
}

void setShortcutsEnabled (ZorvathAudioProcessor& processor, bool enabled)
{
    const auto value = (enabled ? shortcutsOnBit : 0) | fromPreferenceBit;
    processor.uiShortcutsEnabled.store (value);

    // A file that cannot be written changes nothing else: the switch still holds for this
    // session and the other open editors follow it.
    writePreference (preferenceFile (productName), enabled);

    if (processor.wrapperType != juce::AudioProcessor::wrapperType_Standalone)
        notifySubscribers (&processor.uiShortcutsEnabled, productName, (int)processor.wrapperType, value);
}
} // namespace zixUiShortcuts
