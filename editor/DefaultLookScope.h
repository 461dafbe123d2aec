#pragma once

#include "ui/toolkit/ZixGlobalLNF.h"

// While any editor is open, JUCE's default look-and-feel answers typeface requests with the
// embedded fonts: JUCE asks only the default look for fonts it makes by name (text fields,
// menus, tooltips), and on Linux names resolve only to installed fonts. Shared by every editor
// of the process through juce::SharedResourcePointer; the last one to close puts JUCE's own
// default back, so nothing of the plug-in stays installed after it unloads.
class DefaultLookScope
{
public:
    DefaultLookScope()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        juce::Typeface::clearTypefaceCache();
    }

    ~DefaultLookScope()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

private:
    ZixGlobalLNF look;

    JUCE_DECLARE_NON_COPYABLE (DefaultLookScope)
};
