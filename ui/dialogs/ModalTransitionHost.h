#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Tovrin::ui
{
// A transparent layer over its whole parent that dims what lies below, holds one content and
// fades it in and out. Several hosts may be stacked over one parent; only one of them paints
// the dim at a time, so stacking never darkens the parent further. Message thread only.
class ModalTransitionHost : public juce::Component, private juce::Timer
{
public:
    explicit ModalTransitionHost (std::unique_ptr<juce::Component> content);
    ~ModalTransitionHost() override;

    void paint (juce::Graphics& g) override;

    // Takes the dim over from the hosts below and fades the content in. Call once, after the
    // host has been added to its parent and sized.
    void beginOpen();

    // Fades the content and, when no other host takes it over, the dim out; onClosed runs when
    // the fade has ended. A second call is ignored.
    void beginClose (std::function<void()> onClosed);

    static constexpr int timerIntervalMs = 16;
    static constexpr double fadeDurationMs = 250.0;
    static constexpr float backdropAlphaAtFullLevel = 0.55f;

    bool isClosingDown() const noexcept { return isClosing; }
    bool drawsDimBackdrop() const noexcept { return drawsBackdrop; }
    float getBackdropLevel() const noexcept { return backdropLevel; }

protected:
    std::unique_ptr<juce::Component> ownedContent;
    std::function<void()> onClosed;
    double fadeStartMs = 0.0;
    float contentAlphaAtClose = 0.0f;
    float backdropFrom = 0.0f;
    float backdropLevel = 0.0f;
    bool isClosing = false;
    bool drawsBackdrop = true;

private:
    void timerCallback() override;

    // The other hosts over the same parent, bottom first.
    juce::Array<ModalTransitionHost*> siblingHosts() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModalTransitionHost)
};
} // namespace Tovrin::ui
