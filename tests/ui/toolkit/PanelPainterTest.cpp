/*
 * Tests for the dialog-panel painter: its stack blur, the blurred shadow images it builds and
 * caches from a size, colour, blur radius and corner size, and what paintDialogPanel draws into a
 * graphics context. Shadow images persist across calls, so tests read shadowCacheSize before and
 * after painting to show when an image is reused rather than rendered again. Images are compared
 * pixel by pixel with countDifferentPixels, and several tests draw the expected picture by hand
 * from the same helpers.
 */
#include "ui/toolkit/PanelPainter.h"
#include "ToolkitTestSupport.h"
#include "ui/toolkit/PanelPainterDetail.h"

#include <gtest/gtest.h>

using namespace ToolkitTestSupport;

namespace
{
// Only the first shadow, opaque, and nothing else: what reaches the image is the shadow alone.
PanelStyle shadowOnlyStyle()
{
    PanelStyle style;
    style.shadow1 = {juce::Colours::black, 8, 0.0f, 0.0f};
    style.shadow2 = {juce::Colours::transparentBlack, 4, 0.0f, 0.0f};
    style.fillTop = style.fillBottom = style.outlineColour = juce::Colours::transparentBlack;
    style.highlightColour = style.shadeColour = juce::Colours::transparentBlack;
    return style;
}
} // namespace

// The multiplier and shift for each blur radius are checked against fixed values for radii 0 to 15
// and radius 254.
TEST (PanelPainter, StackBlurTablesMatchTheStandardOnes)
{
    const std::uint32_t multipliers[] = {512, 512, 456, 512, 328, 456, 335, 512,
                                         405, 328, 271, 456, 388, 335, 292, 512};
    const int shifts[] = {9, 11, 12, 13, 13, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16, 17};
    for (int r = 0; r < 16; ++r)
    {
        EXPECT_EQ (PanelPainterDetail::stackBlurMultiplier (r), multipliers[r]) << "radius " << r;
        EXPECT_EQ (PanelPainterDetail::stackBlurShift (r), shifts[r]) << "radius " << r;
    }
    EXPECT_EQ (PanelPainterDetail::stackBlurMultiplier (254), 259u);
    EXPECT_EQ (PanelPainterDetail::stackBlurShift (254), 24);
}

TEST (PanelPainter, BlurKeepsFlatAreasAndSpreadsAPointEvenly)
{
    // A uniform opaque image stays unchanged everywhere, corners included, so the blur does not
    // fade towards the edges.
    juce::Image flat (juce::Image::ARGB, 40, 30, false);
    flat.clear (flat.getBounds(), juce::Colour (0xFF804020));
    PanelPainterDetail::stackBlur (flat, 6);
    for (auto [x, y] : {std::pair{0, 0}, {39, 29}, {20, 15}})
        EXPECT_EQ (flat.getPixelAt (x, y).getARGB(), 0xFF804020u) << x << "," << y;

    // One white pixel blurred at radius 3 spreads evenly in x and y, grows weaker away from the
    // centre, and reaches nothing 6 px away.
    juce::Image dot (juce::Image::ARGB, 41, 41, true);
    dot.setPixelAt (20, 20, juce::Colours::white);
    PanelPainterDetail::stackBlur (dot, 3);
    const auto centre = dot.getPixelAt (20, 20).getAlpha();
    EXPECT_GT (centre, 0);
    EXPECT_EQ (dot.getPixelAt (17, 20).getAlpha(), dot.getPixelAt (23, 20).getAlpha());
    EXPECT_EQ (dot.getPixelAt (20, 17).getAlpha(), dot.getPixelAt (20, 23).getAlpha());
    EXPECT_LT (dot.getPixelAt (18, 20).getAlpha(), centre);
    EXPECT_EQ (dot.getPixelAt (20, 26).getAlpha(), 0) << "beyond the radius";
}

