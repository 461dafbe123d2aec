/*
 * Runs the processor's audio chain: parameter atomics are read each pass, turned into one target
 * per smoother, and applied through filter pairs, smoothers, a phase delay line, a limiter and a
 * dry/wet mixer. prepare must run before process: it sizes the block capacity, builds every
 * coefficient set, binds each filter pair to its set and sets each smoother's current value.
 * process cuts a host buffer into passes of at most blockCapacity samples, and each pass refreshes
 * targets before running the stages in a fixed order. Coefficient sets are redesigned only when
 * their inputs and design keys change, tracked in coefficientInputs and coefficientKeys.
 */
#include "engine/SignalChain.h"

#include "engine/ChainTileDetail.h"
#include "engine/FilterDesign.h"

#include <cmath>
#include <limits>

// The chain's frame: parameters and targets, preparation, filter design, and the pass over a
// block that runs the stages (the character stages are in SignalChainCharacter.cpp, the output
// stages in SignalChainOutput.cpp).
namespace
{
namespace id = ParameterIds;
using ChainMath::clampTo;
using ChainMath::decibelsToGain;

// blockCapacity never falls below this, so a host that announces 512 samples still gets 32768; a
// 40000-sample buffer then runs as passes of 32768 and 7232.
constexpr int minimumBlockCapacity = 32768;
// Caps the phase delay length; 6 ms reaches it only above about 1.36 MHz.
constexpr int maximumPhaseDelay = 8192;

// Ramp times in seconds, as float constants: JUCE widens them, so 0.02 s at 44.1 kHz is 881
// samples, not 882.
constexpr float rampTime (int smoother) noexcept
{
    switch (smoother)
    {
        case SignalChain::gritDriveScaleSmoother:
        case SignalChain::gritMixScaleSmoother:
        case SignalChain::gritLimitSmoother:
        case SignalChain::gritHighPassFactorSmoother:
        case SignalChain::gritLowPassFactorSmoother:
        case SignalChain::gritBiasSmoother:
            return 0.02f;
        case SignalChain::trafoSmoother:
            return 0.01f;
        case SignalChain::polaritySmoother:
            return 0.05f;
        // Every smoother not listed above, gains, filter targets, mix, delay and limiter included,
        // ramps over 23 ms.
        default:
            return 0.023f;
    }
}

// Indexed by filter pair, numPairs entries in pair order; several pairs share one set, so a
// redesign of that set has to refresh each pair listed here with it.
constexpr SignalChain::SetId setOfPair[SignalChain::numPairs]{
    SignalChain::highPass20Coefficients,   SignalChain::highPass12Coefficients,
    SignalChain::shelf220Coefficients,     SignalChain::lowBandCoefficients,
    SignalChain::lowPassCoefficients,      SignalChain::highPass20Coefficients,
    SignalChain::highPass12Coefficients,   SignalChain::shelf220Coefficients,
    SignalChain::hiBandCoefficients,       SignalChain::lowPassCoefficients,
    SignalChain::resoHighPassCoefficients, SignalChain::resoPeakCoefficients,
    SignalChain::gritBandCoefficients,     SignalChain::gritHighPass12Coefficients,
    SignalChain::gritHighPassCoefficients, SignalChain::gritLowPassCoefficients,
};

// The seven sets that can be redesigned while running, in ChainMath::UpdatedSet order; the other
// five sets keep the design made in createCoefficientSets.
constexpr SignalChain::SetId setOfUpdated[ChainMath::numUpdatedSets]{
    SignalChain::lowBandCoefficients,      SignalChain::hiBandCoefficients,
    SignalChain::resoHighPassCoefficients, SignalChain::resoPeakCoefficients,
    SignalChain::gritBandCoefficients,     SignalChain::gritHighPassCoefficients,
    SignalChain::gritLowPassCoefficients,
};

// Chooses the filter shape for an updated set; the three band sets, and any other value, get a
// band pass, and only the peak uses the key's gain.
FilterDesign::Design designOf (ChainMath::UpdatedSet set, const ChainMath::DesignKey& key)
{
    const double fs = key.sampleRate;
    switch (set)
    {
        case ChainMath::resoHighPassSet:
        case ChainMath::gritHighPassSet:
            return FilterDesign::highPass (fs, key.frequency, key.q);
        case ChainMath::resoPeakSet:
            return FilterDesign::peak (fs, key.frequency, key.q, key.gain);
        case ChainMath::gritLowPassSet:
            return FilterDesign::lowPass (fs, key.frequency, key.q);
        case ChainMath::lowBandSet:
        case ChainMath::hiBandSet:
        case ChainMath::gritBandSet:
        case ChainMath::numUpdatedSets:
        default:
            return FilterDesign::bandPass (fs, key.frequency, key.q);
    }
}
} // namespace

