/*
 * Extends the JUCE slider with a read-out and an inline field that share one timer and the editing
 * flag. A mouse press shows the value read-out at full opacity, release starts a hold, and the
 * timer's first tick switches it into a timed fade. A double-click replaces the read-out with a
 * label whose text editor turns typed text into a value through getValueFromText. That method
 * strips the suffix and percent sign, parses without regard to locale, scales and clamps. Closing
 * the field hands the label to deferredEditors and restarts the read-out's hold.
 */
#include "ui/toolkit/InteractiveSlider.h"

#include "ui/toolkit/EmbeddedTypefaces.h"

#include <charconv>
#include <cmath>

namespace
{
// Range tops up to this count as 1, so a 0..1 range stored as float still shows percent.
constexpr double unitRangeTop = 1.000000001;

bool isPlainKnobType (const juce::String& knobType)
{
    // Any other knob_type, and a missing or empty one, selects Jost Black.
    return knobType == "black" || knobType == "white" || knobType == "legacyWhite";
}

// Digits with at most one decimal separator ("," or ".", not both) and a sign only in front.
bool isPlainDecimal (const juce::String& text)
{
    int commas = 0, points = 0, index = 0;
    for (auto c : text)
    {
        if (c == ',')
            ++commas;
        else if (c == '.')
            ++points;
        else if ((c == '+' || c == '-') && index == 0)
            ;
        else if (!juce::CharacterFunctions::isDigit (c))
            return false;
        // index counts every character, so a sign passes only in first place: "-1,5" passes, while
        // "1-2" and "1.2,3" fail. A lone "+" passes here but then fails to parse.
        ++index;
    }
    return commas + points <= 1;
}

// Parses in the "C" way whatever the process locale is: a host may have set one that writes
// decimals with a comma, and the C library would then stop at the point.
bool parseDecimal (const juce::String& text, double& result)
{
    auto utf8 = text.replaceCharacter (',', '.').toStdString();
    const char* first = utf8.data();
    const char* const last = utf8.data() + utf8.size();
    // std::from_chars accepts a leading minus but not a plus, so a plus is skipped here.
    if (first != last && *first == '+')
        ++first;

    double value = 0.0;
    const auto [end, error] = std::from_chars (first, last, value);
    // end != last rejects any text left over after the number, and an out-of-range value comes
    // back as an error.
    if (error != std::errc() || end != last || !std::isfinite (value))
        return false;

    result = value;
    return true;
}

// A typed 1.15 is stored as 1.1499999..., so truncating the raw product would show one hundredth
// less than typed; snapping to a millionth first keeps the decimal value the user sees.
double truncateToHundredths (double value)
{
    // For 1.15, the product with 1e6 rounds to 1150000 and dividing by 1e4 gives 115, so the value
    // stays 1.15; 1.157 gives 115.7, which truncates to 1.15. trunc goes toward zero, so negative
    // values also lose their extra digits toward zero.
    const auto millionths = std::round (value * 1.0e6);
    return std::trunc (millionths / 1.0e4) / 100.0;
}
} // namespace

//==============================================================================
InteractiveSlider::InteractiveSlider()
{
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
}

InteractiveSlider::~InteractiveSlider()
{
    stopTimer();
    dismissInlineEditor();
}

juce::Label* InteractiveSlider::getInlineEditor() const noexcept
{
    return activeEditor.get();
}

juce::Font InteractiveSlider::makeKnobValueFont() const
{
    if (isPlainKnobType (getProperties()["knob_type"].toString()))
        return makeMontserratMediumFont (readoutFontHeight);

    return makeJostBlackFont (readoutFontHeight);
}

//==============================================================================
void InteractiveSlider::useDragExtentFor (juce::ModifierKeys mods)
{
    // Sets the drag length for the full range: with Shift it is eight times longer, so each pixel
    // moves the value eight times less.
    setMouseDragSensitivity (mods.isShiftDown() ? fineDragPixels : dragPixels);
}

