#include "editor/ShortcutSubscription.h"

namespace zixUiShortcuts
{
namespace
{
// One list per loaded plug-in binary, so editors of the same product and format in one host
// process find each other; made on first use and gone at process exit.
juce::ListenerList<Subscription>& subscriptions()
{
    static juce::ListenerList<Subscription> list;
    return list;
}
} // namespace

Subscription::~Subscription()
{
    unregister();
}

void Subscription::registerFor (std::atomic<int>& word, const juce::String& product, int wrapper,
                                std::function<void()> changed)
{
    productName = product;
    wrapperType = wrapper;
    onChanged = std::move (changed);
    optionWord = &word;

    auto& list = subscriptions();
    if (!list.contains (this))
        list.add (this);
}

void Subscription::unregister()
{
    if (optionWord != nullptr)
    {
        subscriptions().remove (this);
        optionWord = nullptr;
        onChanged = nullptr;
    }
    productName = {};
}

void notifySubscribers (const std::atomic<int>* writerWord, const juce::String& product, int wrapper,
                        int value)
{
    // The list's own iteration copes with editors that close or open from inside onChanged.
    subscriptions().call (
        [&] (Subscription& subscription)
        {
            if (subscription.optionWord == nullptr || subscription.optionWord == writerWord ||
                subscription.productName != product || subscription.wrapperType != wrapper)
                return;

            subscription.optionWord->store (value);
            // A copy, so that an editor closing from inside its callback does not destroy the
            // function while it runs.
            if (auto changed = subscription.onChanged)
                changed();
        });
}

int numSubscriptions()
{
    return subscriptions().size();
}
} // namespace zixUiShortcuts
