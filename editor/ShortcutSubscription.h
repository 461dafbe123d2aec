#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace zixUiShortcuts
{
// One open editor's claim on the shortcut switch: when another editor of the same product and
// plug-in format changes the preference, the new value is stored into optionWord and onChanged
// runs. Message thread only; the process-wide list has no lock.
class Subscription
{
public:
    Subscription() = default;
    ~Subscription();

    // Fills the fields and joins the process-wide list (once, however often it is called).
    void registerFor (std::atomic<int>& word, const juce::String& product, int wrapper,
                      std::function<void()> changed);

    // Leaves the list and lets go of the word and the callback; safe to call more than once.
    void unregister();

    bool isRegistered() const noexcept { return optionWord != nullptr; }

    std::atomic<int>* optionWord = nullptr;
    juce::String productName;
    int wrapperType = 0;
    std::function<void()> onChanged;

    JUCE_DECLARE_NON_COPYABLE (Subscription)
};

// Stores value into every registered word of the same product and format other than
// writerWord, and tells each of those editors.
void notifySubscribers (const std::atomic<int>* writerWord, const juce::String& product, int wrapper,
                        int value);

// The number of registered subscriptions in this process.
int numSubscriptions();
} // namespace zixUiShortcuts
