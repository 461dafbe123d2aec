#include "ui/dialogs/ZixModalContent.h"

#include "ui/toolkit/PanelPainter.h"

namespace ZixDialog
{
ZixModalContent::ZixModalContent()
{
    setOpaque (false);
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