void InteractiveSlider::showReadout()
{
    stopTimer();
    readoutFading = false;
    readoutAlpha = 1.0f;
    repaint();
}

void InteractiveSlider::holdReadout()
{
    stopTimer();
    readoutFading = false;
    // The read-out keeps its current opacity; the timer's first tick, 2500 ms later, begins the
    // fade.
    startTimer (readoutHoldMs);
}

void InteractiveSlider::mouseDown (const juce::MouseEvent& e)
{
    useDragExtentFor (e.mods);
    juce::Slider::mouseDown (e);
    showReadout();
}

void InteractiveSlider::mouseDrag (const juce::MouseEvent& e)
{
    // Shift may be pressed or let go in the middle of a drag.
    useDragExtentFor (e.mods);

    if (isEnabled())
        juce::Slider::mouseDrag (e);
}

void InteractiveSlider::mouseUp (const juce::MouseEvent& e)
{
    juce::Slider::mouseUp (e);
    holdReadout();
}

void InteractiveSlider::mouseDoubleClick (const juce::MouseEvent&)
{
    openInlineEditor();
}

void InteractiveSlider::timerCallback()
{
    // The first tick ends the hold, records the fade's start from the clock and switches the timer
    // to 33 ms ticks.
    if (!readoutFading)
    {
        readoutFading = true;
        fadeStartTime = now();
        startTimer (readoutFadeTickMs);
        return;
    }

    const auto elapsed = now() - fadeStartTime;
    // The fade is linear over 500 ms: 250 ms after it began, the read-out is at half opacity.
    readoutAlpha = juce::jlimit (0.0f, 1.0f, 1.0f - (float)elapsed / (float)readoutFadeMs);
    repaint();

    // With whole milliseconds this means elapsed >= 500; the read-out ends at exactly 0 and the
    // timer stops.
    if (elapsed > readoutFadeMs - 1)
    {
        stopTimer();
        readoutAlpha = 0.0f;
        repaint();
    }
}

//==============================================================================
void InteractiveSlider::paint (juce::Graphics& g)
{
    juce::Slider::paint (g);

    if (editing || readoutAlpha <= 0.0f)
        return;

    const auto base = findColour (juce::Slider::textBoxTextColourId);
    const auto alpha = std::min (255, juce::roundToInt ((float)base.getAlpha() * readoutAlpha));
    g.setColour (base.withAlpha ((juce::uint8)alpha));
    g.setFont (makeKnobValueFont());

    auto text = getTextFromValue (getValue());
    if (text == "-0.00")
        text = "0.00";
    g.drawText (text, getLocalBounds(), juce::Justification::centred, false);
}

//==============================================================================
bool InteractiveSlider::showsPercent() const
{
    // Percent needs the property and a range inside 0 to 1. With percentDisplay on a 0..1 range,
    // 0.25 shows as 25.00, while on a 0..2 range it shows as 0.25.
    return static_cast<bool> (getProperties()["percentDisplay"]) && getMinimum() >= 0.0 &&
           std::max (getMaximum(), getMinimum()) <= unitRangeTop;
}

juce::String InteractiveSlider::getTextFromValue (double value)
{
    const auto factor = showsPercent() ? 100.0 : 1.0;

    juce::String text;
    // With integerDisplay, a percent value of 0.257 becomes 25.7 and shows as 26; otherwise the
    // text has two decimals, and negative zero shows as 0.00.
    if (static_cast<bool> (getProperties()["integerDisplay"]))
    {
        text = juce::String (juce::roundToInt (value * factor));
    }
    else
    {
        text = juce::String (value * factor, 2);
        if (text == "-0.00")
            text = "0.00";
    }

    return text + getTextValueSuffix();
}

