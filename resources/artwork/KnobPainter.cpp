/*
 * Paints a round knob seen from above in layers, each pass drawn over the last: a dark base disc
 * with a shaded skirt, optional grip ridges, the cap with its shadow ring, machined rings and
 * bevel, then the pointer. paint works out one centre and radius from the picture size and hands
 * both to every layer, so most sizes are fractions of that radius. Colours and the ridge count
 * come from the style the painter holds.
 */
#include "KnobPainter.h"

namespace Tovrin::artwork
{
namespace
{
juce::Rectangle<float> circle (juce::Point<float> centre, float radius)
{
    // The bounding square of the circle, as fillEllipse and drawEllipse take it: centre (50, 50)
    // with radius 49 gives (1, 1, 98, 98).
    return { centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f };
}

// A radial gradient from the centre outwards whose stops are given as fractions of radius.
juce::ColourGradient radialGradient (juce::Point<float> centre, float radius,
                                     std::initializer_list<std::pair<float, juce::Colour>> stops)
{
    // The stops must not be empty, since the first and last give the gradient's end colours;
    // addColour then places every stop at its fraction between the centre and a point one radius
    // away.
    juce::ColourGradient gradient (stops.begin()->second, centre, (stops.end() - 1)->second,
                                   centre.translated (radius, 0.0f), true);
    for (const auto& [at, colour] : stops)
        gradient.addColour (at, colour);
    return gradient;
}

bool isLight (juce::Colour c)
{
    // paintCap uses this to pick gentler highlights and shadows for a pale cap than for a dark
    // one.
    return c.getPerceivedBrightness() > 0.5f;
}

// Proportions of the knob's radius.
constexpr float capRadius = 0.76f;
// The band between this and the full radius keeps the near-black base disc from paintSkirt, which
// frames the knob.
constexpr float skirtRadius = 0.965f;
} // namespace

void KnobPainter::paint (juce::Graphics& g, float sizePx) const
{
    // One pixel of margin keeps the antialiased edge inside the inscribed circle.
    const auto radius = sizePx * 0.5f - 1.0f;
    // A 100-pixel picture gives radius 49 and centre (50, 50).
    const juce::Point<float> centre { sizePx * 0.5f, sizePx * 0.5f };

    paintSkirt (g, centre, radius);
    paintRidges (g, centre, radius);
    paintCap (g, centre, radius);
    paintPointer (g, centre, radius);
}

void KnobPainter::paintSkirt (juce::Graphics& g, juce::Point<float> centre, float radius) const
{
    g.setColour (juce::Colour (0xFF08080A));
    g.fillEllipse (circle (centre, radius));

    // Rounded like a ring: dark where it meets the cap, lit across its middle, dark at the rim.
    const auto r = radius * skirtRadius;
    // Stops are fractions of r, so 0.76 / 0.965 ≈ 0.788 puts the change from dark to lit exactly
    // at the cap's edge.
    const auto inner = capRadius / skirtRadius;
    g.setGradientFill (radialGradient (centre, r,
                                       { { 0.0f, style.skirt.darker (0.6f) },
                                         { inner, style.skirt.darker (0.6f) },
                                         { inner + 0.07f, style.skirt.brighter (0.2f) },
                                         { 0.93f, style.skirt },
                                         { 1.0f, style.skirt.darker (0.8f) } }));
    g.fillEllipse (circle (centre, r));

    // A fine bright lip on the skirt's outer edge catches the light from every side.
    g.setColour (juce::Colours::white.withAlpha (0.12f));
    g.drawEllipse (circle (centre, r - radius * 0.035f), radius * 0.012f);
}

void KnobPainter::paintRidges (juce::Graphics& g, juce::Point<float> centre, float radius) const
{
    // This also keeps the angle step below from dividing by zero.
    if (style.ridges <= 0)
        return;

    const auto inner = radius * (capRadius + 0.1f);
    const auto outer = radius * (skirtRadius - 0.03f);
    const auto thickness = juce::jmax (1.0f, radius * 0.016f);

    for (int i = 0; i < style.ridges; ++i)
    {
        // Evenly spaced from straight up: 24 ridges sit 15° apart.
        const auto angle = juce::MathConstants<float>::twoPi * (float) i / (float) style.ridges;
        const auto line = [&] (float offset)
        {
            const auto a = angle + offset;
            return juce::Line<float> (centre.getPointOnCircumference (inner, a),
                                      centre.getPointOnCircumference (outer, a));
        };
        g.setColour (juce::Colours::black.withAlpha (0.26f));
        g.drawLine (line (0.0f), thickness);
        g.setColour (juce::Colours::white.withAlpha (0.07f));
        // An offset of thickness / inner radians is about one line width of arc at the inner end,
        // so the highlight runs just beside its dark cut.
        g.drawLine (line (thickness / inner), thickness * 0.7f);
    }
}

void KnobPainter::paintCap (juce::Graphics& g, juce::Point<float> centre, float radius) const
{
    const auto r = radius * capRadius;
    const auto light = isLight (style.cap);

    // The cap stands off the skirt: a soft dark ring around it.
    g.setGradientFill (radialGradient (centre, r * 1.16f,
                                       { { 0.0f, juce::Colours::black.withAlpha (0.6f) },
                                         { 0.84f, juce::Colours::black.withAlpha (0.6f) },
                                         { 1.0f, juce::Colours::black.withAlpha (0.0f) } }));
    // The solid part, out to about 0.97 r, lies under the cap; only the fade beyond it shows on
    // the skirt.
    g.fillEllipse (circle (centre, r * 1.16f));

    g.setGradientFill (radialGradient (centre, r,
                                       { { 0.0f, style.cap.brighter (light ? 0.05f : 0.18f) },
                                         { 0.7f, style.cap },
                                         { 1.0f, style.cap.darker (light ? 0.18f : 0.35f) } }));
    g.fillEllipse (circle (centre, r));

    // Machined rings: faint alternating lines make the cap read as turned metal.
    const auto step = juce::jmax (1.5f, r * 0.022f);
    int n = 0;
    for (auto rr = r * 0.12f; rr < r * 0.94f; rr += step, ++n)
    {
        g.setColour (
            (n % 2 == 0 ? juce::Colours::white : juce::Colours::black).withAlpha (light ? 0.035f : 0.018f));
        g.drawEllipse (circle (centre, rr), step * 0.5f);
    }

    // Bevel: a lit rim and a dark seam just inside it.
    const auto bevel = juce::jmax (1.0f, radius * 0.02f);
    g.setColour (juce::Colours::white.withAlpha (light ? 0.85f : 0.16f));
    // Centred half a width inside the rim, so the stroke stays on the cap; the seam sits one width
    // further in.
    g.drawEllipse (circle (centre, r - bevel * 0.5f), bevel);
    g.setColour (juce::Colours::black.withAlpha (light ? 0.12f : 0.35f));
    g.drawEllipse (circle (centre, r - bevel * 1.5f), bevel);
}

void KnobPainter::paintPointer (juce::Graphics& g, juce::Point<float> centre, float radius) const
{
    juce::Path pointer;
    // Drawn from 0.93 to 0.55 of the radius pointing straight up; the editor supplies the turn.
    pointer.startNewSubPath (centre.x, centre.y - radius * 0.93f);
    pointer.lineTo (centre.x, centre.y - radius * 0.55f);
    const auto thickness = juce::jmax (2.0f, radius * 0.055f);

    const auto strokeOf = [&pointer] (float width)
    {
        juce::Path outline;
        juce::PathStrokeType (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
            .createStrokedPath (outline, pointer);
        return outline;
    };

    // The glow goes down first, wider and faint, so the pointer is drawn on top of it.
    if (! style.pointerGlow.isTransparent())
    {
        g.setColour (style.pointerGlow.withAlpha (0.3f));
        g.fillPath (strokeOf (thickness * 2.2f));
    }

    g.setColour (style.pointer);
    g.fillPath (strokeOf (thickness));
}
} // namespace Tovrin::artwork
