#pragma once

#include <juce_graphics/juce_graphics.h>

// One soft shadow layer of a panel. A colour with alpha 0 switches the layer off.
struct PanelShadow
{
    juce::Colour colour;
    int blurRadius = 0;
    float spread = 0.0f;  // by how much the shadow's rectangle exceeds the panel on every side
    float offsetY = 0.0f; // downward offset
};

// The look shared by dialogs, fold-out panels, panel-style overlays and the preset call-out.
struct PanelStyle
{
    PanelShadow shadow1; // the larger shadow
    PanelShadow shadow2; // the tighter one
    juce::Colour fillTop;
    juce::Colour fillBottom;
    juce::Colour outlineColour;
    juce::Colour highlightColour;
    juce::Colour shadeColour;
    float cornerRadius = 12.0f;
    float outlineThickness = 1.0f;
};

// Dialogs and the fold-out panels.
PanelStyle makeStandardPanelStyle();

// The preset call-out, derived from its base colour.
PanelStyle makePresetCalloutPanelStyle (juce::Colour base);

// A rounded translucent panel with its shadows clipped to the panel, so they darken its
// interior through the fill. Shadows are black with their style's alpha, whatever colour the
// context holds on entry. Leaves the graphics state as it found it.
void paintDialogPanel (juce::Graphics& g, const PanelStyle& style, juce::Rectangle<float> bounds);

// The blurred shadow of a rounded rectangle of the given size, drawn once per process and kept.
// The rectangle sits inset by 2 * max(2, blurRadius) + 6 pixels. Message thread only.
juce::Image getCachedShadowImage (int width, int height, juce::Colour colour, int blurRadius,
                                  float cornerRadius);