double InteractiveSlider::getValueFromText (const juce::String& text)
{
    // Text that is empty or cannot be parsed returns the current value, so applying it changes
    // nothing.
    const auto unchanged = getValue();

    auto t = text.trim();
    if (t.isEmpty())
        return unchanged;

    // The suffix may be typed without its leading space (" Hz" as "100hz").
    const auto suffix = getTextValueSuffix().trim();
    if (suffix.isNotEmpty() && t.endsWithIgnoreCase (suffix))
        t = t.dropLastCharacters (suffix.length()).trim();

    // A percent sign is dropped whether or not the knob shows percent.
    if (t.endsWithChar ('%'))
        t = t.dropLastCharacters (1).trim();

    double number = 0.0;
    if (t.isEmpty() || !isPlainDecimal (t) || !parseDecimal (t, number))
        return unchanged;

    // In percent mode, "25,5%" becomes 25.5, is divided to 0.255 and truncates to 0.25, because
    // the hundredths apply to the stored value and not to what was typed.
    const auto divisor = showsPercent() ? 100.0 : 1.0;
    const auto value = static_cast<bool> (getProperties()["integerDisplay"])
                           ? std::nearbyint (number) / divisor // ties to even, as roundToInt
                           : truncateToHundredths (number / divisor);

    // std::max keeps the clamp well-formed when the maximum lies below the minimum.
    return juce::jlimit (getMinimum(), std::max (getMaximum(), getMinimum()), value);
}

//==============================================================================
void InteractiveSlider::openInlineEditor()
{
    if (editing)
        return;

    dismissInlineEditor();
    editing = true;
    readoutAlpha = 0.0f;
    repaint();
    // The flag is cleared for each new field, so each field commits at most once.
    editCommitted = false;

    const auto textColour = findColour (juce::Slider::textBoxTextColourId);
    const auto font = makeKnobValueFont();
    activeEditor = std::make_unique<InlineEditLabel> (textColour, font);
    auto& label = *activeEditor;
    addAndMakeVisible (label);

    const auto rowHeight = juce::roundToInt (font.getHeight());
    // Centres a row one font height plus 2 pixels tall: a 40-pixel knob with an 18-pixel font gets
    // y 10 and height 20.
    label.setBounds (0, std::max (0, (getHeight() - rowHeight - 2) / 2), getWidth(), rowHeight + 2);
    label.setColour (juce::Label::outlineColourId, juce::Colours::transparentBlack);
    label.setColour (juce::Label::textColourId, textColour);
    label.setJustificationType (juce::Justification::centred);
    label.setFont (font);
    // The field opens empty rather than holding the read-out's text.
    label.setText ({}, juce::dontSendNotification);

    label.setEditable (true, true, true);
    label.onEditorHide = [this, &label]
    {
        // Only the current field may close; a retired label that hides its editor later does
        // nothing.
        if (activeEditor.get() == &label)
            closeInlineEditor();
    };
    label.showEditor();
    // showEditor creates the text editor through createEditorComponent, so the editor can only be
    // configured after this call.
    configureInlineTextEditor (label);
}

void InteractiveSlider::configureInlineTextEditor (InlineEditLabel& label)
{
    auto* editor = dynamic_cast<InlineEditLabel::InlineConfirmTextEditor*> (label.getCurrentTextEditor());
    if (editor == nullptr)
        return;

    editor->grabKeyboardFocus();
    editor->setCaretPosition (0);
    editor->setHighlightedRegion ({});
    editor->setBorder (juce::BorderSize<int> (0));
    editor->setJustification (juce::Justification::centred);
    // The indent is half the spare height: a label of 20 with a font of 18 gives an indent of 1.
    const auto topIndent = juce::roundToInt ((float)(label.getHeight() - label.font.getHeight()) * 0.5f);
    editor->setIndents (0, std::max (0, topIndent));
    editor->onConfirm = [this] { confirmInlineEdit(); };
}