TEST (PanelPainter, ShadowImageSizeAndPlacement)
{
    // Worked: radius 52 pads by 110 on each side, so 496 x 196 grows to 716 x 416.
    const auto image = getCachedShadowImage (496, 196, juce::Colour (0x7A000000), 52, 12.0f);
    EXPECT_EQ (image.getWidth(), 716);
    EXPECT_EQ (image.getHeight(), 416);
    EXPECT_EQ (PanelPainterDetail::shadowPadding (52), 110);

    // Radius 0 and 1 are drawn as 2: same image, same padding.
    const auto before = PanelPainterDetail::shadowCacheSize();
    // Three calls add a single cache entry, because radius 0 and radius 1 share the radius 2
    // image.
    const auto two = getCachedShadowImage (50, 40, juce::Colours::black, 2, 6.0f);
    EXPECT_EQ (getCachedShadowImage (50, 40, juce::Colours::black, 0, 6.0f), two);
    EXPECT_EQ (getCachedShadowImage (50, 40, juce::Colours::black, 1, 6.0f), two);
    EXPECT_EQ (PanelPainterDetail::shadowCacheSize(), before + 1);
    EXPECT_EQ (PanelPainterDetail::shadowPadding (0), PanelPainterDetail::shadowPadding (2));

    // Non-positive sizes still give an image: width 1 plus the padding on both sides.
    const auto empty = getCachedShadowImage (0, -5, juce::Colours::black, 4, 2.0f);
    EXPECT_EQ (empty.getWidth(), 1 + 2 * PanelPainterDetail::shadowPadding (4));
}

// The second panel of a size paints from the cache and looks exactly like the first.
TEST (PanelPainter, SecondPaintUsesTheCacheAndIsPixelIdentical)
{
    const auto style = makeStandardPanelStyle();
    const auto paint = [&] (juce::Graphics& g)
    {
        g.setColour (juce::Colours::black);
        paintDialogPanel (g, style, {20.0f, 20.0f, 333.0f, 177.0f});
    };
    // The second paint must add no cache entry and match the first paint exactly.
    const auto first = render (380, 220, paint);
    const auto cached = PanelPainterDetail::shadowCacheSize();
    const auto second = render (380, 220, paint);

    EXPECT_EQ (PanelPainterDetail::shadowCacheSize(), cached) << "the second paint rendered a new shadow";
    EXPECT_EQ (countDifferentPixels (first, second), 0);

    // And the cached image is the one a fresh render gives.
    const auto w = 333 + 16, h = 177 + 16;
    // The shadow's body is the panel size plus 16 in each direction. Filling that rounded body
    // with the shadow colour at the padding offset and blurring it by hand must give the cached
    // image.
    const auto fromCache = getCachedShadowImage (w, h, style.shadow1.colour, style.shadow1.blurRadius, 12.0f);
    const auto pad = PanelPainterDetail::shadowPadding (style.shadow1.blurRadius);
    juce::Image fresh (juce::Image::ARGB, w + 2 * pad, h + 2 * pad, true);
    {
        juce::Graphics g (fresh);
        g.setColour (style.shadow1.colour);
        g.fillRoundedRectangle ((float)pad, (float)pad, (float)w, (float)h, 12.0f);
    }
    PanelPainterDetail::stackBlur (fresh, style.shadow1.blurRadius);
    EXPECT_EQ (countDifferentPixels (fromCache, fresh), 0);
}

TEST (PanelPainter, PanelLooksDarkAndRoundedAndLeavesTheContextAsItWas)
{
    const auto image =
        render (200, 120,
                [] (juce::Graphics& g)
                {
                    g.setColour (juce::Colours::red);
                    paintDialogPanel (g, makeStandardPanelStyle(), {10.0f, 10.0f, 180.0f, 100.0f});
                    g.fillRect (0, 0, 2, 2); // still the caller's brush, and no clip left behind
                });
    // Pixel (0,0) shows that the caller's red brush and full clip survive the call; (10,10) is the
    // panel's rounded corner; (5,60) lies left of the panel, where no shadow may spill.
    EXPECT_EQ (image.getPixelAt (0, 0).getARGB(), 0xFFFF0000u);
    EXPECT_EQ (image.getPixelAt (10, 10).getAlpha(), 0) << "corner must be rounded";
    EXPECT_EQ (image.getPixelAt (5, 60).getAlpha(), 0) << "shadow must stay inside the panel";

    // The middle is dark and nearly opaque, and the top edge row is lighter than it.
    const auto middle = image.getPixelAt (100, 60);
    EXPECT_GT (middle.getAlpha(), 200);
    EXPECT_LT (middle.getBrightness(), 0.15f);
    EXPECT_GT (image.getPixelAt (100, 10).getBrightness(), middle.getBrightness()) << "outline is lighter";
}

