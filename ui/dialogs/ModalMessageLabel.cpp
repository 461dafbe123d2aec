/*
 * Lays out a message label's text once per resize, paints it centred, or scrolled to whole lines
 * when it is taller than the label, and turns the wheel into scroll-bar moves. resized builds the
 * TextLayout and sets the scroll bar's limits and visibility from its height; paint only reads
 * that layout and the bar's position. Text or colour changes go back through resized, so the
 * layout never goes stale.
 */
#include "ui/dialogs/ModalMessageLabel.h"

#include "ui/toolkit/TextBreaking.h"

namespace Tovrin::ui
{
namespace
{
// Below 16 px the column collapses to 1 px, not to zero or less; otherwise the right strip is
// taken off, e.g. 200 → 186.
float textColumnWidth (int labelWidth) noexcept
{
    return labelWidth < 16 ? 1.0f : (float)(labelWidth - ModalMessageLabel::reservedRightStrip);
}

// The rows of the label that lines of the layout, drawn from y, fill whole; empty when not even
// one line fits.
juce::Range<int> wholeLineRows (const juce::TextLayout& layout, float y, int labelHeight)
{
    // Half a pixel of slack keeps a line touching an edge through rounding counted as whole.
    constexpr float tolerance = 0.5f;
    juce::Range<float> rows;
    for (int i = 0; i < layout.getNumLines(); ++i)
    {
        const auto bounds = layout.getLine (i).getLineBounds();
        const auto top = y + bounds.getY(), bottom = y + bounds.getBottom();
        if (top < -tolerance || bottom > (float)labelHeight + tolerance)
            continue;
        rows = rows.isEmpty() ? juce::Range<float> (top, bottom) : rows.getUnionWith ({top, bottom});
    }
    // Rounding outward keeps partly covered pixel rows of a whole line inside the clip.
    return {juce::roundToInt (std::floor (rows.getStart())), juce::roundToInt (std::ceil (rows.getEnd()))};
}
} // namespace

juce::TextLayout layoutMessage (const juce::Label& label, int labelWidth)
{
    return layoutBrokenByCharacter (label.getText(), label.getFont(),
                                    label.findColour (juce::Label::textColourId),
                                    juce::Justification::centred, textColumnWidth (labelWidth));
}

int measureMessageHeight (const juce::Label& label, int width)
{
    // The extra 4 px matches the 4 px that resized adds before deciding the text scrolls.
    return (int)std::ceil (layoutMessage (label, width).getHeight()) + 4;
}

ModalMessageLabel::ModalMessageLabel() : juce::Label ({}, {})
{
    setMinimumHorizontalScale (1.0f);
    setEditable (false, false, false);

    addChildComponent (messageScrollBar);
    messageScrollBar.setAutoHide (true);
    messageScrollBar.setColour (juce::ScrollBar::thumbColourId,
                                juce::Colours::white.withAlpha ((juce::uint8)0x80));
    messageScrollBar.setColour (juce::ScrollBar::trackColourId, juce::Colours::transparentBlack);
    messageScrollBar.setSingleStepSize (scrollStepPixels);
    messageScrollBar.addListener (this);
}

ModalMessageLabel::~ModalMessageLabel()
{
    messageScrollBar.removeListener (this);
}

void ModalMessageLabel::resized()
{
    const auto w = getWidth(), h = getHeight();
    textLayout = layoutMessage (*this, w);
    const auto textH = (double)textLayout.getHeight();

    messageScrollBar.setBounds (w - scrollBarWidth, 0, scrollBarWidth, h);
    // The limit is never below the label height, so the range stays valid when the text fits.
    messageScrollBar.setRangeLimits (0.0, juce::jmax (textH + 4.0, (double)h), juce::dontSendNotification);
    messageScrollBar.setCurrentRange (messageScrollBar.getCurrentRangeStart(), (double)h,
                                      juce::dontSendNotification);
    messageScrollBar.setVisible (textH + 4.0 > (double)h);
}

void ModalMessageLabel::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto textH = textLayout.getHeight();

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (0, 0, juce::jmax (0, w - reservedRightStrip), h);

    const auto scrolls = messageScrollBar.isVisible();
    // Centring is clamped at 0 so text that barely overflows starts at the top instead of being
    // pushed up.
    const auto y = scrolls ? -(float)messageScrollBar.getCurrentRangeStart()
                           : juce::jmax (0.0f, ((float)h - textH) * 0.5f);

    // A line cut by the label's edge reads as broken: while the text scrolls, only whole lines show.
    if (const auto rows = wholeLineRows (textLayout, y, h); scrolls && !rows.isEmpty())
        g.reduceClipRegion (0, rows.getStart(), w, rows.getLength());
    textLayout.draw (g, {0.0f, y, textColumnWidth (w), textH});
}

void ModalMessageLabel::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // A message that fits swallows the wheel too: the dialog must not scroll what lies below.
    if (!messageScrollBar.isVisible())
        return;

    // Positive deltaY moves toward the top, e.g. a plain notch of 0.1 scrolls 14 px up.
    const auto pixelsPerUnit = wheel.isSmooth ? smoothWheelPixelsPerUnit : wheelPixelsPerUnit;
    messageScrollBar.setCurrentRangeStart (messageScrollBar.getCurrentRangeStart() -
                                           wheel.deltaY * pixelsPerUnit);
}

void ModalMessageLabel::colourChanged()
{
    // The layout bakes in the text colour, so a colour change needs a new layout, not just a
    // repaint.
    resized();
    repaint();
}

void ModalMessageLabel::textWasChanged()
{
    // New text starts at the top; the start is set before resized so the range is rebuilt from 0.
    messageScrollBar.setCurrentRangeStart (0.0, juce::dontSendNotification);
    resized();
    repaint();
}

void ModalMessageLabel::scrollBarMoved (juce::ScrollBar*, double)
{
    repaint();
}
} // namespace Tovrin::ui
