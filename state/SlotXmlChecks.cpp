/*
 * Decides whether a parameter tree from a host state or preset may be loaded, then cleans it.
 * validateSlotXml checks the parsed XML by a recursive walk (collectParamNodes, acceptParamNode)
 * that carries a WalkContext of the ids and values seen so far and refuses the tree at the first
 * problem. sanitiseParamList then rewrites a ValueTree of the state's type on a copy.
 * parseBaselineNumber is the single number rule both passes apply. readCheckedSlotBlock chains the
 * steps in the order they need: binary XML decoded, validated while repeated attributes are still
 * visible, converted to a tree, sanitised, then passed to stripBypassAndActiveFlag.
 */
#include "state/SlotXmlChecks.h"

#include "engine/ParameterIds.h"
#include "state/BinaryXml.h"
#include "state/ParamTreeHelpers.h"

#include <cmath>
#include <vector>

namespace
{
const juce::String stateWrapperName{"STATE"};

// seen lasts for the whole recursion, so an id repeated inside a different wrapper is compared
// with its first value.
struct WalkContext
{
    juce::AudioProcessorValueTreeState& state;
    const juce::StringArray& skippedNames;
    bool rootIsAlias = false;
    std::vector<std::pair<juce::String, double>> seen;
};

// Any element child or any non-blank text counts as content.
bool hasContent (const juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
        if (!child->isTextElement() || child->getText().trim().isNotEmpty())
            return true;
    return false;
}

// JUCE's parser keeps a repeated attribute, its tree conversion copies both, and then the
// checks read the first value while the block written back keeps the last: an unchecked value.
bool hasRepeatedAttribute (const juce::XmlElement& element)
{
    for (int i = 0; i < element.getNumAttributes(); ++i)
        for (int j = i + 1; j < element.getNumAttributes(); ++j)
            if (element.getAttributeName (i) == element.getAttributeName (j))
                return true;
    return false;
}

bool acceptParamNode (WalkContext& context, const juce::XmlElement& param)
{
    // Repeats are refused before the attributes are read, because getStringAttribute would return
    // only the first of them.
    if (hasContent (param) || hasRepeatedAttribute (param))
        return false;
    if (!param.hasAttribute ("id") || !param.hasAttribute ("value"))
        return false;

    const auto id = param.getStringAttribute ("id");
    if (id.isEmpty() || context.state.getParameter (id) == nullptr)
        return false;

    double value = 0.0;
    if (!parseBaselineNumber (param.getStringAttribute ("value"), value))
        return false;

    for (const auto& [seenId, seenValue] : context.seen)
        if (seenId == id)
            return seenValue == value;

    context.seen.emplace_back (id, value);
    return true;
}

bool collectParamNodes (WalkContext& context, const juce::XmlElement& element, int depth)
{
    // The root and every wrapper are checked as well, since their attributes also become tree
    // properties.
    if (hasRepeatedAttribute (element))
        return false;

    for (auto* child : element.getChildIterator())
    {
        if (child->isTextElement() && child->getText().trim().isEmpty())
            continue;

        const auto name = child->getTagName();
        // Skipped elements are passed over before any check, including of their attributes and
        // children.
        if (context.skippedNames.contains (name))
            continue;

        if (name.equalsIgnoreCase ("PARAM"))
        {
            if (!acceptParamNode (context, *child))
                return false;
            continue;
        }

        // The root is depth 0, so wrappers are allowed under the root and under one wrapper; under
        // a non-alias root only PARAM and skipped elements may appear.
        if (depth > 1 || !context.rootIsAlias)
            return false;
        if (!name.equalsIgnoreCase (stateWrapperName) &&
            !name.equalsIgnoreCase (context.state.state.getType().toString()))
            return false;
        if (!collectParamNodes (context, *child, depth + 1))
            return false;
    }
    return true;
}

bool isDigit (juce::juce_wchar c)
{
    // Only ASCII digits count; any other character ends the run.
    return c >= '0' && c <= '9';
}

// Number of digits starting at pos; pos moves past them.
int skipDigits (const juce::String& text, int& pos)
{
    const int start = pos;
    while (pos < text.length() && isDigit (text[pos]))
        ++pos;
    return pos - start;
}

// Digits on both sides of the point count together: "+1.e-7" passes, while ".", "1e" and "e5"
// fail, as do surrounding blanks.
bool matchesNumberGrammar (const juce::String& text)
{
    int pos = 0;
    if (pos < text.length() && (text[pos] == '+' || text[pos] == '-'))
        ++pos;

    int mantissaDigits = skipDigits (text, pos);
    if (pos < text.length() && text[pos] == '.')
    {
        ++pos;
        mantissaDigits += skipDigits (text, pos);
    }
    if (mantissaDigits == 0)
        return false;

    if (pos < text.length() && (text[pos] == 'e' || text[pos] == 'E'))
    {
        ++pos;
        if (pos < text.length() && (text[pos] == '+' || text[pos] == '-'))
            ++pos;
        if (skipDigits (text, pos) == 0)
            return false;
    }
    return pos == text.length();
}

// JUCE's reader keeps the exponent in an int and overflows on a long one (undefined behaviour).
// Past five digits every exponent gives zero or infinity alike, so a longer one is cut to 99999.
juce::String withBoundedExponent (const juce::String& number)
{
    // The grammar has already passed, so any e or E is the single exponent marker.
    const int marker = number.indexOfAnyOf ("eE");
    if (marker < 0)
        return number;

    auto digitsStart = marker + 1;
    if (number[digitsStart] == '+' || number[digitsStart] == '-')
        ++digitsStart;
    // Leading zeros do not count: "1e0000012" is kept as it is, while "1e-123456" becomes
    // "1e-99999" and still reads as 0.
    if (number.substring (digitsStart).trimCharactersAtStart ("0").length() <= 5)
        return number;
    return number.substring (0, digitsStart) + "99999";
}

bool isExcludedOrSeen (const juce::String& id, const juce::StringArray& excludedIds,
                       const juce::StringArray& seen)
{
    return excludedIds.contains (id) || seen.contains (id);
}
} // namespace

