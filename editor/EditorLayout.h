#pragma once

#include "resources/artwork/ArtworkLayout.h"

#include <juce_graphics/juce_graphics.h>

// The editor's fixed geometry in its own 896 x 528 coordinates. Knobs, faders, the meter and the
// logo hitbox come from the same table the background art is drawn around, so controls and
// their seats cannot drift apart.
namespace EditorLayout
{
namespace art = Tovrin::artwork::layout;

inline const juce::Rectangle<int> infoPanelBounds{8, 72, 240, 288};
inline const juce::Rectangle<int> settingsPanelBounds{648, 72, 240, 280};
inline const juce::Rectangle<int> developerPanelBounds{648, 72, 240, 320};

struct PresetBarPositions
{
    juce::Rectangle<int> previous, display, next, slotA, slotB, settings, bypass;
};

// The preset bar, placed from the right edge leftwards so it follows the editor's width: "<",
// the display and ">" touch, as do "A" and "B"; 12-pixel gaps separate the groups.
inline PresetBarPositions presetBarPositions (int editorWidth)
{
    constexpr int top = 15, height = 34, leftX = 172, displayX = 206;
    PresetBarPositions p;
    p.previous = {leftX, top, 34, height};
    p.bypass = {editorWidth - 98, top, 50, height};
    p.settings = {p.bypass.getX() - 46, top, 34, height};
    p.slotB = {p.settings.getX() - 46, top, 34, height};
    p.slotA = {p.slotB.getX() - 34, top, 34, height};
    p.next = {p.slotA.getX() - 46, top, 34, height};
    p.display = {displayX, top, p.next.getX() - displayX, height};
    return p;
}

// A knob's caption: 32 pixels wider than the knob, centred under it, 16 pixels below.
inline juce::Rectangle<int> knobCaptionBounds (juce::Rectangle<int> knob)
{
    const auto w = knob.getWidth() + 32;
    return {knob.getX() + knob.getWidth() / 2 - w / 2, knob.getBottom() + 16, w, 16};
}

// A fader's caption overlaps the bottom 8 pixels of the fader.
inline juce::Rectangle<int> faderCaptionBounds (juce::Rectangle<int> fader)
{
    return {fader.getX(), (int)((float)fader.getBottom() - 8.0f), fader.getWidth(), 16};
}

// Scales a picture so it covers the whole editor, centred, cropped along one axis when the
// aspect ratios differ. The background is drawn at twice the natural size, so at 896 x 528
// this is an exact halving.
inline juce::AffineTransform coverTransform (int imageWidth, int imageHeight, float width, float height)
{
    if (imageWidth <= 0 || imageHeight <= 0)
        return {};
    const auto iw = (float)imageWidth, ih = (float)imageHeight;
    const auto s = juce::jmax (width / iw, height / ih);
    return juce::AffineTransform::scale (s).translated ((width - iw * s) / 2.0f, (height - ih * s) / 2.0f);
}
} // namespace EditorLayout
