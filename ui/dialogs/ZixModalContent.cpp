#include "ui/dialogs/ZixModalContent.h"

#include "ui/toolkit/PanelPainter.h"

namespace ZixDialog
{
ZixModalContent::ZixModalContent()
{
    setOpaque (false);
    // A fade repaints the whole window about 16 times in 250 ms while the dialog itself does not
    // change: its panel, text and buttons are drawn once into an image at the display's scale
    // and only that image is blended on each frame.
    setBufferedToImage (true);
}

ZixModalContent::~ZixModalContent() = default;

void ZixModalContent::paint (juce::Graphics& g)
{
    paintDialogPanel (g, makeStandardPanelStyle(), getLocalBounds().toFloat());
}

bool ZixModalContent::returnKeyConfirms()
{
    return true;
}
} // namespace ZixDialog
