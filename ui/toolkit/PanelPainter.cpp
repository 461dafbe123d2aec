/*
 * Paints rounded translucent panels with soft shadows. paintDialogPanel clips to the rounded
 * outline, then draws the style's two shadows, the vertical fill gradient, a top highlight band, a
 * bottom shade band and the outline, in that order. Each shadow is an image of a filled rounded
 * rectangle blurred with Stack Blur. The images sit in a file-wide cache keyed by size, corner
 * radius, blur and colour, and are drawn at the device's pixel scale. The blur divides by its
 * window's weight with multiply-and-shift tables built once on first use, and PanelPainterDetail
 * exposes those tables, the blur and the cache size.
 */
#include "ui/toolkit/PanelPainter.h"

#include "ui/toolkit/PanelPainterDetail.h"

#include <array>
#include <map>
#include <tuple>
#include <vector>

namespace
{
// Radii above 254 are clamped to it by the table lookups and by stackBlur.
constexpr int maxBlurRadius = 254;

struct BlurTables
{
    std::array<std::uint32_t, maxBlurRadius + 1> multiplier{};
    std::array<int, maxBlurRadius + 1> shift{};
};

// Stack Blur's tables: for each radius the largest shift whose rounded-up multiplier still
// fits in 9 bits, so (sum * multiplier) >> shift approximates the division by (r + 1)^2.
const BlurTables& blurTables()
{
    static const BlurTables tables = []
    {
        BlurTables t;
        for (int r = 0; r <= maxBlurRadius; ++r)
        {
            const auto divisor = (std::uint64_t) (r + 1) * (std::uint64_t) (r + 1);
            int shift = 9;
            // Example for radius 1, divisor 4: shift 10 gives 1027 / 4 = 256 and shift 11 gives
            // 512, both within the limit, while shift 12 would give 1024. So the shift is 11 and
            // the multiplier 512, and (sum * 512) >> 11 is sum / 4.
            while (((std::uint64_t (1) << (shift + 1)) + divisor - 1) / divisor <= 512)
                ++shift;
            t.shift[(size_t)r] = shift;
            t.multiplier[(size_t)r] =
                (std::uint32_t) (((std::uint64_t (1) << shift) + divisor - 1) / divisor);
        }
        return t;
    }();
    return tables;
}

// One line of 4-byte pixels, every byte a channel; reads ahead of where it writes, so the
// line can be blurred in place.
void blurLine (std::uint8_t* first, int count, int stride, int radius, std::vector<std::uint32_t>& stack)
{
    // radius is used unclamped here: callers pass 1..254 and a stack of 2 * radius + 1 entries.
    const auto mul = (std::uint64_t)blurTables().multiplier[(size_t)radius];
    const auto shift = blurTables().shift[(size_t)radius];
    const int stackSize = 2 * radius + 1;
    const int last = count - 1;

    for (int channel = 0; channel < 4; ++channel)
    {
        // at(i) is one channel byte of pixel i along the line. stride is the byte step between
        // pixels: the pixel stride for a row, the line stride for a column.
        auto at = [&] (int i) -> std::uint8_t&
        { return first[(size_t)i * (size_t)stride + (size_t)channel]; };

        std::uint64_t sum = 0, sumIn = 0, sumOut = 0;
        // The window starts centred on pixel 0. Its left half and centre are copies of pixel 0
        // weighted 1..radius+1 (sumOut), and its right half is pixels 1..radius, clamped to the
        // last pixel and weighted radius..1 (sumIn).
        const auto edge = (std::uint32_t)at (0);
        for (int i = 0; i <= radius; ++i)
        {
            stack[(size_t)i] = edge;
            sumOut += edge;
            sum += (std::uint64_t)edge * (std::uint64_t) (i + 1);
        }
        for (int i = 1; i <= radius; ++i)
        {
            const auto p = (std::uint32_t)at (juce::jmin (i, last));
            stack[(size_t)(i + radius)] = p;
            sum += (std::uint64_t)p * (std::uint64_t) (radius + 1 - i);
            sumIn += p;
        }

        int stackPointer = radius;
        for (int x = 0; x < count; ++x)
        {
            // The triangular weights total (radius + 1)^2, which the table's multiply and shift
            // divide out; the result is clamped to 255.
            at (x) = (std::uint8_t)juce::jmin<std::uint64_t> (255, (sum * mul) >> shift);
            sum -= sumOut;

            // Slides one pixel: drops the outgoing half's total, replaces the oldest stack entry
            // with the pixel radius+1 ahead (clamped at the end), and moves the new centre from
            // the incoming half to the outgoing half.
            const int stackStart = (stackPointer + stackSize - radius) % stackSize;
            sumOut -= stack[(size_t)stackStart];

            const auto incoming = (std::uint32_t)at (juce::jmin (x + radius + 1, last));
            stack[(size_t)stackStart] = incoming;
            sumIn += incoming;
            sum += sumIn;

            stackPointer = (stackPointer + 1) % stackSize;
            const auto passing = stack[(size_t)stackPointer];
            sumOut += passing;
            sumIn -= passing;
        }
    }
}

using ShadowKey = std::tuple<int, int, int, int, juce::uint32>;

// The map only grows: getCachedShadowImage adds one entry for each new key.
std::map<ShadowKey, juce::Image>& shadowCache()
{
    // Never destroyed: images may be drawn by panels that outlive static destruction order.
    static auto* cache = new std::map<ShadowKey, juce::Image>();
    return *cache;
}

// On a scaled context (a 150 % or 200 % window) the shadow is drawn from an image made at the
// device's scale, so it lands on whole device pixels without resampling.
void drawShadow (juce::Graphics& g, const PanelShadow& shadow, juce::Rectangle<float> bounds,
                 float cornerRadius)
{
    // A transparent shadow or an empty clip, such as a panel outside the painted area, draws
    // nothing.
    if (shadow.colour.getAlpha() == 0 || g.getClipBounds().isEmpty())
        return;

    // The shadow rect is the panel grown by spread on every side and moved down by offsetY; with
    // spread 4, a 200 x 100 panel gives 208 x 108.
    const int width =
        juce::jmax (1, juce::roundToInt (juce::jmax (0.0f, bounds.getWidth() + 2.0f * shadow.spread)));
    const int height =
        juce::jmax (1, juce::roundToInt (juce::jmax (0.0f, bounds.getHeight() + 2.0f * shadow.spread)));
    const int rectX = juce::roundToInt (bounds.getX() - shadow.spread);
    const int rectY = juce::roundToInt (bounds.getY() - shadow.spread + shadow.offsetY);

    // Shadows are black with the style's alpha whatever colour the caller's context holds: a
    // component's paint inherits the last colour its parent set, which must not tint the
    // shadows. A black image drawn plainly gives the pixels the mask fill would give with a black
    // brush, at a fraction of the cost of JUCE's image-alpha clip.
    const auto black = juce::Colours::black.withAlpha (shadow.colour.getAlpha());
    g.setColour (juce::Colours::black); // full opacity for the image; the caller's state is restored

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // At scale 1, or at an unusable scale, the image is drawn at logical size, moved up and left
    // by its padding so the blur surrounds the rect.
    if (std::abs (scale - 1.0f) < 0.001f || scale <= 0.0f)
    {
        const auto image = getCachedShadowImage (width, height, black, shadow.blurRadius, cornerRadius);
        const int pad = PanelPainterDetail::shadowPadding (shadow.blurRadius);
        if (image.isValid())
            g.drawImageAt (image, rectX - pad, rectY - pad, false);
        return;
    }

    // At other scales, size, blur and corner are multiplied by scale; for example, blur 20 at 2x
    // becomes 40. The transform then removes the padding, scales down by 1 / scale and moves the
    // image to the rect.
    const int blur = juce::roundToInt ((float)juce::jmax (2, shadow.blurRadius) * scale);
    const auto image =
        getCachedShadowImage (juce::roundToInt ((float)width * scale),
                              juce::roundToInt ((float)height * scale), black, blur, cornerRadius * scale);
    const auto pad = (float)PanelPainterDetail::shadowPadding (blur);
    if (image.isValid())
        g.drawImageTransformed (image, juce::AffineTransform::translation (-pad, -pad)
                                           .scaled (1.0f / scale)
                                           .translated ((float)rectX, (float)rectY));
}
} // namespace

