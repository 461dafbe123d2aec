#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace ZixDialog
{
// A list box that lights the row under the mouse. It listens to its rows' mouse events itself,
// because the rows sit inside the viewport and would otherwise keep them to themselves.
class HoverListBox : public juce::ListBox
{
public:
    HoverListBox (const juce::String& name, juce::ListBoxModel* listModel);
    ~HoverListBox() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void resized() override;

    void updateHoveredRow (const juce::MouseEvent& e);

    bool rowListenerAttached = false;
    int hoveredRow = -1;

private:
    void attachRowListener();
    juce::Rectangle<int> rowArea (int row) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HoverListBox)
};
} // namespace ZixDialog