std::array<float, ParameterIds::numParameters>
SignalChain::plainDefaults (juce::AudioProcessorValueTreeState& state)
{
    // Zero-initialised, so a layout id the state does not know keeps 0; the others turn the
    // normalised default into plain units.
    std::array<float, ParameterIds::numParameters> defaults{};
    for (size_t i = 0; i < defaults.size(); ++i)
        if (auto* p = state.getParameter (ParameterIds::layoutOrder[i]))
            defaults[i] = p->convertFrom0to1 (p->getDefaultValue());
    return defaults;
}

SignalChain::SignalChain (const Connections& c) : connections (c)
{
    // Polarity is a sign factor that computeTargets sets to +1 or -1, so it starts at +1.
    smoothers[polaritySmoother].setCurrentAndTargetValue (1.0f);
    // NaN compares unequal to everything, so the first coefficient check always counts as a
    // change.
    coefficientInputs.fill (std::numeric_limits<float>::quiet_NaN());
    coefficientInputs[ChainMath::inSampleRate] = 0.0f;
}

float SignalChain::parameter (ParameterIds::LayoutIndex index) const noexcept
{
    const auto* source = connections.parameters[index];
    const float value = source != nullptr ? source->load (std::memory_order_relaxed)
                                          : std::numeric_limits<float>::quiet_NaN();
    // A null source or a non-finite value falls back to the stored default, so every stage gets a
    // finite number.
    return std::isfinite (value) ? value : connections.parameterDefaults[index];
}

float SignalChain::tuning (const std::atomic<float>& value, float defaultValue) const noexcept
{
    const float v = value.load (std::memory_order_relaxed);
    return std::isfinite (v) ? v : defaultValue;
}

