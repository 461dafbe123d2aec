/*
 * Checks the sizing helpers in zixZavezuv::detail against the natural size 896 × 528 and the four
 * interface sizes 75, 100, 150 and 200 %. Each test passes plain values (a percent, a rectangle, a
 * predicate, a display list or a property set) and compares the result, so no window or message
 * loop is involved.
 */
#include "editor/ZavezuvSurfaceDetail.h"

#include <gtest/gtest.h>

#include <set>

using namespace zixZavezuv::detail;

TEST (ZavezuvSurfaceDetail, SizesInPixelsAtTheNaturalSize)
{
    // Each side is scaled on its own: 896 × 0.75 = 672 and 528 × 0.75 = 396.
    EXPECT_EQ (sizeForPercent (75, 896, 528), juce::Point<int> (672, 396));
    EXPECT_EQ (sizeForPercent (100, 896, 528), juce::Point<int> (896, 528));
    EXPECT_EQ (sizeForPercent (150, 896, 528), juce::Point<int> (1344, 792));
    EXPECT_EQ (sizeForPercent (200, 896, 528), juce::Point<int> (1792, 1056));
}

TEST (ZavezuvSurfaceDetail, ChoosesTheLargestFittingSizeNotAboveTheRequest)
{
    struct Case
    {
        int requested;
        std::set<int> fitting;
        int expected;
    };

    const Case cases[] = {
        {200, {75, 100, 150, 200}, 200},
        {200, {75, 100, 150}, 150},
        {150, {75, 100, 150, 200}, 150},
        {100, {75, 100, 150, 200}, 100},
        {150, {75}, 75},
        {200, {}, 75}, // 75 whatever the display
        {75, {}, 75},
        {120, {75, 100, 150, 200}, 100}, // not an interface size
        {120, {75}, 75},
        {0, {75, 100}, 100},
        {175, {75, 100, 150, 200}, 100},
    };

    // The cases show that a request other than 75, 100, 150 or 200 (120, 175, 0) is handled as
    // 100. From there, the largest fitting size at or below it wins, and 75 comes back even when
    // the predicate accepts nothing.
    for (const auto& c : cases)
    {
        const auto fits = [&] (int p) { return c.fitting.count (p) > 0; };
        EXPECT_EQ (choosePercent (c.requested, fits), c.expected) << "requested " << c.requested;
    }
}

TEST (ZavezuvSurfaceDetail, FitLeavesRoomAroundTheInterface)
{
    // The margins the cases imply are 32 pixels across and 72 down, so 200 % needs a 1824 × 1128
    // box.
    const juce::Rectangle<int> laptop{0, 0, 1600, 1000};

    // 200 needs 1792 + 32 across; 150 needs 1344 + 32 by 792 + 72.
    EXPECT_FALSE (fitsUserArea (laptop, 200, 896, 528, 1.0));
    EXPECT_TRUE (fitsUserArea (laptop, 150, 896, 528, 1.0));

    // Exactly enough room on both sides fits; one pixel less in either does not.
    EXPECT_TRUE (fitsUserArea ({0, 0, 1824, 1128}, 200, 896, 528, 1.0));
    // 1823 is one short of 1792 + 32, and 1127 is one short of 1056 + 72.
    EXPECT_FALSE (fitsUserArea ({0, 0, 1823, 1128}, 200, 896, 528, 1.0));
    EXPECT_FALSE (fitsUserArea ({0, 0, 1824, 1127}, 200, 896, 528, 1.0));

    // A host that shows the interface at twice its size on screen needs twice the room.
    EXPECT_FALSE (fitsUserArea (laptop, 100, 896, 528, 2.0));
    // At scale 2.0, 75 % occupies 1344 × 792 on screen, which still fits 1600 × 1000, while 100 %
    // needs 1792 across before any margin.
    EXPECT_TRUE (fitsUserArea (laptop, 75, 896, 528, 2.0));

    // A user area smaller than the margins holds nothing.
    EXPECT_FALSE (fitsUserArea ({0, 0, 20, 50}, 75, 896, 528, 1.0));
}

