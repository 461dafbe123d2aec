/*
 * Checks a parameter tree read from a preset in two passes before any of its values are used.
 * validateSlotXml walks the parsed XML through collectParamNodes and acceptParam and refuses the
 * whole tree at the first stray element, malformed PARAM, unknown id, non-decimal value or id
 * repeated with a different number. A ParamWalk carries the seen ids through every level of that
 * walk. sanitiseParamList then works on a ValueTree of the state's type: it drops, clamps and
 * completes PARAM children on a copy, and that copy replaces the tree only on success.
 * setParamChild writes one value and collectParamTrees finds every PARAM node.
 */
#include "state/PresetXmlDetail.h"

#include <cctype>
#include <cmath>
#include <utility>
#include <vector>

namespace PresetXml
{
namespace
{
const juce::Identifier paramType { "PARAM" };
const juce::Identifier idProperty { "id" };
const juce::Identifier valueProperty { "value" };

bool isDigit (char c)
{
    // The cast keeps bytes of non-ASCII UTF-8 text, which are negative in a signed char, inside
    // the range std::isdigit accepts.
    return std::isdigit (static_cast<unsigned char> (c)) != 0;
}

// Returns the position after a run of digits and counts them.
size_t skipDigits (const std::string& s, size_t pos, int& count)
{
    while (pos < s.size() && isDigit (s[pos]))
    {
        ++pos;
        ++count;
    }
    return pos;
}

// Digits before and after the point count together, so "1.", ".5" and "-.5e+3" pass while ".",
// "1e" and "e5" fail; surrounding blanks fail, so callers trim first.
bool hasDecimalNumberSyntax (const std::string& s)
{
    size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        ++pos;

    int mantissaDigits = 0;
    pos = skipDigits (s, pos, mantissaDigits);
    if (pos < s.size() && s[pos] == '.')
        pos = skipDigits (s, pos + 1, mantissaDigits);
    if (mantissaDigits == 0)
        return false;

    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E'))
    {
        ++pos;
        if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
            ++pos;
        int exponentDigits = 0;
        pos = skipDigits (s, pos, exponentDigits);
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over, such as "1x" or a second point, fails the whole text.
    return pos == s.size();
}

bool isBlankText (const juce::XmlElement& element)
{
    return element.isTextElement() && element.getText().trim().isEmpty();
}

// seen holds id and parsed value in the order found and lives for the whole recursion, so a repeat
// inside a different wrapper is still caught; rootIsAlias alone decides whether wrapper elements
// are allowed.
struct ParamWalk
{
    juce::AudioProcessorValueTreeState& state;
    const juce::StringArray& skippedNames;
    bool rootIsAlias;
    std::vector<std::pair<juce::String, double>> seen;
};

// A PARAM must be empty apart from whitespace text; any element child or non-blank text counts as
// content.
bool hasContent (const juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
        if (! isBlankText (*child))
            return true;
    return false;
}

bool acceptParam (ParamWalk& walk, const juce::XmlElement& param)
{
    if (hasContent (param) || ! param.hasAttribute ("id") || ! param.hasAttribute ("value"))
        return false;

    const auto id = param.getStringAttribute ("id");
    if (id.isEmpty() || walk.state.getParameter (id) == nullptr)
        return false;

    double value = 0.0;
    if (! parseBaselineNumber (param.getStringAttribute ("value"), value))
        return false;

    for (const auto& [seenId, seenValue] : walk.seen)
        if (seenId == id)
            return seenValue == value; // the same number written twice is harmless

    walk.seen.emplace_back (id, value);
    return true;
}

bool collectParamNodes (ParamWalk& walk, const juce::XmlElement& element, int depth)
{
    for (auto* child : element.getChildIterator())
    {
        // Skipped names match exactly and their whole subtree is passed over unchecked.
        if (isBlankText (*child) || walk.skippedNames.contains (child->getTagName()))
            continue;

        // The PARAM tag matches in any letter case, so "param" is checked as one too.
        if (child->getTagName().equalsIgnoreCase ("PARAM"))
        {
            if (! acceptParam (walk, *child))
                return false;
            continue;
        }

        // The root is depth 0, so wrappers may sit under the root and under one wrapper, two
        // levels; under a non-alias root any other element refuses the tree.
        if (depth > 1 || ! walk.rootIsAlias)
            return false;

        const auto name = child->getTagName();
        if (! name.equalsIgnoreCase ("STATE")
            && ! name.equalsIgnoreCase (walk.state.state.getType().toString()))
            return false;

        if (! collectParamNodes (walk, *child, depth + 1))
            return false;
    }
    return true;
}

// The walk also descends into PARAM nodes, so a PARAM nested in a PARAM is collected right after
// its parent.
void collectInto (const juce::ValueTree& node, juce::Array<juce::ValueTree>& found)
{
    for (const auto& child : node)
    {
        if (child.hasType (paramType))
            found.add (child);
        collectInto (child, found);
    }
}
} // namespace

bool parseBaselineNumber (const juce::String& text, double& out)
{
    const auto trimmed = text.trim();
    if (! hasDecimalNumberSyntax (trimmed.toStdString()))
        return false;

    // The syntax check lets "1e999" through; it reads as infinity and is refused below.
    const auto value = trimmed.getDoubleValue();
    if (! std::isfinite (value))
        return false;

    out = value;
    return true;
}

bool validateSlotXml (const juce::XmlElement& xml, juce::AudioProcessorValueTreeState& state,
                      const juce::StringArray& aliases, const juce::StringArray& skippedNames)
{
    const bool isAlias = aliases.contains (xml.getTagName());
    if (! isAlias && ! xml.getTagName().equalsIgnoreCase (state.state.getType().toString()))
        return false;

    ParamWalk walk { state, skippedNames, isAlias, {} };
    return collectParamNodes (walk, xml, 0);
}

bool sanitiseParamList (juce::ValueTree& tree, juce::AudioProcessorValueTreeState& state,
                        const juce::StringArray& excludedIds)
{
    // The type is compared exactly here, unlike the case-insensitive root check in
    // validateSlotXml.
    if (! tree.isValid() || tree.getType() != state.state.getType())
        return false;

    // Working on a deep copy means an unparsable value found halfway leaves the caller's tree as
    // it was.
    auto work = tree.createCopy();
    juce::StringArray seen;

    // i advances only past a kept child; after removeChild the next child slides into position i.
    // Non-PARAM children stay untouched.
    for (int i = 0; i < work.getNumChildren();)
    {
        auto child = work.getChild (i);
        if (! child.hasType (paramType))
        {
            ++i;
            continue;
        }

        const auto id = child.getProperty (idProperty).toString();
        auto* parameter = state.getParameter (id);
        // The first PARAM of an id wins; later ones are removed.
        if (parameter == nullptr || excludedIds.contains (id) || seen.contains (id))
        {
            work.removeChild (i, nullptr);
            continue;
        }

        double value = 0.0;
        if (! parseBaselineNumber (child.getProperty (valueProperty).toString(), value))
            return false;

        const auto& range = parameter->getNormalisableRange();
        // The clamp is done in float, then snapped to the range's steps: with 0 to 10 in steps of
        // 0.5, 12 becomes 10 and 3.3 becomes 3.5.
        const auto clamped = juce::jlimit (range.start, range.end, static_cast<float> (value));
        child.setProperty (valueProperty, static_cast<double> (range.snapToLegalValue (clamped)), nullptr);
        seen.add (id);
        ++i;
    }

    // Each ranged parameter without a kept PARAM gets one at its default, converted from the
    // normalised default to a real value; parameters that are not RangedAudioParameter are passed
    // over.
    for (auto* p : state.processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p);
        if (ranged == nullptr)
            continue;

        const auto id = ranged->getParameterID();
        if (! excludedIds.contains (id) && ! seen.contains (id))
            setParamChild (work, id, ranged->convertFrom0to1 (ranged->getDefaultValue()));
    }

    tree = work;
    return true;
}

void setParamChild (juce::ValueTree& tree, const juce::String& id, double value)
{
    // Only direct children are searched, matched by the id property whatever their type.
    auto child = tree.getChildWithProperty (idProperty, id);
    if (! child.isValid())
    {
        child = juce::ValueTree (paramType);
        child.setProperty (idProperty, id, nullptr);
        tree.appendChild (child, nullptr);
    }
    child.setProperty (valueProperty, value, nullptr);
}

juce::Array<juce::ValueTree> collectParamTrees (const juce::ValueTree& tree)
{
    juce::Array<juce::ValueTree> found;
    collectInto (tree, found);
    return found;
}
} // namespace PresetXml
