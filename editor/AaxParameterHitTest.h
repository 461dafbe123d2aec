#pragma once

#include <juce_graphics/juce_graphics.h>

namespace zixAaxAutomation
{
// A control that edits more than one parameter implements this to say which one lies under a
// point of its own. The automation hit-test asks for it before it reads the control's
// automationParameterId property.
class ParameterHitTest
{
public:
    virtual ~ParameterHitTest() = default;

    // The index in the processor's parameter list, or -1 when no parameter lies at that point.
    virtual int parameterIndexAt (juce::Point<int> localPoint) = 0;
};
} // namespace zixAaxAutomation