// Builds one target per smoother from the current parameters; e.g. big 50 gives grit 0.5, global
// mix 75 gives mix 0.75, or 0 while bypass is on.
SignalChain::Targets SignalChain::computeTargets (float fs) noexcept
{
    using namespace ChainMath;
    Targets t{};
    t[inputGainSmoother] = inputGainCache.get (parameter (id::inputGainIndex), decibelsToGain);
    t[outputGainSmoother] = outputGainCache.get (parameter (id::outputGainIndex), decibelsToGain);

    const auto headroom = headroomGains (parameter (id::headroomIndex));
    t[headroomPreSmoother] = headroom.preDb;
    t[headroomPostSmoother] = headroom.postDb;

    t[lowFrequencySmoother] = clampTo (parameter (id::bassFrequencyIndex), 10.0f, 240.0f);
    const float amplitude = parameter (id::bassAmplitudeIndex);
    t[resoQSmoother] = resoQCache.get (amplitude, ChainMath::resoQ);
    t[resoPeakGainSmoother] = resoPeakGainDb (amplitude);
    t[resoCompSmoother] = resoCompDb (amplitude);

    const float bassDrive = parameter (id::bassDriveIndex);
    t[lowDriveSmoother] = lowDriveCache.get (bassDrive, ChainMath::lowDriveDb);
    t[lowCompSmoother] = lowCompDb (bassDrive);
    t[lowMixSmoother] = clampTo (parameter (id::bassDriveAmountIndex), 0.0f, 1.0f);
    t[gritSmoother] = clampTo (parameter (id::bigIndex) / 100.0f, 0.0f, 1.0f);

    // Tuning values are percents: 100 becomes a factor of 1, capped at 4.
    t[gritDriveScaleSmoother] = clampTo (tuning (connections.gritDriveScale, 100.0f) / 100.0f, 0.0f, 4.0f);
    t[gritMixScaleSmoother] = clampTo (tuning (connections.gritMixScale, 100.0f) / 100.0f, 0.0f, 4.0f);
    t[gritLimitSmoother] = clampTo (tuning (connections.gritFrequencyLimit, 180.0f), 10.0f, 500.0f);
    t[gritHighPassFactorSmoother] = clampTo (tuning (connections.gritHighPassFactor, 1.25f), 0.5f, 2.0f);
    t[gritLowPassFactorSmoother] = clampTo (tuning (connections.gritLowPassFactor, 6.5f), 3.0f, 10.0f);
    t[gritBiasSmoother] = clampTo (tuning (connections.gritBias, 0.18f), 0.0f, 0.5f);

    // The upper bound follows the rate: at 48 kHz the frequency stops at 21600 Hz.
    t[hiFrequencySmoother] = clampTo (parameter (id::mainDriveFrequencyIndex), 20.0f, 0.45f * fs);
    t[hiQSmoother] = ChainMath::hiQ (parameter (id::mainDriveQIndex));
    const float saturation = parameter (id::mainDriveSaturationIndex);
    t[hiDriveSmoother] = hiDriveCache.get (saturation, ChainMath::hiDriveDb);
    t[hiCompSmoother] = hiCompDb (saturation);
    t[hiMixSmoother] = clampTo (parameter (id::mainDriveAmountIndex), 0.0f, 1.0f);

    // Switch parameters count as on above 0.5; polarity on inverts the wet sign.
    t[trafoSmoother] = parameter (id::trafoOnIndex) > 0.5f ? 1.0f : 0.0f;
    t[polaritySmoother] = parameter (id::wetPolarityIndex) > 0.5f ? -1.0f : 1.0f;
    t[delaySmoother] = phaseDelaySamples (parameter (id::msDelayForPhaseIndex), fs, maxPhaseDelaySamples);
    t[mixSmoother] = parameter (id::bypassOnIndex) > 0.5f ? 0.0f : parameter (id::globalMixIndex) / 100.0f;
    // The mode is truncated, so any mode other than 0 turns the limiter on.
    t[limiterEnableSmoother] = static_cast<int> (parameter (id::clipModeIndex)) != 0 ? 1.0f : 0.0f;
    // Filled only for completeness: updateTargets skips this smoother, whose target comes from
    // updateLimiterRelease.
    t[limiterReleaseSmoother] = limiterReleaseCoefficient;
    return t;
}

//==============================================================================
void SignalChain::prepare (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
    // Later stages size their buffers by blockCapacity, so it must be set first.
    blockCapacity = std::max (maximumExpectedSamplesPerBlock, minimumBlockCapacity);

    for (auto& pair : pairs)
        resetFilterPair (pair);

    const auto fs = static_cast<float> (newSampleRate);
    const auto targets = computeTargets (fs);

    // The mixer's gains start at their targets on reset; aiming it at the initial mix first keeps
    // a bypassed (or dry) instance from playing processed audio for 50 ms after every start.
    dryWetMixer.setMixingRule (juce::dsp::DryWetMixingRule::linear);
    dryWetMixer.setWetLatency (0.0f);
    dryWetMixer.setWetMixProportion (clampTo (targets[mixSmoother], 0.0f, 1.0f));
    // The mixer and the delay line are sized for two channels of blockCapacity samples, matching
    // the largest pass process hands them.
    dryWetMixer.prepare ({newSampleRate, static_cast<juce::uint32> (blockCapacity), 2});
    dryWetMixer.reset();

    // The sets must exist before pairs bind to them; clearing the initialised flag and refilling
    // NaN below makes updateCoefficientsFromValues redesign all seven updated sets.
    createCoefficientSets (targets, fs);
    bindFilterPairs();
    limiterGain = {1.0f, 1.0f};
    prepareSmoothers (newSampleRate, targets);
    preparePhaseDelay (newSampleRate, fs);
    prepareLimiter (fs);

    coefficientsInitialised = false;
    coefficientInputs.fill (std::numeric_limits<float>::quiet_NaN());
    coefficientInputs[ChainMath::inSampleRate] = 0.0f;
    updateCoefficientsFromValues (fs, targets);
}

