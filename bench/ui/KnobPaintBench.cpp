/*
 * Times one paint of a single slider, either a knob or a fader. Each benchmark hands paintOnce a
 * factory that builds the control around a BroskLookAndFeel whose embedded images are loaded
 * first. paintOnce makes a backing image the size of the control times the scale, fills it, then
 * paints the control into it through a scale transform on every iteration. The knobs are
 * InteractiveSliders tagged by named properties. The readout variants send a left-button press to
 * the knob's centre before any painting starts.
 */
#include "ui/GuiBenchmarkMain.h"
#include "ui/toolkit/BroskLookAndFeel.h"
#include "ui/toolkit/InteractiveSlider.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

// The cost of painting one image knob or fader once, as a window repaint would, at 1x and 2x:
// the picture is turned (knobs) or scaled (thumbs) into the window's image on every paint.
namespace
{
std::unique_ptr<juce::Slider> makeKnob (juce::LookAndFeel& look, const char* knobType, int size,
                                        bool withReadout)
{
    auto knob = std::make_unique<InteractiveSlider>();
    knob->setLookAndFeel (&look);
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob->getProperties().set ("knob_type", knobType);
    knob->getProperties().set ("integerDisplay", true);
    knob->getProperties().set ("percentDisplay", true);
    knob->setTextValueSuffix ("%");
    // The size picks the readout font: the 208-pixel knob gets 40, the 80-pixel knob gets 18.
    knob->readoutFontHeight = size > 100 ? 40.0f : 18.0f;
    knob->setRange (0.0, 1.0, 0.0);
    // With a continuous 0 to 1 range, 0.37 is set without notification, so no listener runs.
    knob->setValue (0.37, juce::dontSendNotification);
    knob->setSize (size, size);
    if (withReadout)
    {
        const auto centre = knob->getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        // A synthetic left-button press at the centre, with pressure 1, the knob as both event and
        // originating component, and one click that is not a drag. It is sent straight to
        // mouseDown, without any real mouse.
        knob->mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre,
                                           juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f,
                                           0.0f, knob.get(), knob.get(), now, centre, now, 1, false));
    }
    return knob;
}

std::unique_ptr<juce::Slider> makeFader (juce::LookAndFeel& look)
{
    // A horizontal fader with no text box. Its properties name a thumb picture and the thumb's 40
    // × 46 size, and the fader itself is 224 × 46.
    auto fader = std::make_unique<juce::Slider> (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);
    fader->setLookAndFeel (&look);
    fader->getProperties().set ("linear_thumb_image", "sliderPurple");
    fader->getProperties().set ("linear_thumb_w", 40.0);
    fader->getProperties().set ("linear_thumb_h", 46.0);
    fader->setRange (0.0, 100.0, 0.0);
    fader->setValue (37.0, juce::dontSendNotification);
    fader->setSize (224, 46);
    return fader;
}

void paintOnce (benchmark::State& state,
                const std::function<std::unique_ptr<juce::Slider> (juce::LookAndFeel&)>& make)
{
    // The argument is the scale factor itself, 1 or 2, rather than a percentage.
    const auto scale = (float)state.range (0);
    BroskLookAndFeel look;
    look.loadEmbeddedImages();
    auto control = make (look);

    // The window's backing image, filled as the background art would fill it.
    juce::Image target (juce::Image::ARGB, juce::roundToInt ((float)control->getWidth() * scale),
                        juce::roundToInt ((float)control->getHeight() * scale), true);
    // Filled only once, so every paint after the first draws over the previous frame's pixels, as
    // a window repaint would. A big knob at 2x fills 416 × 416 pixels.
    target.clear (target.getBounds(), juce::Colour (0xFF1C1C1C));

    for (auto _ : state)
    {
        // A new Graphics each iteration keeps the scale transform from compounding: a reused
        // context would reach 2, 4, 8 and so on.
        juce::Graphics g (target);
        g.addTransform (juce::AffineTransform::scale (scale));
        // false here means the component's alpha is applied rather than ignored.
        control->paintEntireComponent (g, false);
        // Forces the painted pixels to be written, so the compiler cannot drop the paint.
        benchmark::ClobberMemory();
    }

    state.counters["pixels"] = (double)(target.getWidth() * target.getHeight());
    // The control's look-and-feel is cleared while the local look still exists.
    control->setLookAndFeel (nullptr);
}

void BM_PaintSmallKnob (benchmark::State& state)
{
    // The small knob is 80 pixels square, with no press before painting.
    paintOnce (state, [] (juce::LookAndFeel& look) { return makeKnob (look, "knobPurpleSmall", 80, false); });
}

void BM_PaintSmallKnobWithReadout (benchmark::State& state)
{
    paintOnce (state, [] (juce::LookAndFeel& look) { return makeKnob (look, "knobPurpleSmall", 80, true); });
}

void BM_PaintBigKnob (benchmark::State& state)
{
    paintOnce (state, [] (juce::LookAndFeel& look) { return makeKnob (look, "knobBlueBig", 208, false); });
}

void BM_PaintBigKnobWithReadout (benchmark::State& state)
{
    paintOnce (state, [] (juce::LookAndFeel& look) { return makeKnob (look, "knobBlueBig", 208, true); });
}

void BM_PaintFader (benchmark::State& state)
{
    paintOnce (state, [] (juce::LookAndFeel& look) { return makeFader (look); });
}
} // namespace

BENCHMARK (BM_PaintSmallKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintSmallKnobWithReadout)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintBigKnob)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintBigKnobWithReadout)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_PaintFader)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

int main (int argc, char** argv)
{
    return runGuiBenchmarks (argc, argv);
}
