// JUCE declares its X11 helpers only for files that ask for Xlib; kept apart from the tests
// because Xlib's Font and Time clash with JUCE's names.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include "XRequestCounter.h"

#include <juce_gui_basics/juce_gui_basics.h>

unsigned long nextXRequestSerial()
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();

    if (windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return 0;

    return NextRequest (windowSystem->getDisplay());
}