void SignalChain::createCoefficientSets (const Targets& targets, float fs)
{
    const double rate = fs;
    sets[highPass20Coefficients] = FilterDesign::create (FilterDesign::highPass (rate, 20.0, 0.7f));
    sets[highPass12Coefficients] = FilterDesign::create (FilterDesign::highPass (rate, 12.0, 0.707f));
    sets[shelf220Coefficients] = FilterDesign::create (FilterDesign::lowShelf (rate, 220.0, 0.707f, 1.0));
    // At 44.1 kHz 0.49 fs is 21609 Hz, so the low pass sits at 20 kHz; at 32 kHz it moves to 15680
    // Hz.
    sets[lowPassCoefficients] =
        FilterDesign::create (FilterDesign::lowPass (rate, std::min (0.49f * fs, 20000.0f), 0.7f));
    sets[gritHighPass12Coefficients] = FilterDesign::create (FilterDesign::highPass (rate, 12.0, 0.707f));

    ChainMath::CoefficientInputs inputs{};
    inputs[ChainMath::inSampleRate] = fs;
    inputs[ChainMath::inLowFrequency] = targets[lowFrequencySmoother];
    inputs[ChainMath::inLowDriveDb] = targets[lowDriveSmoother];
    inputs[ChainMath::inResoQ] = targets[resoQSmoother];
    inputs[ChainMath::inResoPeakGainDb] = targets[resoPeakGainSmoother];
    inputs[ChainMath::inHiFrequency] = targets[hiFrequencySmoother];
    inputs[ChainMath::inHiQ] = targets[hiQSmoother];
    inputs[ChainMath::inHiDriveDb] = targets[hiDriveSmoother];
    inputs[ChainMath::inGritLimit] = targets[gritLimitSmoother];
    inputs[ChainMath::inGritHighPassFactor] = targets[gritHighPassFactorSmoother];
    inputs[ChainMath::inGritLowPassFactor] = targets[gritLowPassFactorSmoother];

    const auto keys = ChainMath::designKeys (inputs);
    for (int set = 0; set < ChainMath::numUpdatedSets; ++set)
    {
        const auto updated = static_cast<ChainMath::UpdatedSet> (set);
        sets[setOfUpdated[set]] = FilterDesign::create (designOf (updated, keys[(size_t)set]));
    }
}

void SignalChain::bindFilterPairs() noexcept
{
    for (int pair = 0; pair < numPairs; ++pair)
    {
        // Each pair takes the shared set pointer, then clears its filter state.
        pairs[(size_t)pair].setCoefficients (sets[setOfPair[pair]]);
        pairs[(size_t)pair].reset();
    }
}

void SignalChain::prepareSmoothers (double newSampleRate, const Targets& targets) noexcept
{
    for (int s = 0; s < numSmoothers; ++s)
    {
        auto& smoother = smoothers[(size_t)s];
        smoother.reset (newSampleRate, rampTime (s));
        // The delay and limiter smoothers are left to preparePhaseDelay and prepareLimiter, which
        // set them just after from their own values.
        if (s != delaySmoother && s != limiterEnableSmoother && s != limiterReleaseSmoother)
            smoother.setCurrentAndTargetValue (targets[(size_t)s]);
    }
}

void SignalChain::preparePhaseDelay (double newSampleRate, float fs) noexcept
{
    // Six milliseconds rounded up: 265 samples at 44.1 kHz, 288 at 48 kHz; the line gets 8 samples
    // more than that.
    maxPhaseDelaySamples =
        juce::jlimit (0, maximumPhaseDelay, static_cast<int> (std::ceil (0.006 * newSampleRate)));
    phaseDelayLine.setMaximumDelayInSamples (maxPhaseDelaySamples + 8);
    phaseDelayLine.prepare ({newSampleRate, static_cast<juce::uint32> (blockCapacity), 2});
    phaseDelayLine.reset();
    smoothers[delaySmoother].setCurrentAndTargetValue (
        ChainMath::phaseDelaySamples (parameter (id::msDelayForPhaseIndex), fs, maxPhaseDelaySamples));
}

void SignalChain::prepareLimiter (float fs) noexcept
{
    // The mode and rate are stored so updateLimiterRelease can skip recomputing until either
    // changes.
    const int mode = static_cast<int> (parameter (id::clipModeIndex));
    limiterReleaseCoefficient = ChainMath::limiterReleaseCoefficient (mode, fs);
    limiterReleaseMode = mode;
    limiterReleaseRate = fs;
    smoothers[limiterEnableSmoother].setCurrentAndTargetValue (mode != 0 ? 1.0f : 0.0f);
    smoothers[limiterReleaseSmoother].setCurrentAndTargetValue (limiterReleaseCoefficient);
}