namespace PanelPainterDetail
{
// Both lookups clamp to 0..254, so any radius reads a table entry.
std::uint32_t stackBlurMultiplier (int radius)
{
    return blurTables().multiplier[(size_t)juce::jlimit (0, maxBlurRadius, radius)];
}

int stackBlurShift (int radius)
{
    return blurTables().shift[(size_t)juce::jlimit (0, maxBlurRadius, radius)];
}

void stackBlur (juce::Image& image, int radius)
{
    // Radius 0 or below becomes 1, so every call blurs by at least one pixel either side.
    radius = juce::jlimit (1, maxBlurRadius, radius);
    if (!image.isValid())
        return;

    // ARGB gives every pixel the four bytes blurLine expects. blurLine treats each byte alike, so
    // JUCE's premultiplied colour and alpha blur together.
    image = image.convertedToFormat (juce::Image::ARGB);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);
    // One stack is reused for every row and column.
    std::vector<std::uint32_t> stack ((size_t)(2 * radius + 1));

    // A pass over the rows followed by one over the columns gives the two-dimensional blur.
    for (int y = 0; y < pixels.height; ++y)
        blurLine (pixels.getLinePointer (y), pixels.width, pixels.pixelStride, radius, stack);
    for (int x = 0; x < pixels.width; ++x)
        blurLine (pixels.getPixelPointer (x, 0), pixels.height, pixels.lineStride, radius, stack);
}

