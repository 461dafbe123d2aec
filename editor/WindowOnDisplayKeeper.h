#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zixZavezuv
{
// Keeps the desktop window that holds a component inside its display when the window grows:
// a window grows from where it stands, so a larger interface near the display's edge would run
// off it. The window is moved, as desktop programs do, until the whole of it, frame included,
// lies in the display's user area. Shrinking never moves it. Only for a window the program owns
// itself (the Standalone's); a plug-in window's place belongs to the host.
class WindowOnDisplayKeeper : private juce::ComponentListener
{
public:
    explicit WindowOnDisplayKeeper (juce::Component& componentInWindow);
    ~WindowOnDisplayKeeper() override;

    // The window being kept, or null while the component is in none.
    juce::Component* getWindow() const noexcept { return window.getComponent(); }

private:
    void componentParentHierarchyChanged (juce::Component&) override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void componentBeingDeleted (juce::Component&) override;

    void watchWindow (juce::Component* newWindow);
    void keepInsideDisplay (juce::Rectangle<int> boundsBefore);

    juce::Component& inside;
    juce::Component::SafePointer<juce::Component> window;
    juce::Rectangle<int> lastBounds;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WindowOnDisplayKeeper)
};
} // namespace zixZavezuv