void SignalChain::resetFilterPair (FilterPair& pair) noexcept
{
    pair.reset();
}

//==============================================================================
void SignalChain::updateCoefficientsFromValues (float fs, const Values& v) noexcept
{
    updateFilterCoefficients (fs, v[lowFrequencySmoother], v[lowDriveSmoother], v[resoQSmoother],
                              v[resoPeakGainSmoother], v[hiFrequencySmoother], v[hiQSmoother],
                              v[hiDriveSmoother], v[gritLimitSmoother], v[gritHighPassFactorSmoother],
                              v[gritLowPassFactorSmoother]);
}

void SignalChain::updateFilterCoefficients (float fs, float lowFrequency, float lowDriveDb, float resoQ,
                                            float resoPeakGainDb, float hiFrequency, float hiQ,
                                            float hiDriveDb, float gritLimit, float gritHighPassFactor,
                                            float gritLowPassFactor) noexcept
{
    applyCoefficientUpdate (
        coefficientUpdateFor ({fs, lowFrequency, lowDriveDb, resoQ, resoPeakGainDb, hiFrequency, hiQ,
                               hiDriveDb, gritLimit, gritHighPassFactor, gritLowPassFactor}));
}

SignalChain::CoefficientUpdate
SignalChain::coefficientUpdateFor (const ChainMath::CoefficientInputs& inputs) noexcept
{
    // Only detects what changed and writes no chain state; applyCoefficientUpdate commits it, and
    // with unchanged inputs the keys stay untouched.
    CoefficientUpdate update;
    update.inputs = inputs;
    update.inputsChanged = ChainMath::coefficientInputsChanged (coefficientInputs, inputs);
    if (!update.inputsChanged)
        return update;

    update.keys =
        ChainMath::designKeys (inputs, resoPeakKeyGainCache.get (inputs[ChainMath::inResoPeakGainDb],
                                                                 ChainMath::resoPeakGainFactor));
    // A full redesign is flagged when nothing was designed yet or any set's key moved.
    update.redesigns = !coefficientsInitialised;
    for (int set = 0; set < ChainMath::numUpdatedSets; ++set)
        update.redesigns = update.redesigns || update.keys[(size_t)set] != coefficientKeys[(size_t)set];
    return update;
}

void SignalChain::applyCoefficientUpdate (const CoefficientUpdate& update) noexcept
{
    if (!update.inputsChanged)
        return;

    coefficientInputs = update.inputs;
    // Before initialisation every set is redesigned; afterwards only sets whose key differs.
    for (int set = 0; set < ChainMath::numUpdatedSets; ++set)
        if (!coefficientsInitialised || update.keys[(size_t)set] != coefficientKeys[(size_t)set])
            redesign (static_cast<ChainMath::UpdatedSet> (set), update.keys[(size_t)set]);

    coefficientsInitialised = true;
}

void SignalChain::redesign (ChainMath::UpdatedSet set, const ChainMath::DesignKey& key) noexcept
{
    const auto setId = setOfUpdated[set];
    // A set that prepare has not created yet is skipped and its key not stored, so a later
    // differing key tries again.
    if (sets[setId] == nullptr)
        return;

    // Written in place, so every pair holding this set pointer sees the new design once refreshed
    // below.
    FilterDesign::assign (*sets[setId], designOf (set, key));
    coefficientKeys[set] = key;
    ++redesignCount[set];

    for (int pair = 0; pair < numPairs; ++pair)
        if (setOfPair[pair] == setId)
            pairs[(size_t)pair].refresh();
}