size_t shadowCacheSize()
{
    return shadowCache().size();
}
} // namespace PanelPainterDetail

// Gives ordinary dialogs two black shadows of different strength, a near-black translucent
// vertical fill, a faint white outline and top highlight, and a dark bottom shade.
PanelStyle makeStandardPanelStyle()
{
    const auto black = juce::Colours::black;
    const auto white = juce::Colours::white;

    PanelStyle style;
    style.shadow1 = {black.withAlpha ((juce::uint8)0x7A), 52, 8.0f, 16.0f};
    style.shadow2 = {black.withAlpha ((juce::uint8)0x3B), 32, 4.0f, 5.0f};
    style.fillTop = juce::Colour (0xDE0F0F12);
    style.fillBottom = juce::Colour (0xD1030305);
    style.outlineColour = white.withAlpha ((juce::uint8)0x33);
    style.highlightColour = white.withAlpha ((juce::uint8)0x1A);
    style.shadeColour = black.withAlpha ((juce::uint8)0x3D);
    style.cornerRadius = 12.0f;
    style.outlineThickness = 1.0f;
    return style;
}

// Keeps the same structure but tints it from base: the second shadow and the fill come from
// brighter and darker shades of base.
PanelStyle makePresetCalloutPanelStyle (juce::Colour base)
{
    const auto black = juce::Colours::black;
    const auto white = juce::Colours::white;

    PanelStyle style;
    style.shadow1 = {black.withAlpha ((juce::uint8)0x4C), 36, 5.0f, 10.0f};
    style.shadow2 = {base.brighter (0.24f).withAlpha ((juce::uint8)0x24), 24, 2.0f, 2.0f};
    style.fillTop = base.brighter (0.16f).withAlpha ((juce::uint8)0xE6);
    style.fillBottom = base.darker (0.24f).withAlpha ((juce::uint8)0xD6);
    style.outlineColour = white.withAlpha ((juce::uint8)0x2E);
    style.highlightColour = white.withAlpha ((juce::uint8)0x08);
    style.shadeColour = black.withAlpha ((juce::uint8)0x2E);
    style.cornerRadius = 12.0f;
    style.outlineThickness = 1.0f;
    return style;
}

