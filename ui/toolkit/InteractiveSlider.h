#pragma once

#include "ui/toolkit/DeferredInlineEditors.h"
#include "ui/toolkit/FocusKeepingTextEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// The editor's rotary knob: a JUCE slider drawn by the image-knob look-and-feel, with a fine drag
// while Shift is held, a value read-out that shows while the knob is used, holds after release
// and then fades, and a double-click that opens a field over the knob to type a value into.
// Configured by the owner through the component properties "integerDisplay", "percentDisplay"
// and "knob_type", the text-value suffix and the text-box text colour.
class InteractiveSlider : public juce::Slider, public juce::Timer
{
public:
    // Milliseconds of the current time; replaceable so that holds and fades can be tested.
    using Clock = std::function<juce::int64()>;

    static constexpr int readoutHoldMs = 2500;
    static constexpr int readoutFadeTickMs = 33;
    static constexpr int readoutFadeMs = 500;

    InteractiveSlider();
    ~InteractiveSlider() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;
    void timerCallback() override;

    // Closes an open inline field at once, changing nothing.
    void dismissInlineEditor();

    // The read-out's font: Montserrat Medium on the plain white and black knobs, else Jost Black.
    juce::Font makeKnobValueFont() const;

    bool isEditing() const noexcept { return editing; }
    float getReadoutAlpha() const noexcept { return readoutAlpha; }
    juce::Label* getInlineEditor() const noexcept;

    void setClock (Clock newClock) { clock = std::move (newClock); }

    // Set per knob by the owner.
    float readoutFontHeight = 18.0f;

    // The field over the knob; its text editor confirms with Return through onConfirm.
    class InlineEditLabel final : public juce::Label
    {
    public:
        class InlineConfirmTextEditor final : public Tovrin::ui::FocusKeepingTextEditor
        {
        public:
            void returnPressed() override;

            std::function<void()> onConfirm;
        };

        InlineEditLabel (juce::Colour textColourToUse, const juce::Font& fontToUse);

        const juce::Colour textColour;
        const juce::Font font;

    protected:
        juce::TextEditor* createEditorComponent() override;
    };

private:
    void useDragExtentFor (juce::ModifierKeys mods);
    void showReadout();
    void holdReadout();
    bool showsPercent() const;
    void openInlineEditor();
    void configureInlineTextEditor (InlineEditLabel& label);
    void confirmInlineEdit();
    void closeInlineEditor();
    juce::int64 now() const { return clock(); }

    std::unique_ptr<InlineEditLabel> activeEditor;
    ZixUI::DeferredInlineEditors deferredEditors;
    bool readoutFading = false;
    juce::int64 fadeStartTime = 0;
    float readoutAlpha = 0.0f;
    bool editing = false;
    int dragPixels = 500;
    int fineDragPixels = 4000;
    bool editCommitted = false;
    Clock clock{[] { return juce::Time::currentTimeMillis(); }};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InteractiveSlider)
};
