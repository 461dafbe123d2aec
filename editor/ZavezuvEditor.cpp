#include "editor/ZavezuvEditor.h"

namespace zixZavezuv
{
Editor::Editor (juce::AudioProcessor& processorToEdit,
                std::unique_ptr<juce::AudioProcessorEditor> wrappedEditor, const juce::String& name,
                const juce::Font& menuFont)
    : juce::AudioProcessorEditor (processorToEdit),
      surface (std::move (wrappedEditor), name, menuFont,
               [this] (int w, int h) { requestWrapperSize (w, h); })
{
    addAndMakeVisible (surface);
    surface.setScale (surface.getSavedPercent(), false);
}

Editor::~Editor() = default;

juce::AudioProcessorEditor* Editor::getWrappedEditor() const noexcept
{
    return dynamic_cast<juce::AudioProcessorEditor*> (surface.getContent());
}

void Editor::requestWrapperSize (int width, int height)
{
    setSize (width, height);
}

void Editor::resized()
{
    surface.setBounds (getLocalBounds());
}

void Editor::setControlHighlight (juce::AudioProcessorEditor::ParameterControlHighlightInfo info)
{
    if (auto* wrapped = getWrappedEditor())
        wrapped->setControlHighlight (info);
}

int Editor::getControlParameterIndex (juce::Component& component)
{
    if (auto* wrapped = getWrappedEditor())
        return wrapped->getControlParameterIndex (component);

    return -1;
}

bool Editor::supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable)
{
    if (auto* wrapped = getWrappedEditor())
        return wrapped->supportsHostMIDIControllerPresence (hostMIDIControllerIsAvailable);

    return true;
}

// A format wrapper sets the host's context on the editor it sees just before it puts that editor
// into its window, so the context is passed on there; the inner editor needs it for host context
// menus.
void Editor::parentHierarchyChanged()
{
    handOverHostContext();
}

void Editor::handOverHostContext()
{
    if (auto* wrapped = getWrappedEditor())
        wrapped->setHostContext (getHostContext());
}
} // namespace zixZavezuv