juce::Image getCachedShadowImage (int width, int height, juce::Colour colour, int blurRadius,
                                  float cornerRadius)
{
    // Sizes clamp to 1 and blur to at least 2. The corner radius enters the key in hundredths, so
    // 12.0 and 12.004 share an image.
    const int w = juce::jmax (1, width);
    const int h = juce::jmax (1, height);
    const int blur = juce::jmax (2, blurRadius);
    const ShadowKey key{w, h, juce::roundToInt (cornerRadius * 100.0f), blur, colour.getARGB()};

    auto& cache = shadowCache();
    if (auto found = cache.find (key); found != cache.end())
        return found->second;

    const int pad = PanelPainterDetail::shadowPadding (blur);
    // The padding on every side gives the blur room to spread past the rounded rect, and the true
    // flag clears the image to transparent.
    juce::Image image (juce::Image::ARGB, w + 2 * pad, h + 2 * pad, true);
    {
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle ((float)pad, (float)pad, (float)w, (float)h, cornerRadius);
    }
    PanelPainterDetail::stackBlur (image, juce::jmin (maxBlurRadius, blur));

    // juce::Image shares its pixel data, so the caller and the cache hold the same image.
    return cache.emplace (key, image).first->second;
}

void paintDialogPanel (juce::Graphics& g, const PanelStyle& style, juce::Rectangle<float> bounds)
{
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto r = style.cornerRadius;

    juce::Path outline;
    outline.addRoundedRectangle (x, y, w, h, r);

    // The saved state restores the clip and the colours the shadows and fills set.
    juce::Graphics::ScopedSaveState savedState (g);
    // Everything after this is clipped to the rounded outline, the shadows included.
    g.reduceClipRegion (outline);

    drawShadow (g, style.shadow1, bounds, r);
    drawShadow (g, style.shadow2, bounds, r);

    g.setGradientFill (juce::ColourGradient (style.fillTop, x, y, style.fillBottom, x, y + h, false));
    g.fillRoundedRectangle (x, y, w, h, r);

    // The bands sit inside a 1.5-pixel inset. For h = 100, ih = 97: the highlight runs from 1.5 to
    // 47.5 and fades downwards, and the shade runs from 46.5 to 98.5 and darkens toward the
    // bottom.
    const auto ix = x + 1.5f, iy = y + 1.5f;
    const auto iw = juce::jmax (0.0f, w - 3.0f), ih = juce::jmax (0.0f, h - 3.0f);
    const auto cx = ix + iw * 0.5f;

    // Below 3 pixels the bands have no height; a gradient between equal points is left out.
    const auto highlightHeight = juce::jmin (ih, 0.46f * h);
    if (highlightHeight > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (style.highlightColour, cx, iy,
                                                 style.highlightColour.withAlpha ((juce::uint8)0), cx,
                                                 iy + highlightHeight, false));
        g.fillRect (juce::Rectangle<float> (ix, iy, iw, highlightHeight));
    }

    const auto shadeHeight = juce::jmin (ih, 0.52f * h);
    const auto shadeTop = iy + ih - shadeHeight;
    if (shadeHeight > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (style.shadeColour.withAlpha ((juce::uint8)0), cx, shadeTop,
                                                 style.shadeColour, cx, shadeTop + shadeHeight, false));
        g.fillRect (juce::Rectangle<float> (ix, shadeTop, iw, shadeHeight));
    }

    // The outline is drawn half a pixel in, so a 1-pixel stroke covers whole pixels at scale 1.
    g.setColour (style.outlineColour);
    g.drawRoundedRectangle (x + 0.5f, y + 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), r,
                            style.outlineThickness);
}
