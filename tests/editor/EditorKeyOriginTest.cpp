#include "EditorTestSupport.h"
#include "WrapperTestSupport.h"

#include "editor/SurfaceMenuBox.h"
#include "editor/ZavezuvEditor.h"

#include <functional>
#include <memory>

namespace
{
using Editor = ZorvathAudioProcessorEditor;

// One plug-in instance with its window on the test display.
struct Instance
{
    std::unique_ptr<ZorvathAudioProcessor> processor = std::make_unique<ZorvathAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> window{processor->createEditor()};
    std::unique_ptr<wrapper_test::FakeHost> host =
        std::make_unique<wrapper_test::FakeHost> (*window, wrapper_test::FakeHost::Mode::follows);

    ~Instance()
    {
        host.reset();
        window.reset();
        EditorFixture::pump (20);
        processor.reset();
    }

    zixZavezuv::Surface& surface() const { return dynamic_cast<zixZavezuv::Editor&> (*window).getSurface(); }

    Editor& editor() const
    {
        return dynamic_cast<Editor&> (*dynamic_cast<zixZavezuv::Editor&> (*window).getWrappedEditor());
    }

    bool bypassed() const
    {
        return processor->valueTreeState.getParameter (ParameterIds::bypassOn)->getValue() > 0.5f;
    }

    // Types a key into this window as the windowing system delivers it: to the window that has
    // the focus, whose focused component JUCE starts from. The focus is placed right before the
    // key: on the shared test display another window may take it in between.
    bool type (const juce::KeyPress& key, juce::Component& focusTarget) const
    {
        for (int attempt = 0; attempt < 400; ++attempt)
        {
            focusTarget.grabKeyboardFocus();
            if (focusTarget.hasKeyboardFocus (true))
                return host->getPeer()->handleKeyPress (key);
            EditorFixture::pump (10);
        }
        ADD_FAILURE() << "the window never got the focus";
        return false;
    }
};

struct CallOutCase
{
    const char* name;
    std::function<void (Instance&)> open;
    std::function<bool (Instance&)> isOpen;
};

bool showing (juce::Component* box)
{
    return box != nullptr && box->isShowing() && box->isCurrentlyModal (false);
}

const CallOutCase callOutCases[] = {
    {"preset list", [] (Instance& i) { i.editor().handleCommandMessage (togglePresetBrowserCommandId); },
     [] (Instance& i) { return showing (i.editor().presetCallout.getComponent()); }},
    {"A/B menu", [] (Instance& i) { i.editor().showStateContextMenuForSlot (0, i.editor().slotAButton); },
     [] (Instance& i) { return showing (i.editor().stateMenuCallout.getComponent()); }},
    {"size menu", [] (Instance& i) { i.surface().showMenu(); },
     [] (Instance& i)
     {
         const auto state = i.surface().getMenuState();
         return showing (i.surface().getMenuBox()) &&
                (state == zixZavezuv::Surface::menuOpening || state == zixZavezuv::Surface::menuOpen);
     }},
};

// JUCE hands a key typed into any window of the process to the current modal component: with one
// instance's call-out open, keys typed into another instance's window reach that call-out and
// climb to its editor. They must act on neither; typed into the call-out's own window they still
// work.
TEST (KeysOfTwoInstances, ACallOutIgnoresTheKeysTypedIntoAnotherInstancesWindow)
{
    Instance one, two;
    ASSERT_TRUE (
        EditorFixture::pumpUntil ([&] { return one.editor().isShowing() && two.editor().isShowing(); }));
    EditorFixture::pump (200);

    const juce::KeyPress b ('b', {}, 'b');
    const juce::KeyPress escape (juce::KeyPress::escapeKey);

    for (const auto& c : callOutCases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_FALSE (one.bypassed());
        c.open (one);
        ASSERT_TRUE (c.isOpen (one));

        EXPECT_FALSE (two.type (b, two.editor()));
        EXPECT_FALSE (one.bypassed()) << "B typed into the other window bypassed this instance";
        EXPECT_FALSE (two.type (escape, two.editor()));
        EditorFixture::pump (300);
        EXPECT_TRUE (c.isOpen (one)) << "Escape typed into the other window closed the call-out";
        EXPECT_FALSE (one.bypassed());

        // Typed into the call-out's own window, the same keys act.
        EXPECT_TRUE (one.type (b, one.editor()));
        EXPECT_TRUE (one.bypassed());
        EXPECT_TRUE (one.type (escape, one.editor()));
        EXPECT_TRUE (EditorFixture::pumpUntil ([&] { return !c.isOpen (one); }));
        EditorFixture::pump (300);

        one.editor().handleCommandMessage (toggleBypassCommandId);
    }
}
} // namespace
