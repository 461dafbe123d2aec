/*
 * Animates the component's opacity from a timer. startFlash fades in from transparent to
 * peakAlpha, then either stops at the peak or fades out, and finishFadeOut decides between another
 * flash and hiding. startFadeOut begins the fade-out from whatever opacity is showing. paint draws
 * either the standard dialog panel or a plain fill with selectable rounded corners.
 */
#include "ui/toolkit/EphemeralOverlay.h"

#include "ui/toolkit/PanelPainter.h"

EphemeralOverlay::EphemeralOverlay()
{
    setInterceptsMouseClicks (false, false);
    setVisible (false);
    setAlpha (0.0f);
}

EphemeralOverlay::~EphemeralOverlay()
{
    stopTimer();
}

void EphemeralOverlay::startFlash()
{
    startAlpha = 0.0f;
    elapsedSeconds = 0.0f;
    fadingOut = false;
    setAlpha (0.0f);
    setVisible (true);
    startTimer (tickMs);
}

void EphemeralOverlay::startFadeOut()
{
    startAlpha = getAlpha();
    elapsedSeconds = 0.0f;
    fadingOut = true;
    startTimer (tickMs);
}

void EphemeralOverlay::applyAlpha (float alpha)
{
    // Quantised to what the screen can show, so an unchanged step costs no repaint.
    const auto quantised = (float)juce::jlimit (0, 255, juce::roundToInt (alpha * 255.0f)) / 255.0f;
    if (quantised != getAlpha())
        setAlpha (quantised);
    repaint();
}

void EphemeralOverlay::finishFadeOut()
{
    // repeatsLeft counts flashes in all: set to 3, the first two fade-outs each start another
    // flash and the third hides the overlay, while 0 or 1 gives a single flash.
    const bool anotherFlash = !holdAtPeak && repeatsLeft >= 2;
    --repeatsLeft;
    if (anotherFlash)
    {
        fadingOut = false;
        startAlpha = 0.0f;
        elapsedSeconds = 0.0f;
        applyAlpha (0.0f);
        setVisible (true);
        return;
    }
    stopTimer();
    setVisible (false);
}

void EphemeralOverlay::timerCallback()
{
    elapsedSeconds += secondsPerTick;

    if (!fadingOut)
    {
        // jmax keeps a zero duration from dividing by zero, so such a fade completes on its first
        // tick. With the default 50 ms fade-in, t reaches 1 after about three ticks.
        const auto t =
            juce::jlimit (0.0f, 1.0f, elapsedSeconds / ((float)juce::jmax (fadeInMs, 1) / 1000.0f));
        applyAlpha (startAlpha + (peakAlpha - startAlpha) * t);
        if (t >= 1.0f)
        {
            if (holdAtPeak)
            {
                stopTimer();
                return;
            }
            elapsedSeconds = 0.0f;
            fadingOut = true;
            startAlpha = peakAlpha;
        }
        return;
    }

    const auto t = juce::jlimit (0.0f, 1.0f, elapsedSeconds / ((float)juce::jmax (fadeOutMs, 1) / 1000.0f));
    applyAlpha (startAlpha * (1.0f - t));
    if (t >= 1.0f)
        finishFadeOut();
}

void EphemeralOverlay::paint (juce::Graphics& g)
{
    const RoundedCorners corners{roundTopLeft, roundTopRight, roundBottomLeft, roundBottomRight};
    const auto bounds = getLocalBounds().toFloat();

    // The panel style is drawn only with a positive radius and all four corners rounded; any other
    // case gets the plain fill.
    if (panelStyle && cornerSize > 0.0f && corners.all())
    {
        auto style = makeStandardPanelStyle();
        style.cornerRadius = cornerSize;
        paintDialogPanel (g, style, bounds);
        return;
    }

    g.setColour (fillColour);
    fillRoundedRectWithCorners (g, bounds, cornerSize, corners);
}