TEST (ZavezuvSurfaceDetail, ChoosesTheDisplayThatHoldsMostOfTheWindow)
{
    juce::Array<juce::Displays::Display> displays;
    juce::Displays::Display left, right;
    left.totalArea = left.userArea = {0, 0, 1600, 1000};
    right.totalArea = right.userArea = {1600, 0, 2560, 1440};
    displays.add (left);
    displays.add (right);

    // The display is chosen by overlap area with the window rectangle, not by where its top-left
    // corner lies.
    EXPECT_EQ (chooseDisplay (displays, {100, 100, 900, 500})->totalArea, left.totalArea);
    // The window spans x 1200 to 2100, so it overlaps the left display by 400 pixels across and
    // the right one by 500.
    EXPECT_EQ (chooseDisplay (displays, {1200, 100, 900, 500})->totalArea, right.totalArea);
    // Equal overlap: the later display.
    EXPECT_EQ (chooseDisplay (displays, {1100, 100, 1000, 500})->totalArea, right.totalArea);
    // Off every display: the last one.
    EXPECT_EQ (chooseDisplay (displays, {-5000, -5000, 100, 100})->totalArea, right.totalArea);
    // With no displays the result is nullptr, so it must be checked before it is dereferenced.
    EXPECT_EQ (chooseDisplay ({}, {0, 0, 10, 10}), nullptr);
}

TEST (ZavezuvSurfaceDetail, HostSizeMatchesWithinOnePixelAndOwnSizeExactly)
{
    const juce::Point<int> own150{1344, 792};

    // Each axis may be one pixel off the 150 % size 1344 × 792, in either direction.
    EXPECT_EQ (matchHostScale ({1345, 791}, own150, 896, 528), 150);
    EXPECT_EQ (matchHostScale ({1343, 793}, own150, 896, 528), 150);
    // 1347 is three pixels off across and 790 is two pixels off down, so neither matches and 0 is
    // returned.
    EXPECT_EQ (matchHostScale ({1347, 792}, own150, 896, 528), 0);
    EXPECT_EQ (matchHostScale ({1344, 790}, own150, 896, 528), 0);
    // The host size is exact, but the editor's own size 1345 × 792 is not the 150 % size, so the
    // result is still 0.
    EXPECT_EQ (matchHostScale ({1344, 792}, {1345, 792}, 896, 528), 0);
    EXPECT_EQ (matchHostScale ({672, 396}, {672, 396}, 896, 528), 75);
    EXPECT_EQ (matchHostScale ({1792, 1056}, {1792, 1056}, 896, 528), 200);
}

// A host window of any size gets the largest size it holds whole, within the pixel a host may be
// off; smaller than the smallest, the smallest.
TEST (ZavezuvSurfaceDetail, LargestSizeAWindowHoldsWhole)
{
    const struct
    {
        juce::Point<int> area;
        int expected;
    } cases[] = {{{1792, 1056}, 200}, {{1791, 1055}, 200}, {{1790, 1056}, 150}, {{1500, 900}, 150},
                 {{1343, 791}, 150},  {{1342, 792}, 100},  {{2000, 800}, 150},  {{896, 528}, 100},
                 {{895, 2000}, 100},  {{894, 528}, 75},    {{600, 300}, 75},    {{0, 0}, 75}};

    // 1791 × 1055 still counts as 200 % thanks to the one-pixel allowance, but 1790 does not. Both
    // axes must hold the size, so 2000 × 800 gives 150 because of its height. Anything under 75 %,
    // even 0 × 0, gives 75.
    for (const auto& c : cases)
        EXPECT_EQ (largestPercentWithin (c.area, 896, 528), c.expected) << c.area.toString();
}

TEST (ZavezuvSurfaceDetail, StoredPercentOtherThanAnInterfaceSizeGives100)
{
    const struct
    {
        const char* stored;
        int expected;
    } cases[] = {{"150", 150}, {"75", 75},   {"200", 200}, {"100", 100}, {"120", 100},
                 {"0", 100},   {"-75", 100}, {"abc", 100}, {"", 100}};

    for (const auto& c : cases)
    {
        juce::PropertySet settings;
        // The value is stored as text under the "percent" key, so a non-numeric or empty string
        // has to fall back as well.
        settings.setValue ("percent", c.stored);
        EXPECT_EQ (storedPercentOr100 (settings), c.expected) << "stored '" << c.stored << "'";
    }

    // A property set with no "percent" key also gives 100.
    EXPECT_EQ (storedPercentOr100 (juce::PropertySet()), 100);
}