// A component's paint inherits whatever colour its parent's paint set last; the shadows must
// stay black with their own alpha, and look as a black mask fill would.
TEST (PanelPainter, ShadowsStayBlackWhateverTheBrushOnEntry)
{
    const auto paintWith = [] (juce::Colour brush)
    {
        return render (100, 100,
                       [brush] (juce::Graphics& g)
                       {
                           g.setColour (brush);
                           paintDialogPanel (g, shadowOnlyStyle(), {10.0f, 10.0f, 80.0f, 80.0f});
                       });
    };
    // The black-brush render is the reference: an opaque centre with no colour at all; white, blue
    // and transparent brushes must give identical pixels.
    const auto black = paintWith (juce::Colours::black);
    const auto centre = black.getPixelAt (50, 50);
    EXPECT_GT (centre.getAlpha(), 200);
    EXPECT_EQ (centre.getRed() + centre.getGreen() + centre.getBlue(), 0);

    for (auto brush : {juce::Colours::white, juce::Colours::blue, juce::Colours::transparentWhite})
        EXPECT_EQ (countDifferentPixels (paintWith (brush), black), 0) << brush.toDisplayString (true);

    // The same pixels the mask fill with a black brush gives.
    const auto maskFilled =
        render (100, 100,
                [] (juce::Graphics& g)
                {
                    // Hand-made mask fill: clip to the panel's rounded outline, then draw the
                    // cached radius 8 image, offset by its padding, with a black brush filling its
                    // alpha.
                    juce::Path outline;
                    outline.addRoundedRectangle (10.0f, 10.0f, 80.0f, 80.0f, 12.0f);
                    g.reduceClipRegion (outline);
                    const auto pad = PanelPainterDetail::shadowPadding (8);
                    g.setColour (juce::Colours::black);
                    g.drawImageAt (getCachedShadowImage (80, 80, juce::Colours::black, 8, 12.0f), 10 - pad,
                                   10 - pad, true);
                });
    // With a tolerance of 1 per channel, no pixel may differ.
    EXPECT_LE (countDifferentPixels (maskFilled, black, 1), 0);
}

TEST (PanelPainter, TinyBoundsPaintWithoutNegativeSizes)
{
    // Sizes below 3 px are painted; the check is only that rendering finishes with a valid image.
    for (auto size : {0.0f, 1.0f, 2.0f, 2.9f})
    {
        const auto image =
            render (20, 20,
                    [size] (juce::Graphics& g) {
                        paintDialogPanel (g, makeStandardPanelStyle(), {5.0f, 5.0f, size, size});
                    });
        EXPECT_TRUE (image.isValid());
    }
}

// A 200 % window paints the shadow from an image made at that scale: the same look, sharper.
TEST (PanelPainter, ScaledContextGivesTheSameLook)
{
    const auto paintAt = [] (float scale)
    {
        return render (juce::roundToInt (240 * scale), juce::roundToInt (160 * scale),
                       [scale] (juce::Graphics& g)
                       {
                           g.addTransform (juce::AffineTransform::scale (scale));
                           paintDialogPanel (g, makeStandardPanelStyle(), {20.0f, 20.0f, 200.0f, 120.0f});
                       });
    };
    // Two renders at 200 % match exactly, and the second adds no cache entry, so the 2x shadow
    // image is reused.
    const auto single = paintAt (1.0f);
    const auto twice = paintAt (2.0f);
    const auto cached = PanelPainterDetail::shadowCacheSize();
    EXPECT_EQ (countDifferentPixels (paintAt (2.0f), twice), 0);
    EXPECT_EQ (PanelPainterDetail::shadowCacheSize(), cached);

    int checked = 0;
    // Worked: 15 rows and 17 columns give 255 samples, each 2x pixel within 6 of the 1x pixel at
    // half its coordinates.
    for (int y = 30; y < 130; y += 7)
        for (int x = 30; x < 210; x += 11)
        {
            EXPECT_TRUE (isCloseTo (twice.getPixelAt (2 * x, 2 * y), single.getPixelAt (x, y), 6))
                << x << "," << y;
            ++checked;
        }
    EXPECT_GT (checked, 100);
}
