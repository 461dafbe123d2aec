/*
 * Paints the standard dialog panel style over its whole local bounds.
 */
#include "ui/toolkit/InfoPanel.h"

#include "ui/toolkit/PanelPainter.h"

void InfoPanel::paint (juce::Graphics& g)
{
    paintDialogPanel (g, makeStandardPanelStyle(), getLocalBounds().toFloat());
}
