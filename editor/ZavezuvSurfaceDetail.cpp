/*
 * Size arithmetic for the scalable wrapper, all in plain integers and doubles. It picks an allowed
 * percent for a request, for a host window or for the settings, tests a size against a display's
 * user area, and picks the display a window lies on. It also screens a settings file before it is
 * read.
 */
#include "editor/ZavezuvSurfaceDetail.h"

#include "state/BinaryXml.h"

namespace zixZavezuv::detail
{
bool isInterfacePercent (int percent) noexcept
{
    return std::find (interfacePercents.begin(), interfacePercents.end(), percent) != interfacePercents.end();
}

juce::Point<int> sizeForPercent (int percent, int contentWidth, int contentHeight) noexcept
{
    // Integer division truncates. For example, 75 × 801 / 100 gives 600.
    return {percent * contentWidth / 100, percent * contentHeight / 100};
}

int choosePercent (int requested, const std::function<bool (int)>& fits)
{
    if (!isInterfacePercent (requested))
        return fits (100) ? 100 : 75;

    // 75 is taken even if it does not fit. For example, a request for 150 where only 100 fits
    // gives 100.
    int taken = 75;

    for (auto percent : {100, 150, 200})
        if (requested >= percent && fits (percent))
            taken = percent;

    return taken;
}

const juce::Displays::Display* chooseDisplay (const juce::Array<juce::Displays::Display>& displays,
                                              juce::Rectangle<int> screenBounds)
{
    const juce::Displays::Display* best = nullptr;
    // Starting below zero means the first display is always taken, even with no overlap. The >=
    // comparison lets later displays win ties.
    long long bestOverlap = -1;

    for (const auto& display : displays)
    {
        const auto overlap = display.totalArea.getIntersection (screenBounds);
        const auto area = (long long)overlap.getWidth() * (long long)overlap.getHeight();

        if (area >= bestOverlap)
        {
            bestOverlap = area;
            best = &display;
        }
    }

    return best;
}

int largestPercentWithin (juce::Point<int> area, int contentWidth, int contentHeight) noexcept
{
    int taken = 75;

    for (auto percent : interfacePercents)
    {
        const auto size = sizeForPercent (percent, contentWidth, contentHeight);

        // One pixel of slack. For example, an 800×600 interface in a 1199×899 window still gives
        // 150, because 150 needs 1200×900.
        if (size.x <= area.x + 1 && size.y <= area.y + 1)
            taken = percent;
    }

    return taken;
}

bool fitsUserArea (juce::Rectangle<int> userArea, int percent, int contentWidth, int contentHeight,
                   double screenScale)
{
    // 32 px across and 72 px down are kept free for decorations. For example, a 1920×1080 area
    // with screenScale 1 fits 200 for a 900×500 interface, since 1888 ≥ 1800 and 1008 ≥ 1000.
    const auto roomX = (double)juce::jmax (0, userArea.getWidth() - 32);
    const auto roomY = (double)juce::jmax (0, userArea.getHeight() - 72);

    return roomX * 100.0 >= (double)percent * contentWidth * screenScale &&
           roomY * 100.0 >= (double)percent * contentHeight * screenScale;
}

int matchHostScale (juce::Point<int> hostSize, juce::Point<int> ownSize, int contentWidth, int contentHeight)
{
    for (auto percent : interfacePercents)
    {
        const auto expected = sizeForPercent (percent, contentWidth, contentHeight);

        if (std::abs (hostSize.x - expected.x) <= 1 && std::abs (hostSize.y - expected.y) <= 1 &&
            ownSize == expected)
            return percent;
    }

    return 0;
}

int storedPercentOr100 (const juce::PropertySet& settings)
{
    const auto stored = settings.getIntValue ("percent", 100);
    return isInterfacePercent (stored) ? stored : 100;
}

bool settingsFileIsSafeToRead (const juce::File& file)
{
    if (!file.existsAsFile())
        return true;

    // The size is checked before the file is loaded, so an oversized file is never read into
    // memory.
    if (file.getSize() > maxSettingsFileBytes)
        return false;

    juce::MemoryBlock text;
    return file.loadFileAsData (text) &&
           BinaryXml::isSafeToParse (static_cast<const char*> (text.getData()), text.getSize());
}
} // namespace zixZavezuv::detail