bool validateSlotXml (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& state,
                      const juce::String* aliases, int aliasCount, const juce::StringArray& skippedNames)
{
    WalkContext context{state, skippedNames, false, {}};
    // Aliases must match exactly, letter case included; a null array or a zero count means no
    // alias.
    for (int i = 0; i < aliasCount && aliases != nullptr; ++i)
        context.rootIsAlias = context.rootIsAlias || xml.getTagName() == aliases[i];

    if (!context.rootIsAlias && !xml.getTagName().equalsIgnoreCase (state.state.getType().toString()))
        return false;

    return collectParamNodes (context, xml, 0);
}

bool sanitiseParamList (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state,
                        const juce::StringArray& excludedIds)
{
    // The type is compared exactly here, unlike the case-insensitive root check in
    // validateSlotXml.
    if (!tree.isValid() || tree.getType() != state.state.getType())
        return false;

    // A deep copy, so a bad value found midway leaves the caller's tree untouched.
    auto work = tree.createCopy();
    juce::StringArray seen;

    // i advances only past a kept child; after removeChild the next child takes position i.
    for (int i = 0; i < work.getNumChildren();)
    {
        auto child = work.getChild (i);
        if (child.getType() != ParamTree::paramType)
        {
            ++i;
            continue;
        }

        const auto id = child.getProperty (ParamTree::idProperty).toString();
        auto* parameter = state.getParameter (id);
        // The first PARAM of an id is kept; later ones are removed.
        if (parameter == nullptr || isExcludedOrSeen (id, excludedIds, seen))
        {
            work.removeChild (i, nullptr);
            continue;
        }

        double value = 0.0;
        if (!parseBaselineNumber (child.getProperty (ParamTree::valueProperty).toString(), value))
            return false;

        const auto& range = parameter->getNormalisableRange();
        // The clamp is done in double and the snap in float: with 0 to 10 in steps of 0.5, 12
        // becomes 10 and 3.3 becomes 3.5.
        const auto clamped = juce::jlimit ((double)range.start, (double)range.end, value);
        child.setProperty (ParamTree::valueProperty, (double)range.snapToLegalValue ((float)clamped),
                           nullptr);
        seen.add (id);
        ++i;
    }

    // Ranged parameters not yet present are added at their normalised default converted to a real
    // value.
    for (auto* p : state.processor.getParameters())
    {
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (parameter == nullptr)
            continue;

        const auto id = parameter->getParameterID();
        if (!isExcludedOrSeen (id, excludedIds, seen))
            setParamChild (work, id, parameter->convertFrom0to1 (parameter->getDefaultValue()));
    }

    tree = work;
    return true;
}

bool parseBaselineNumber (const juce::String& text, double& out)
{
    // Trimming is what allows blanks around the number.
    const auto trimmed = text.trim();
    if (!matchesNumberGrammar (trimmed))
        return false;

    // The bounded exponent keeps JUCE's reader within int; "1e999" still gives infinity and is
    // refused below.
    const double value = withBoundedExponent (trimmed).getDoubleValue();
    if (!std::isfinite (value))
        return false;

    out = value;
    return true;
}

juce::ValueTree readCheckedSlotBlock (const juce::MemoryBlock& block,
                                      juce::AudioProcessorValueTreeState& state)
{
    const auto xml = BinaryXml::read (block);
    // With no aliases and no skipped names, only a root of the tree type holding direct PARAM
    // children passes.
    if (xml == nullptr || !validateSlotXml (*xml, state, nullptr, 0, {}))
        return {};

    // The conversion comes after validation, which has already refused any element with repeated
    // attributes.
    auto tree = juce::ValueTree::fromXml (*xml);
    // Excluding bypassOn drops any bypass PARAM and keeps it from being added back at its default.
    if (!sanitiseParamList (tree, state, juce::StringArray{ParameterIds::bypassOn}))
        return {};

    stripBypassAndActiveFlag (tree);
    return tree;
}
