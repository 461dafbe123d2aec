#pragma once

#include "EditorTestSupport.h"
#include "WrapperTestSupport.h"

#include "editor/ZavezuvEditor.h"
#include "ui/dialogs/EmbeddedDialogHost.h"

#include <memory>
#include <vector>

// The window as a host shows it: the editor inside its scaling wrapper, in a window on the
// desktop. Panel fades only run through JUCE's proxy images while the editor is showing, so
// tests of fades need this rather than a bare editor.
struct ShownEditorFixture : ::testing::Test
{
    std::unique_ptr<ZorvathAudioProcessor> processor = std::make_unique<ZorvathAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> window{processor->createEditor()};
    std::unique_ptr<wrapper_test::FakeHost> host;
    ZorvathAudioProcessorEditor* editor = nullptr;

    void SetUp() override
    {
        auto* wrapper = dynamic_cast<zixZavezuv::Editor*> (window.get());
        ASSERT_NE (wrapper, nullptr);
        editor = dynamic_cast<ZorvathAudioProcessorEditor*> (wrapper->getWrappedEditor());
        ASSERT_NE (editor, nullptr);
        host = std::make_unique<wrapper_test::FakeHost> (*window, wrapper_test::FakeHost::Mode::follows);
        ASSERT_TRUE (pumpUntil ([this] { return editor->isShowing(); }));
    }

    void TearDown() override
    {
        host.reset();
        window.reset();
        pump (20);
        processor.reset();
    }

    static void pump (int milliseconds) { EditorFixture::pump (milliseconds); }

    // Every repaint of a window on the desktop draws the whole editor: under the sanitizer build
    // on a busy machine a 250 ms fade can take seconds of real time, hence the wide margin.
    template <typename Condition>
    static bool pumpUntil (Condition condition, int timeoutMs = 20000)
    {
        return EditorFixture::pumpUntil (condition, timeoutMs);
    }

    void setParameter (const char* id, float normalised) const
    {
        auto& p = *processor->valueTreeState.getParameter (id);
        p.beginChangeGesture();
        p.setValueNotifyingHost (normalised);
        p.endChangeGesture();
    }

    // The dialog hosts over the editor, bottom first.
    std::vector<ZixDialog::EmbeddedDialogHost*> dialogHosts() const
    {
        std::vector<ZixDialog::EmbeddedDialogHost*> hosts;
        for (auto* child : editor->getChildren())
            if (auto* dialogHost = dynamic_cast<ZixDialog::EmbeddedDialogHost*> (child))
                hosts.push_back (dialogHost);
        return hosts;
    }

    // Closes the top dialog with Escape and waits for its fade-out to end.
    void escapeTopDialog()
    {
        const auto hosts = dialogHosts();
        ASSERT_FALSE (hosts.empty());
        juce::Component::SafePointer<juce::Component> top (hosts.back());
        EXPECT_TRUE (hosts.back()->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        ASSERT_TRUE (pumpUntil ([&] { return top == nullptr; }));
    }

    // The whole window at 100 %, as the host's window shows it.
    juce::Image snapshot() const { return host->createComponentSnapshot (host->getLocalBounds()); }
};
