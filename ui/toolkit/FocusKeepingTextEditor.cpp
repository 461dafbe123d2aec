#include "ui/toolkit/FocusKeepingTextEditor.h"

namespace Tovrin::ui
{
FocusKeepingTextEditor::FocusKeepingTextEditor()
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

FocusKeepingTextEditor::~FocusKeepingTextEditor()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void FocusKeepingTextEditor::focusGained (FocusChangeType cause)
{
    holdsFocus = true;
    juce::TextEditor::focusGained (cause);
}

void FocusKeepingTextEditor::focusLost (FocusChangeType cause)
{
    holdsFocus = false;
    juce::TextEditor::focusLost (cause);
}

// JUCE reports focus changes after the fact; by then the focus may have moved on again, so the
// component that holds it now is asked for rather than the one reported.
void FocusKeepingTextEditor::globalFocusChanged (juce::Component*)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (!holdsFocus || focused == nullptr || focused == this || !isShowing() || !getWantsKeyboardFocus() ||
        focused->getTopLevelComponent() != getTopLevelComponent())
        return;

    const auto selectionBefore = getHighlightedRegion();
    const auto caretBefore = getCaretPosition();
    grabKeyboardFocus();
    if (!hasKeyboardFocus (false))
        return;

    // Taking the focus selects the whole text; the user's caret and selection stay as they were.
    if (selectionBefore.isEmpty())
        setCaretPosition (caretBefore);
    else
        setHighlightedRegion (selectionBefore);
}
} // namespace Tovrin::ui
