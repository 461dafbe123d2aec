#include "ui/dialogs/ModalTransitionHost.h"

namespace Tovrin::ui
{
namespace
{
float smoothstep (float t) noexcept
{
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

ModalTransitionHost::ModalTransitionHost (std::unique_ptr<juce::Component> content)
    : ownedContent (std::move (content))
{
    setOpaque (false);
    // Every click over the host stops here; the content's own children still get theirs.
    setInterceptsMouseClicks (true, false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (false);

    if (ownedContent != nullptr)
    {
        addAndMakeVisible (*ownedContent);
        ownedContent->setAlpha (0.0f);
    }
}

ModalTransitionHost::~ModalTransitionHost()
{
    stopTimer();
    // The look-and-feel in use may live inside the content, which goes next.
    setLookAndFeel (nullptr);
    onClosed = nullptr;
    ownedContent.reset();
}

juce::Array<ModalTransitionHost*> ModalTransitionHost::siblingHosts() const
{
    juce::Array<ModalTransitionHost*> hosts;
    if (auto* parent = getParentComponent())
        for (auto* child : parent->getChildren())
            if (auto* host = dynamic_cast<ModalTransitionHost*> (child); host != nullptr && host != this)
                hosts.add (host);
    return hosts;
}

void ModalTransitionHost::beginOpen()
{
    // Continue the dim from wherever the hosts below had taken it, so it never doubles.
    for (auto* other : siblingHosts())
    {
        if (!other->drawsBackdrop)
            continue;
        backdropFrom = other->backdropLevel;
        other->drawsBackdrop = false;
        other->repaint();
    }
    backdropLevel = backdropFrom;

    fadeStartMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (timerIntervalMs);
}

void ModalTransitionHost::beginClose (std::function<void()> whenClosed)
{
    if (isClosing)
        return;

    isClosing = true;
    onClosed = std::move (whenClosed);
    contentAlphaAtClose = ownedContent != nullptr ? ownedContent->getAlpha() : 0.0f;
    backdropFrom = backdropLevel;

    if (drawsBackdrop)
    {
        // The newest host that stays open keeps the dim steady at the level reached.
        const auto others = siblingHosts();
        for (int i = others.size(); --i >= 0;)
        {
            auto* other = others.getUnchecked (i);
            if (other->isClosing)
                continue;
            other->drawsBackdrop = true;
            other->backdropLevel = other->backdropFrom = backdropLevel;
            drawsBackdrop = false;
            other->repaint();
            break;
        }
    }

    if (ownedContent != nullptr)
        ownedContent->setEnabled (false);

    fadeStartMs = juce::Time::getMillisecondCounterHiRes();
    startTimer (timerIntervalMs);
}

void ModalTransitionHost::timerCallback()
{
    const auto elapsed = juce::Time::getMillisecondCounterHiRes() - fadeStartMs;
    const auto t = (float)juce::jlimit (0.0, 1.0, elapsed / fadeDurationMs);
    const auto e = smoothstep (t);

    if (ownedContent != nullptr)
        ownedContent->setAlpha (isClosing ? (1.0f - e) * contentAlphaAtClose : e);

    backdropLevel = isClosing ? (1.0f - e) * backdropFrom : backdropFrom + (1.0f - backdropFrom) * e;
    repaint();

    if (t < 1.0f)
        return;

    stopTimer();
    if (isClosing && onClosed)
    {
        // The callback deletes this host: nothing of it may be touched afterwards.
        auto closed = std::move (onClosed);
        onClosed = nullptr;
        closed();
    }
}

void ModalTransitionHost::paint (juce::Graphics& g)
{
    if (!drawsBackdrop)
        return;
    g.fillAll (
        juce::Colours::black.withAlpha (juce::jlimit (0.0f, 1.0f, backdropLevel * backdropAlphaAtFullLevel)));
}
} // namespace Tovrin::ui
