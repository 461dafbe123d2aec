/*
 * A list box that tracks which row the mouse is over and repaints only the rows that lose and gain
 * the hover. It listens to mouse events of the viewport's row component, attaching at construction
 * or, if that component isn't there yet, on a later resize. It maps the pointer to a row from the
 * row height and the scroll position, and keeps hoveredRow at -1 off the rows. It also ignores
 * wheel events that came from the rows.
 */
#include "ui/dialogs/HoverListBox.h"

namespace ZixDialog
{
HoverListBox::HoverListBox (const juce::String& name, juce::ListBoxModel* listModel)
    : juce::ListBox (name, listModel)
{
    attachRowListener();
}

HoverListBox::~HoverListBox()
{
    // Only a listener that was actually attached is removed.
    if (rowListenerAttached)
        if (auto* view = getViewport())
            if (auto* rows = view->getViewedComponent())
                rows->removeMouseListener (this);
    rowListenerAttached = false;
}

void HoverListBox::attachRowListener()
{
    if (rowListenerAttached)
        return;
    if (auto* view = getViewport())
        if (auto* rows = view->getViewedComponent())
        {
            // The true makes the listener also receive events from the row components nested
            // inside.
            rows->addMouseListener (this, true);
            rowListenerAttached = true;
        }
}

void HoverListBox::resized()
{
    juce::ListBox::resized();
    // The attachment is retried on each resize until it succeeds, and the flag makes later calls
    // return at once.
    attachRowListener();
}

void HoverListBox::mouseMove (const juce::MouseEvent& e)
{
    updateHoveredRow (e);
}

void HoverListBox::mouseDrag (const juce::MouseEvent& e)
{
    updateHoveredRow (e);
}

void HoverListBox::mouseExit (const juce::MouseEvent&)
{
    // Already -1 means no row is lit, so there is nothing to repaint.
    if (hoveredRow == -1)
        return;
    const auto old = hoveredRow;
    hoveredRow = -1;
    repaint (rowArea (old));
}

// The view scrolls for every wheel event over a row and the event then reaches this
// listener as well; X11 wheel notches are never marked smooth, so passing them on would scroll
// the list twice per notch. Only events on the list box itself are handled here.
void HoverListBox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    auto* view = getViewport();
    auto* rows = view != nullptr ? view->getViewedComponent() : nullptr;
    if (rows != nullptr && (e.eventComponent == rows || rows->isParentOf (e.eventComponent)))
        return;
    juce::ListBox::mouseWheelMove (e, wheel);
}

void HoverListBox::updateHoveredRow (const juce::MouseEvent& e)
{
    const auto p = e.getEventRelativeTo (this).getPosition();
    auto row = -1;
    // An x outside the box, or a zero row height, leaves the row at -1, which also avoids dividing
    // by zero.
    if (auto* view = getViewport(); view != nullptr && p.x >= 0 && p.x < getWidth() && getRowHeight() > 0)
    {
        // With row height 20, the viewport at y 0 scrolled by 45, and the mouse at y 10, the
        // offset is 55 and the row is 2.
        const auto offset = p.y + view->getViewPositionY() - view->getY();
        auto* rowModel = getModel();
        row = offset >= 0 ? offset / getRowHeight() : -1;
        // A point past the last row, or a missing model, gives -1.
        if (rowModel == nullptr || row >= rowModel->getNumRows())
            row = -1;
    }

    // An unchanged row triggers no repaint.
    if (row == hoveredRow)
        return;
    const auto old = hoveredRow;
    hoveredRow = row;
    if (old >= 0)
        repaint (rowArea (old));
    if (row >= 0)
        repaint (rowArea (row));
}

juce::Rectangle<int> HoverListBox::rowArea (int row) const
{
    auto* view = getViewport();
    if (view == nullptr)
        return {};
    const auto left = juce::jmax (0, view->getX());
    const auto right = juce::jmin (getWidth(), view->getRight());
    // Row 2 in the example above starts at 40 - 45 = -5; the intersection trims it to the box, and
    // a row scrolled out of view gives an empty rectangle.
    const auto y = row * getRowHeight() + view->getY() - view->getViewPositionY();
    return juce::Rectangle<int> (left, y, right - left, getRowHeight()).getIntersection (getLocalBounds());
}
} // namespace ZixDialog
