/*
 * Edits and converts parameter trees: removing and setting PARAM children, resetting values to
 * defaults, collecting PARAM nodes at any depth, encoding to and from binary XML blocks, and
 * reading a parameter's live plain value. Removing and setting touch direct children only, while
 * resetting and collecting recurse through the whole tree.
 */
#include "state/ParamTreeHelpers.h"

#include "engine/ParameterIds.h"
#include "state/BinaryXml.h"

void removeParamChildren (juce::ValueTree& tree, const juce::String& id)
{
    // Walks backwards so that removing child i never shifts a child that is still to be visited.
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);
        if (child.getType() == ParamTree::paramType &&
            child.getProperty (ParamTree::idProperty).toString() == id)
            tree.removeChild (i, nullptr);
    }
}

void setParamChild (juce::ValueTree& tree, const juce::String& id, double value)
{
    // A child of any type with a matching id counts, and only the first one is set; later
    // duplicates keep their values.
    auto child = tree.getChildWithProperty (ParamTree::idProperty, id);
    if (!child.isValid())
    {
        child = juce::ValueTree (ParamTree::paramType);
        child.setProperty (ParamTree::idProperty, id, nullptr);
        tree.appendChild (child, nullptr);
    }
    child.setProperty (ParamTree::valueProperty, value, nullptr);
}

void stripBypassAndActiveFlag (juce::ValueTree& tree)
{
    tree.removeProperty (ParamTree::activeSlotProperty, nullptr);
    removeParamChildren (tree, ParameterIds::bypassOn);
}

void writeDefaultValuesIntoTree (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state)
{
    for (auto child : tree)
    {
        if (child.getType() == ParamTree::paramType)
            if (auto* parameter = state.getParameter (child.getProperty (ParamTree::idProperty).toString()))
                child.setProperty (ParamTree::valueProperty,
                                   (double)parameter->convertFrom0to1 (parameter->getDefaultValue()),
                                   nullptr);

        writeDefaultValuesIntoTree (child, state);
    }
}

juce::MemoryBlock encodeStateBlock (const juce::ValueTree& tree)
{
    // An invalid tree and a failed createXml both give an empty block.
    if (!tree.isValid())
        return {};
    if (auto xml = tree.createXml())
        return BinaryXml::write (*xml);
    return {};
}

juce::ValueTree decodeStateBlock (const juce::MemoryBlock& block)
{
    if (auto xml = BinaryXml::read (block))
        return juce::ValueTree::fromXml (*xml);
    return {};
}

float currentPlainValue (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    if (auto* parameter = state.getParameter (id))
        return parameter->convertFrom0to1 (parameter->getValue());
    return 0.0f;
}

static void collectParamTreesInto (const juce::ValueTree& node, juce::Array<juce::ValueTree>& found)
{
    for (const auto& child : node)
    {
        if (child.hasType (ParamTree::paramType))
            found.add (child);
        // Recursing after adding the node itself gives pre-order, so a parent PARAM comes before
        // the PARAMs nested inside it.
        collectParamTreesInto (child, found);
    }
}

juce::Array<juce::ValueTree> collectParamTrees (const juce::ValueTree& tree)
{
    juce::Array<juce::ValueTree> found;
    collectParamTreesInto (tree, found);
    return found;
}
