#pragma once

#include "common/MessageLoopPump.h"
#include "editor/ZavezuvEditor.h"
#include "ui/toolkit/EmbeddedTypefaces.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace wrapper_test
{
constexpr int naturalWidth = 896;
constexpr int naturalHeight = 528;

// Just enough of a processor to own editors.
class DummyProcessor : public juce::AudioProcessor
{
public:
    DummyProcessor()
        : juce::AudioProcessor (BusesProperties()
                                    .withInput ("In", juce::AudioChannelSet::stereo())
                                    .withOutput ("Out", juce::AudioChannelSet::stereo()))
    {
    }

    const juce::String getName() const override { return "Dummy"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    using juce::AudioProcessor::processBlock;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// Stands in for the plug-in's editor: a few buttons spread over the window that count their
// clicks, so a test can tell which control a mouse position reached.
class ContentEditor : public juce::AudioProcessorEditor
{
public:
    static constexpr int numControls = 5;

    explicit ContentEditor (juce::AudioProcessor& p, int width = naturalWidth, int height = naturalHeight)
        : juce::AudioProcessorEditor (p)
    {
        const std::array<juce::Rectangle<int>, numControls> seats{
            juce::Rectangle<int>{16, 16, 96, 40},   juce::Rectangle<int>{784, 16, 96, 40},
            juce::Rectangle<int>{400, 244, 96, 40}, juce::Rectangle<int>{16, 472, 96, 40},
            juce::Rectangle<int>{640, 472, 96, 40},
        };

        for (int i = 0; i < numControls; ++i)
        {
            auto& b = controls[(size_t)i];
            b.setButtonText ("C" + juce::String (i));
            b.setBounds (seats[(size_t)i]);
            b.onClick = [this, i] { ++clicks[(size_t)i]; };
            addAndMakeVisible (b);
        }

        setSize (width, height);
    }

    void paint (juce::Graphics& g) override
    {
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF2D2D2D), 0.0f, 0.0f,
                                                 juce::Colour (0xFF1C1C1C), 0.0f, (float)getHeight(), false));
        g.fillAll();
        g.setColour (juce::Colour (0xFF4C4C4C));
        g.drawRect (getLocalBounds(), 2);
    }

    int getControlParameterIndex (juce::Component& c) override { return &c == &controls[0] ? 7 : -1; }

    int totalClicks() const
    {
        int total = 0;
        for (auto n : clicks)
            total += n;
        return total;
    }

    std::array<juce::TextButton, numControls> controls;
    std::array<int, numControls> clicks{};
};

// The host's side of the window: a desktop window holding the editor. A following host adopts
// every size the editor asks for (plus the extra strip a standalone window shows); a stubborn
// host keeps its size. Two hosts lay the editor out to their own window every time: one keeps
// its window whatever is asked (a tile of a tiling window manager), one never goes below the
// size it opened at.
class FakeHost : public juce::Component, private juce::ComponentListener
{
public:
    enum class Mode
    {
        follows,
        ignoresRequests,
        laysOutToOwnSize,
        staysAtLeastOpeningSize
    };

    FakeHost (juce::AudioProcessorEditor& editorToHold, Mode hostMode, int extraHeight = 0)
        : editor (editorToHold), mode (hostMode), extra (extraHeight)
    {
        setSize (editor.getWidth(), editor.getHeight() + extra);
        openingSize = {getWidth(), getHeight()};
        addAndMakeVisible (editor);
        editor.addComponentListener (this);
        setOpaque (true);
        addToDesktop (0);
        setVisible (true);
    }

    ~FakeHost() override
    {
        editor.removeComponentListener (this);
        removeChildComponent (&editor);
        removeFromDesktop();
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

    void resized() override
    {
        if (laysOutEditor())
            editor.setBounds (getLocalBounds());
    }

private:
    bool laysOutEditor() const
    {
        return mode == Mode::laysOutToOwnSize || mode == Mode::staysAtLeastOpeningSize;
    }

    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (!wasResized)
            return;

        if (mode == Mode::follows)
            setSize (editor.getWidth(), editor.getHeight() + extra);

        if (mode == Mode::staysAtLeastOpeningSize)
            setSize (juce::jmax (openingSize.x, editor.getWidth()),
                     juce::jmax (openingSize.y, editor.getHeight()));

        if (laysOutEditor() && editor.getBounds() != getLocalBounds())
            editor.setBounds (getLocalBounds());
    }

    juce::AudioProcessorEditor& editor;
    Mode mode;
    int extra;
    juce::Point<int> openingSize;
};

// Records every size a component takes.
struct SizeRecorder : juce::ComponentListener
{
    void componentMovedOrResized (juce::Component& c, bool, bool wasResized) override
    {
        if (wasResized)
            sizes.push_back ({c.getWidth(), c.getHeight()});
    }

    long count (juce::Point<int> size) const { return std::count (sizes.begin(), sizes.end(), size); }

    std::vector<juce::Point<int>> sizes;
};

inline void pump (int ms)
{
    pumpMessageLoop (ms);
}

template <typename Condition>
bool pumpUntil (Condition condition, int timeoutMs = 20000)
{
    return pumpMessageLoopUntil (condition, timeoutMs);
}

// Sends a real press and release through the window's peer, as the windowing system would, so
// that modal blocking and hit-testing through transforms take part.
inline void clickAt (juce::Component& top, juce::Point<int> positionInTop)
{
    auto* peer = top.getPeer();
    ASSERT_NE (peer, nullptr);

    static juce::int64 time = juce::Time::currentTimeMillis();
    const auto pos = positionInTop.toFloat();
    const auto send = [&] (juce::ModifierKeys mods)
    {
        time += 300; // far enough apart that no two clicks make a double-click
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, pos, mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
    };

    send ({});
    send (juce::ModifierKeys::leftButtonModifier);
    send ({});
}

inline void clickOn (juce::Component& top, juce::Component& target)
{
    clickAt (top, top.getLocalPoint (&target, target.getLocalBounds().getCentre()));
}

inline juce::File settingsFile (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Tovrin")
        .getChildFile ("Zavezuv-" + name + ".settings");
}

inline void storePercentText (const juce::String& name, const juce::String& text)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile file (settingsFile (name), options);
    file.setValue ("percent", text);
}

inline juce::String storedPercentText (const juce::String& name)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile file (settingsFile (name), options);
    return file.getValue ("percent", "<none>");
}
} // namespace wrapper_test