void InteractiveSlider::confirmInlineEdit()
{
    auto* label = activeEditor.get();
    auto* editor = label != nullptr ? label->getCurrentTextEditor() : nullptr;
    // A second Return before the deferred hide runs finds editCommitted set and does nothing.
    if (editor == nullptr || editCommitted)
        return;

    editCommitted = true;
    juce::Component::SafePointer<juce::Label> safeLabel (label);

    const auto value = getValueFromText (editor->getText().trim());
    if (value != getValue())
    {
        // One host gesture around the typed value, as JUCE's own text box makes it, so that
        // touch automation records it.
        const ScopedDragNotification gesture (*this);
        setValue (value, juce::sendNotificationSync);
    }

    // Hiding the field deletes its text editor, and Return reaches us from inside that editor's
    // key handler, which still uses the editor after we return: close on the next turn instead.
    juce::MessageManager::callAsync (
        [safeLabel]
        {
            // Hiding discards the field's text, which has already been applied, and leads through
            // onEditorHide to closeInlineEditor.
            if (safeLabel != nullptr)
                safeLabel->hideEditor (true);
        });
}

void InteractiveSlider::closeInlineEditor()
{
    // Escape and a lost focus change nothing: typing never touched the value, and restoring the
    // value from when the field opened would undo automation or host changes made meanwhile.
    auto label = std::move (activeEditor);
    editing = false;
    showReadout();
    holdReadout();

    if (label == nullptr)
        return;

    removeChildComponent (label.get());
    label->setVisible (false);
    // The label is handed to deferredEditors instead of being destroyed here, because this runs
    // from inside the label's own onEditorHide callback.
    deferredEditors.retire (std::move (label));
}

void InteractiveSlider::dismissInlineEditor()
{
    if (activeEditor != nullptr)
    {
        // The callback is cleared and editing is turned off before removal, so tearing the label
        // down does not reach closeInlineEditor through onEditorHide.
        activeEditor->onEditorHide = nullptr;
        activeEditor->setEditable (false);
        removeChildComponent (activeEditor.get());
        activeEditor.reset();
    }

    if (editing)
    {
        editing = false;
        // No hold is started, so the read-out stays at full opacity until the next mouse release.
        showReadout();
    }
}

//==============================================================================
InteractiveSlider::InlineEditLabel::InlineEditLabel (juce::Colour textColourToUse,
                                                     const juce::Font& fontToUse)
    : juce::Label ({}, {}), textColour (textColourToUse), font (fontToUse)
{
}

juce::TextEditor* InteractiveSlider::InlineEditLabel::createEditorComponent()
{
    // JUCE's Label takes ownership of the returned editor. All its fills are transparent, so only
    // the text and caret show, in the label's colour.
    auto* field = new InlineConfirmTextEditor();
    field->setMultiLine (false);
    for (auto id : {juce::TextEditor::backgroundColourId, juce::TextEditor::outlineColourId,
                    juce::TextEditor::focusedOutlineColourId, juce::TextEditor::highlightColourId})
        field->setColour (id, juce::Colours::transparentBlack);
    for (auto id : {juce::TextEditor::textColourId, juce::TextEditor::highlightedTextColourId})
        field->setColour (id, textColour);
    field->setColour (juce::CaretComponent::caretColourId, textColour);

    field->setJustification (juce::Justification::centred);
    field->setFont (font);
    field->applyFontToAllText (font);
    field->setBorder (juce::BorderSize<int> (0));
    field->setCaretVisible (true);
    field->setPopupMenuEnabled (false);
    field->setScrollbarsShown (false);
    return field;
}

void InteractiveSlider::InlineEditLabel::InlineConfirmTextEditor::returnPressed()
{
    // Without onConfirm, Return keeps the base editor's behaviour.
    if (onConfirm == nullptr)
    {
        Tovrin::ui::FocusKeepingTextEditor::returnPressed();
        return;
    }

    // The function is called through a copy, so it stays alive even if onConfirm is replaced while
    // it runs.
    const auto confirm = onConfirm;
    confirm();
}
