#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Who may hold the keyboard focus, and which window a key belongs to.
namespace Tovrin::ui
{
// Whether the key being handled was typed into the window that holds the component. JUCE hands
// a key typed into any window of the process to the current modal component, so an open call-out
// of one plug-in instance receives the keys typed into another instance's window. The focused
// component tells which window the key came from: a window that loses the system's focus gives up
// its component focus. Without a focused component only a window with the system's focus can have
// sent the key. A component in no window is asked directly, by its owner.
bool isTypedIntoWindowOf (const juce::Component& component);

// Makes every component below root, except text fields, give up wanting the keyboard focus, so
// that a click on one passes the focus request up to root's parents (JUCE asks the parents of a
// component that does not want it). Text fields are the controls that need typing.
void keepKeyboardFocusOffBelow (juce::Component& root);
} // namespace Tovrin::ui