//==============================================================================
void SignalChain::process (juce::AudioBuffer<float>& buffer, double currentSampleRate) noexcept
{
    const juce::ScopedNoDenormals noDenormals;

    const int numChannels = buffer.getNumChannels();
    const int numSamples = buffer.getNumSamples();
    // An unprepared chain (blockCapacity 0) leaves the buffer untouched.
    if (numChannels <= 0 || blockCapacity <= 0 || numSamples <= 0)
        return;

    const auto fs = static_cast<float> (currentSampleRate);
    float* const* channels = buffer.getArrayOfWritePointers();

    // A 70000-sample buffer with capacity 32768 runs as 32768, 32768 and 4464, each a pass with
    // its own target update; a buffer that fits goes straight through.
    for (int start = 0; start < numSamples; start += blockCapacity)
    {
        const int length = std::min (numSamples - start, blockCapacity);
        if (start == 0 && length == numSamples)
        {
            processPass (channels, numChannels, numSamples, fs);
            return;
        }

        // A buffer that refers to the host's channels from start on, so each pass writes into the
        // host buffer itself.
        juce::AudioBuffer<float> part (channels, numChannels, start, length);
        processPass (part.getArrayOfWritePointers(), numChannels, length, fs);
    }
}

void SignalChain::processPass (float* const* channels, int numChannels, int numSamples, float fs) noexcept
{
    // Only the first two channels carry audio; any further channel is silenced.
    const int used = std::min (numChannels, 2);
    for (int ch = 2; ch < numChannels; ++ch)
        juce::FloatVectorOperations::clear (channels[ch], numSamples);

    // Targets, the limiter release and both flags are read once per pass, so changes take effect
    // at pass boundaries.
    updateTargets (fs);
    updateLimiterRelease (fs);
    resoPostDrive = connections.bassResoPostDrive.load (std::memory_order_relaxed);
    driftOn = connections.v3Enabled.load (std::memory_order_relaxed);

    processInput (channels, used, numSamples);
    processCharacter (channels, numChannels, numSamples, fs);
    applyOutputGain (channels, used, numSamples);
    applyLimiter (channels, numChannels, numSamples);
    if (driftOn)
        applyDrift (channels, numChannels, numSamples);
    applyPhaseDelay (channels, numChannels, numSamples);
    applyMix (channels, used, numSamples);
    guardOutputAndMeter (channels, used, numSamples);
    resetNonFiniteState();
}

void SignalChain::updateTargets (float fs) noexcept
{
    const auto targets = computeTargets (fs);
    // The release smoother is skipped, since updateLimiterRelease moves its target only when mode
    // or rate changes.
    for (int s = 0; s < numSmoothers; ++s)
        if (s != limiterReleaseSmoother)
            smoothers[(size_t)s].setTargetValue (targets[(size_t)s]);
}

void SignalChain::updateLimiterRelease (float fs) noexcept
{
    const int mode = static_cast<int> (parameter (id::clipModeIndex));
    // A rate within 0.5 Hz of the stored one counts as unchanged.
    if (mode == limiterReleaseMode && std::abs (fs - limiterReleaseRate) <= 0.5f)
        return;

    limiterReleaseCoefficient = ChainMath::limiterReleaseCoefficient (mode, fs);
    smoothers[limiterReleaseSmoother].setTargetValue (limiterReleaseCoefficient);
    limiterReleaseMode = mode;
    limiterReleaseRate = fs;
}

void SignalChain::processInput (float* const* channels, int used, int numSamples) noexcept
{
    auto& inputGain = smoothers[inputGainSmoother];
    // Only the smoother's two ends are taken: it advances a whole pass, and applyGainRamp below
    // interpolates linearly from g0 to g1.
    const float g0 = inputGain.getCurrentValue();
    inputGain.skip (numSamples);
    const float g1 = inputGain.getCurrentValue();

    // A non-finite host sample is silence for the dry copy as much as for the wet chain: the
    // mixer would otherwise carry it into the output (0 x NaN) and the meters.
    for (int ch = 0; ch < used; ++ch)
        for (int i = 0; i < numSamples; ++i)
            channels[ch][i] = ChainTile::guard (channels[ch][i]);

    // The dry copy is pushed before the gain ramp, so the mixer's dry signal carries no input
    // gain.
    dryWetMixer.pushDrySamples (
        juce::dsp::AudioBlock<const float> (channels, (size_t)used, (size_t)numSamples));

    juce::AudioBuffer<float> view (channels, used, numSamples);
    for (int ch = 0; ch < used; ++ch)
        view.applyGainRamp (ch, 0, numSamples, g0, g1);
}
