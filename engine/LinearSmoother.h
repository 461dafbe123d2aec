#pragma once

#include <algorithm>
#include <cmath>

// A linear ramp towards a target with exactly the arithmetic of JUCE's
// juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>, so every value is the same bits,
// plus takeNextValues, which writes a stretch of a ramp into an array in one tight loop instead
// of one bounds-checked step per call.
class LinearSmoother
{
public:
    // A ramp of floor(rampLengthInSeconds * sampleRate) steps; ends any ramp in progress.
    void reset (double sampleRate, double rampLengthInSeconds) noexcept
    {
        reset (static_cast<int> (std::floor (rampLengthInSeconds * sampleRate)));
    }

    void reset (int numSteps) noexcept
    {
        stepsToTarget = numSteps;
        setCurrentAndTargetValue (target);
    }

    void setCurrentAndTargetValue (float newValue) noexcept
    {
        target = current = newValue;
        countdown = 0;
    }

    // Starts a ramp from the current value, unless the target is already newValue.
    void setTargetValue (float newValue) noexcept
    {
        if (newValue == target)
            return;

        if (stepsToTarget <= 0)
        {
            setCurrentAndTargetValue (newValue);
            return;
        }

        target = newValue;
        countdown = stepsToTarget;
        step = (target - current) / static_cast<float> (countdown);
    }

    // The last step of a ramp lands on the target itself, not on the sum of the steps.
    float getNextValue() noexcept
    {
        if (!isSmoothing())
            return target;

        --countdown;
        current = isSmoothing() ? current + step : target;
        return current;
    }

    // The same values as numValues calls of getNextValue.
    void takeNextValues (float* values, int numValues) noexcept
    {
        const int adding = std::min (numValues, std::max (countdown - 1, 0));
        float value = current;
#pragma GCC unroll 4
        for (int i = 0; i < adding; ++i)
        {
            value += step;
            values[i] = value;
        }
        current = value;
        countdown -= adding;
        for (int i = adding; i < numValues; ++i)
            values[i] = getNextValue();
    }

    // The same as numSteps calls of getNextValue, in one multiplication.
    float skip (int numSteps) noexcept
    {
        if (numSteps >= countdown)
        {
            setCurrentAndTargetValue (target);
            return target;
        }

        current += step * static_cast<float> (numSteps);
        countdown -= numSteps;
        return current;
    }

    bool isSmoothing() const noexcept
    {
        return countdown > 0;
    }
    float getCurrentValue() const noexcept
    {
        return current;
    }
    float getTargetValue() const noexcept
    {
        return target;
    }

private:
    float current = 0.0f, target = 0.0f, step = 0.0f;
    int countdown = 0, stepsToTarget = 0;
};
