#include "engine/SignalChain.h"

#include "engine/DriftNoiseTables.h"
#include "engine/FilterDesign.h"
#include "engine/PreciseTanhDetail.h"
#include "engine/StaggeredBiquadPair.h"
#include "engine/StaggeredBiquadChain.h"
#include "engine/VectorPortability.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace
{
namespace id = ParameterIds;
using ChainMath::activityThreshold;
using ChainMath::clampTo;
using ChainMath::decibelsToGain;
using Stereo = FilterPair::Stereo;

constexpr int minimumBlockCapacity = 32768;
constexpr int maximumPhaseDelay = 8192;
constexpr int coefficientCadence = 16;
constexpr int mixChunk = 64;
constexpr int tileSize = 128;

constexpr float trafoDrive = 1.3031667f;
constexpr float trafoScale = 0.7673615f;
constexpr float drivePad = 0.5011872f;
constexpr float driveMakeUp = 1.9952624f;
constexpr float trim = 0.798913956f; // the single-precision value of -1.95 dB

constexpr std::uint32_t driftSteps[2] { 691u, 839u };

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
        default:
            return 0.023f;
    }
}

// The smoothers the per-sample loop steps; the others move in their own stages.
constexpr SignalChain::SmootherId loopSmoothers[] {
    SignalChain::lowFrequencySmoother,
    SignalChain::resoQSmoother,
    SignalChain::resoPeakGainSmoother,
    SignalChain::resoCompSmoother,
    SignalChain::lowDriveSmoother,
    SignalChain::lowCompSmoother,
    SignalChain::lowMixSmoother,
    SignalChain::gritSmoother,
    SignalChain::gritDriveScaleSmoother,
    SignalChain::gritMixScaleSmoother,
    SignalChain::gritLimitSmoother,
    SignalChain::gritHighPassFactorSmoother,
    SignalChain::gritLowPassFactorSmoother,
    SignalChain::gritBiasSmoother,
    SignalChain::hiFrequencySmoother,
    SignalChain::hiQSmoother,
    SignalChain::hiDriveSmoother,
    SignalChain::hiCompSmoother,
    SignalChain::hiMixSmoother,
    SignalChain::trafoSmoother,
    SignalChain::headroomPreSmoother,
    SignalChain::headroomPostSmoother,
};

constexpr SignalChain::SmootherId filterSmoothers[] {
    SignalChain::lowFrequencySmoother,      SignalChain::resoQSmoother,       SignalChain::resoPeakGainSmoother,
    SignalChain::lowDriveSmoother,          SignalChain::hiFrequencySmoother, SignalChain::hiQSmoother,
    SignalChain::hiDriveSmoother,           SignalChain::gritLimitSmoother,   SignalChain::gritHighPassFactorSmoother,
    SignalChain::gritLowPassFactorSmoother,
};

constexpr SignalChain::SmootherId gritTuningSmoothers[] {
    SignalChain::gritDriveScaleSmoother,     SignalChain::gritMixScaleSmoother,      SignalChain::gritLimitSmoother,
    SignalChain::gritHighPassFactorSmoother, SignalChain::gritLowPassFactorSmoother, SignalChain::gritBiasSmoother,
};

constexpr SignalChain::SetId setOfPair[SignalChain::numPairs] {
    SignalChain::highPass20Coefficients,   SignalChain::highPass12Coefficients,
    SignalChain::shelf220Coefficients,     SignalChain::lowBandCoefficients,
    SignalChain::lowPassCoefficients,      SignalChain::highPass20Coefficients,
    SignalChain::highPass12Coefficients,   SignalChain::shelf220Coefficients,
    SignalChain::hiBandCoefficients,       SignalChain::lowPassCoefficients,
    SignalChain::resoHighPassCoefficients, SignalChain::resoPeakCoefficients,
    SignalChain::gritBandCoefficients,     SignalChain::gritHighPass12Coefficients,
    SignalChain::gritHighPassCoefficients, SignalChain::gritLowPassCoefficients,
};

constexpr SignalChain::SetId setOfUpdated[ChainMath::numUpdatedSets] {
    SignalChain::lowBandCoefficients,     SignalChain::hiBandCoefficients,   SignalChain::resoHighPassCoefficients,
    SignalChain::resoPeakCoefficients,    SignalChain::gritBandCoefficients, SignalChain::gritHighPassCoefficients,
    SignalChain::gritLowPassCoefficients,
};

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

inline float guard (float x) noexcept
{
    return std::isfinite (x) ? x : 0.0f;
}

// Copies of some filter pairs' biquads for one sample loop, so that their states stay in
// registers; written back when the loop is done.
template <size_t N>
class LocalBiquads
{
public:
    LocalBiquads (std::array<FilterPair, SignalChain::numPairs>& pairs, const std::array<SignalChain::PairId, N>& ids) noexcept
    {
        for (size_t i = 0; i < N; ++i)
        {
            sources[i] = &pairs[(size_t)ids[i]];
            biquads[i] = sources[i]->biquad;
        }
    }

    ~LocalBiquads()
    {
        for (size_t i = 0; i < N; ++i)
            sources[i]->biquad = biquads[i];
    }

    FilterPair::Biquad& operator[] (size_t i) noexcept { return biquads[i]; }

private:
    std::array<FilterPair::Biquad, N> biquads;
    std::array<FilterPair*, N> sources;
};

// tanh over a run of frames.
inline void tanhInPlace (Stereo* frames, int count) noexcept
{
    Tovrin::dsp::tanhOfStereoFrames (frames, count);
}

inline void tanhInPlace (float* samples, int count) noexcept
{
    Tovrin::dsp::tanhInPlace (samples, count);
}

template <typename Lanes>
Lanes loadFrame (const float* left, const float* right, int i) noexcept;

template <>
inline float loadFrame<float> (const float* left, const float*, int i) noexcept
{
    return guard (left[i]);
}

template <>
inline Stereo loadFrame<Stereo> (const float* left, const float* right, int i) noexcept
{
    return Stereo { guard (left[i]), guard (right[i]), 0.0f, 0.0f };
}

inline void storeFrame (float x, float* left, float*, int i) noexcept
{
    left[i] = x;
}

inline void storeFrame (Stereo x, float* left, float* right, int i) noexcept
{
    left[i] = x[0];
    right[i] = x[1];
}

// Four frames at a time: both channels' samples are guarded and scaled in whole registers, then
// spread out into frames. Each sample meets the same guard and multiplication as frame by frame.
using Mask = std::int32_t __attribute__ ((vector_size (16)));

inline Stereo loadFour (const float* p) noexcept
{
    Stereo v;
    __builtin_memcpy (&v, p, sizeof v);
    return v;
}

inline void storeFour (float* p, Stereo v) noexcept
{
    __builtin_memcpy (p, &v, sizeof v);
}

// Infinite and NaN samples become 0: only for those is x - x not 0.
inline Stereo guardFour (Stereo x) noexcept
{
    return (Stereo)((Mask)x & ((x - x) == 0.0f));
}

template <typename Lanes>
void loadTile (Lanes* x, const float* left, const float* right, int n, float gain) noexcept
{
    int i = 0;
    if constexpr (std::is_same_v<Lanes, Stereo>)
    {
        const Stereo zero {};
        for (; i + 3 < n; i += 4)
        {
            const Stereo l = guardFour (loadFour (left + i)) * gain;
            const Stereo r = guardFour (loadFour (right + i)) * gain;
            const Stereo low = VectorLanes::shuffle<0, 4, 1, 5> (l, r);
            const Stereo high = VectorLanes::shuffle<2, 6, 3, 7> (l, r);
            x[i] = VectorLanes::shuffle<0, 1, 4, 5> (low, zero);
            x[i + 1] = VectorLanes::shuffle<2, 3, 4, 5> (low, zero);
            x[i + 2] = VectorLanes::shuffle<0, 1, 4, 5> (high, zero);
            x[i + 3] = VectorLanes::shuffle<2, 3, 4, 5> (high, zero);
        }
    }
    for (; i < n; ++i)
        x[i] = loadFrame<Lanes> (left, right, i) * gain;
}

template <typename Lanes>
void storeTile (const Lanes* x, float* left, float* right, int n, float gain) noexcept
{
    int i = 0;
    if constexpr (std::is_same_v<Lanes, Stereo>)
    {
        for (; i + 3 < n; i += 4)
        {
            const Stereo first = VectorLanes::shuffle<0, 1, 4, 5> (x[i], x[i + 1]);
            const Stereo second = VectorLanes::shuffle<0, 1, 4, 5> (x[i + 2], x[i + 3]);
            storeFour (left + i, gain * VectorLanes::shuffle<0, 2, 4, 6> (first, second));
            storeFour (right + i, gain * VectorLanes::shuffle<1, 3, 5, 7> (first, second));
        }
    }
    for (; i < n; ++i)
        storeFrame (gain * x[i], left, right, i);
}

// The largest |x|, NaNs ignored, four running maxima at a time: the maximum is the same
// whichever way the samples are grouped.
inline float peakOf (const float* samples, int n) noexcept
{
    const Mask magnitudeBits { 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF };
    Stereo peaks {};
    int i = 0;
    for (; i + 3 < n; i += 4)
    {
        const Stereo a = (Stereo)((Mask)loadFour (samples + i) & magnitudeBits);
        peaks = peaks < a ? a : peaks;
    }
    float peak = std::max ({ peaks[0], peaks[1], peaks[2], peaks[3] });
    for (; i < n; ++i)
        peak = std::max (peak, std::abs (samples[i]));
    return peak;
}

inline float sanitisedDelay (float d, int maximum) noexcept
{
    if (!std::isfinite (d) || d < 0.0f)
        return 0.0f;
    return std::min (static_cast<float> (maximum), d);
}
} // namespace

std::array<float, ParameterIds::numParameters> SignalChain::plainDefaults (juce::AudioProcessorValueTreeState& state)
{
    std::array<float, ParameterIds::numParameters> defaults {};
    for (size_t i = 0; i < defaults.size(); ++i)
        if (auto* p = state.getParameter (ParameterIds::layoutOrder[i]))
            defaults[i] = p->convertFrom0to1 (p->getDefaultValue());
    return defaults;
}

SignalChain::SignalChain (const Connections& c) : connections (c)
{
    smoothers[polaritySmoother].setCurrentAndTargetValue (1.0f);
    coefficientInputs.fill (std::numeric_limits<float>::quiet_NaN());
    coefficientInputs[ChainMath::inSampleRate] = 0.0f;
}

float SignalChain::parameter (ParameterIds::LayoutIndex index) const noexcept
{
    const auto* source = connections.parameters[index];
    const float value =
        source != nullptr ? source->load (std::memory_order_relaxed) : std::numeric_limits<float>::quiet_NaN();
    return std::isfinite (value) ? value : connections.parameterDefaults[index];
}

float SignalChain::tuning (const std::atomic<float>& value, float defaultValue) const noexcept
{
    const float v = value.load (std::memory_order_relaxed);
    return std::isfinite (v) ? v : defaultValue;
}

SignalChain::Targets SignalChain::computeTargets (float fs) noexcept
{
    using namespace ChainMath;
    Targets t {};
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

    t[gritDriveScaleSmoother] = clampTo (tuning (connections.gritDriveScale, 100.0f) / 100.0f, 0.0f, 4.0f);
    t[gritMixScaleSmoother] = clampTo (tuning (connections.gritMixScale, 100.0f) / 100.0f, 0.0f, 4.0f);
    t[gritLimitSmoother] = clampTo (tuning (connections.gritFrequencyLimit, 180.0f), 10.0f, 500.0f);
    t[gritHighPassFactorSmoother] = clampTo (tuning (connections.gritHighPassFactor, 1.25f), 0.5f, 2.0f);
    t[gritLowPassFactorSmoother] = clampTo (tuning (connections.gritLowPassFactor, 6.5f), 3.0f, 10.0f);
    t[gritBiasSmoother] = clampTo (tuning (connections.gritBias, 0.18f), 0.0f, 0.5f);

    t[hiFrequencySmoother] = clampTo (parameter (id::mainDriveFrequencyIndex), 20.0f, 0.45f * fs);
    t[hiQSmoother] = ChainMath::hiQ (parameter (id::mainDriveQIndex));
    const float saturation = parameter (id::mainDriveSaturationIndex);
    t[hiDriveSmoother] = hiDriveCache.get (saturation, ChainMath::hiDriveDb);
    t[hiCompSmoother] = hiCompDb (saturation);
    t[hiMixSmoother] = clampTo (parameter (id::mainDriveAmountIndex), 0.0f, 1.0f);

    t[trafoSmoother] = parameter (id::trafoOnIndex) > 0.5f ? 1.0f : 0.0f;
    t[polaritySmoother] = parameter (id::wetPolarityIndex) > 0.5f ? -1.0f : 1.0f;
    t[delaySmoother] = phaseDelaySamples (parameter (id::msDelayForPhaseIndex), fs, maxPhaseDelaySamples);
    t[mixSmoother] = parameter (id::bypassOnIndex) > 0.5f ? 0.0f : parameter (id::globalMixIndex) / 100.0f;
    t[limiterEnableSmoother] = static_cast<int> (parameter (id::clipModeIndex)) != 0 ? 1.0f : 0.0f;
    t[limiterReleaseSmoother] = limiterReleaseCoefficient;
    return t;
}

//==============================================================================
void SignalChain::prepare (double newSampleRate, int maximumExpectedSamplesPerBlock)
{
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
    dryWetMixer.prepare ({ newSampleRate, static_cast<juce::uint32> (blockCapacity), 2 });
    dryWetMixer.reset();

    createCoefficientSets (targets, fs);
    bindFilterPairs();
    limiterGain = { 1.0f, 1.0f };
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
    sets[lowPassCoefficients] =
        FilterDesign::create (FilterDesign::lowPass (rate, std::min (0.49f * fs, 20000.0f), 0.7f));
    sets[gritHighPass12Coefficients] = FilterDesign::create (FilterDesign::highPass (rate, 12.0, 0.707f));

    ChainMath::CoefficientInputs inputs {};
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
        if (s != delaySmoother && s != limiterEnableSmoother && s != limiterReleaseSmoother)
            smoother.setCurrentAndTargetValue (targets[(size_t)s]);
    }
}

void SignalChain::preparePhaseDelay (double newSampleRate, float fs) noexcept
{
    maxPhaseDelaySamples = juce::jlimit (0, maximumPhaseDelay, static_cast<int> (std::ceil (0.006 * newSampleRate)));
    phaseDelayLine.setMaximumDelayInSamples (maxPhaseDelaySamples + 8);
    phaseDelayLine.prepare ({ newSampleRate, static_cast<juce::uint32> (blockCapacity), 2 });
    phaseDelayLine.reset();
    smoothers[delaySmoother].setCurrentAndTargetValue (
        ChainMath::phaseDelaySamples (parameter (id::msDelayForPhaseIndex), fs, maxPhaseDelaySamples));
}

void SignalChain::prepareLimiter (float fs) noexcept
{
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
                              v[resoPeakGainSmoother], v[hiFrequencySmoother], v[hiQSmoother], v[hiDriveSmoother],
                              v[gritLimitSmoother], v[gritHighPassFactorSmoother], v[gritLowPassFactorSmoother]);
}

void SignalChain::updateFilterCoefficients (float fs, float lowFrequency, float lowDriveDb, float resoQ,
                                            float resoPeakGainDb, float hiFrequency, float hiQ, float hiDriveDb,
                                            float gritLimit, float gritHighPassFactor, float gritLowPassFactor) noexcept
{
    const ChainMath::CoefficientInputs next {
        fs,        lowFrequency,       lowDriveDb,       resoQ, resoPeakGainDb, hiFrequency, hiQ, hiDriveDb,
        gritLimit, gritHighPassFactor, gritLowPassFactor
    };
    if (!ChainMath::coefficientInputsChanged (coefficientInputs, next))
        return;

    coefficientInputs = next;
    const auto keys = ChainMath::designKeys (next);
    for (int set = 0; set < ChainMath::numUpdatedSets; ++set)
        if (!coefficientsInitialised || keys[(size_t)set] != coefficientKeys[(size_t)set])
            redesign (static_cast<ChainMath::UpdatedSet> (set), keys[(size_t)set]);

    coefficientsInitialised = true;
}

void SignalChain::redesign (ChainMath::UpdatedSet set, const ChainMath::DesignKey& key) noexcept
{
    const auto setId = setOfUpdated[set];
    if (sets[setId] == nullptr)
        return;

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
    if (numChannels <= 0 || blockCapacity <= 0 || numSamples <= 0)
        return;

    const auto fs = static_cast<float> (currentSampleRate);
    float* const* channels = buffer.getArrayOfWritePointers();

    for (int start = 0; start < numSamples; start += blockCapacity)
    {
        const int length = std::min (numSamples - start, blockCapacity);
        if (start == 0 && length == numSamples)
        {
            processPass (channels, numChannels, numSamples, fs);
            return;
        }

        juce::AudioBuffer<float> part (channels, numChannels, start, length);
        processPass (part.getArrayOfWritePointers(), numChannels, length, fs);
    }
}

void SignalChain::processPass (float* const* channels, int numChannels, int numSamples, float fs) noexcept
{
    const int used = std::min (numChannels, 2);
    for (int ch = 2; ch < numChannels; ++ch)
        juce::FloatVectorOperations::clear (channels[ch], numSamples);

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
    publishMeters (channels, used, numSamples);
}

void SignalChain::updateTargets (float fs) noexcept
{
    const auto targets = computeTargets (fs);
    for (int s = 0; s < numSmoothers; ++s)
        if (s != limiterReleaseSmoother)
            smoothers[(size_t)s].setTargetValue (targets[(size_t)s]);
}

void SignalChain::updateLimiterRelease (float fs) noexcept
{
    const int mode = static_cast<int> (parameter (id::clipModeIndex));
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
    const float g0 = inputGain.getCurrentValue();
    inputGain.skip (numSamples);
    const float g1 = inputGain.getCurrentValue();

    // A non-finite host sample is silence for the dry copy as much as for the wet chain: the
    // mixer would otherwise carry it into the output (0 x NaN) and the meters.
    for (int ch = 0; ch < used; ++ch)
        for (int i = 0; i < numSamples; ++i)
            channels[ch][i] = guard (channels[ch][i]);

    dryWetMixer.pushDrySamples (juce::dsp::AudioBlock<const float> (channels, (size_t)used, (size_t)numSamples));

    juce::AudioBuffer<float> view (channels, used, numSamples);
    for (int ch = 0; ch < used; ++ch)
        view.applyGainRamp (ch, 0, numSamples, g0, g1);
}

//==============================================================================
SignalChain::SampleControls SignalChain::blockStartControls (const Values& v) noexcept
{
    SampleControls c;
    c.preGain = preGainCache.get (v[headroomPreSmoother], decibelsToGain);
    c.postGain = postGainCache.get (v[headroomPostSmoother], decibelsToGain);
    c.resoCompGain = resoCompCache.get (v[resoCompSmoother], decibelsToGain);
    c.trafo = v[trafoSmoother];

    c.lowMix = v[lowMixSmoother];
    if (c.lowMix > activityThreshold)
    {
        c.lowDriveGain = lowDriveGainCache.get (v[lowDriveSmoother], decibelsToGain);
        c.lowCompGain = lowCompGainCache.get (v[lowCompSmoother], decibelsToGain);
    }

    if (v[gritSmoother] > activityThreshold)
    {
        c.gritDriveGain = gritDriveGainCache.get (ChainMath::gritDriveDb (v[gritDriveScaleSmoother], v[gritSmoother]),
                                                  decibelsToGain);
        c.gritAmount = ChainMath::gritAmount (v[gritSmoother], v[gritMixScaleSmoother], v[lowFrequencySmoother],
                                              v[gritLimitSmoother]);
    }
    c.gritBias = v[gritBiasSmoother];

    c.hiMix = v[hiMixSmoother];
    if (c.hiMix > activityThreshold)
    {
        c.hiDriveGain = hiDriveGainCache.get (v[hiDriveSmoother], decibelsToGain);
        c.hiCompGain = hiCompGainCache.get (v[hiCompSmoother], decibelsToGain);
    }
    return c;
}

SignalChain::SampleControls SignalChain::sampleControls (const Values& v, const SampleControls& start) const noexcept
{
    const auto converted = [&] (SmootherId s, bool ramps, float blockStartValue)
    { return ramps ? decibelsToGain (v[s]) : blockStartValue; };

    SampleControls c = start;
    c.preGain = converted (headroomPreSmoother, ramping[headroomPreSmoother], start.preGain);
    c.postGain = converted (headroomPostSmoother, ramping[headroomPostSmoother], start.postGain);
    c.resoCompGain = converted (resoCompSmoother, ramping[resoCompSmoother], start.resoCompGain);
    c.trafo = v[trafoSmoother];

    // A drive band's gains are only worked out while its mix lets it be heard.
    const auto bandGains = [&] (SmootherId mix, SmootherId drive, SmootherId comp, float& driveGain, float& compGain,
                                float startDriveGain, float startCompGain)
    {
        const bool active = v[mix] > activityThreshold;
        const bool mixRamps = ramping[mix];
        driveGain = active ? converted (drive, ramping[drive] || mixRamps, startDriveGain) : 1.0f;
        compGain = active ? converted (comp, ramping[comp] || mixRamps, startCompGain) : 1.0f;
    };

    c.lowMix = v[lowMixSmoother];
    bandGains (lowMixSmoother, lowDriveSmoother, lowCompSmoother, c.lowDriveGain, c.lowCompGain, start.lowDriveGain,
               start.lowCompGain);

    const float grit = v[gritSmoother];
    const bool gritRamps = ramping[gritSmoother];
    if (grit > activityThreshold)
    {
        c.gritDriveGain = ramping[gritDriveScaleSmoother] || gritRamps
                              ? decibelsToGain (ChainMath::gritDriveDb (v[gritDriveScaleSmoother], grit))
                              : start.gritDriveGain;
        c.gritAmount =
            ramping[lowFrequencySmoother] || ramping[gritLimitSmoother] || ramping[gritMixScaleSmoother] || gritRamps
                ? ChainMath::gritAmount (grit, v[gritMixScaleSmoother], v[lowFrequencySmoother], v[gritLimitSmoother])
                : start.gritAmount;
    }
    else
    {
        c.gritDriveGain = 1.0f;
        c.gritAmount = 0.0f;
    }
    c.gritBias = v[gritBiasSmoother];

    c.hiMix = v[hiMixSmoother];
    bandGains (hiMixSmoother, hiDriveSmoother, hiCompSmoother, c.hiDriveGain, c.hiCompGain, start.hiDriveGain,
               start.hiCompGain);
    return c;
}

void SignalChain::processCharacter (float* const* channels, int numChannels, int numSamples, float fs) noexcept
{
    Values values {};
    for (size_t s = 0; s < numSmoothers; ++s)
    {
        ramping[s] = smoothers[s].isSmoothing();
        values[s] = smoothers[s].getCurrentValue();
    }

    const auto blockStart = blockStartControls (values);
    const bool gritActive = ramping[gritSmoother] || values[gritSmoother] > activityThreshold ||
                            smoothers[gritSmoother].getTargetValue() > activityThreshold;

    bool filterRamp = false;
    for (auto s : filterSmoothers)
        filterRamp = filterRamp || ramping[s];
    if (!filterRamp)
        updateCoefficientsFromValues (fs, values);

    // An inactive grit keeps its tuning values from the block start and does not step them.
    if (!gritActive)
        for (auto s : gritTuningSmoothers)
        {
            smoothers[s].skip (numSamples);
            ramping[s] = false;
        }

    bool loopRamps = false;
    for (auto s : loopSmoothers)
        loopRamps = loopRamps || ramping[s];

    float* left = channels[0];
    float* right = numChannels >= 2 ? channels[1] : nullptr;
    const auto run = [&] (const SampleControls& controls, int start, int count)
    {
        if (right != nullptr)
            runCharacter<Stereo> (controls, left, right, start, count);
        else
            runCharacter<float> (controls, left, right, start, count);
    };

    if (!loopRamps)
    {
        run (blockStart, 0, numSamples);
        return;
    }

    // Samples whose controls match and that no redesign separates run together.
    SampleControls runControls = blockStart;
    int runStart = 0;
    for (int i = 0; i < numSamples; ++i)
    {
        for (auto s : loopSmoothers)
            if (ramping[s])
                values[s] = smoothers[s].getNextValue();

        const auto controls = sampleControls (values, blockStart);
        const bool redesign = filterRamp && i % coefficientCadence == 0;
        if (i > runStart && (redesign || !(controls == runControls)))
        {
            run (runControls, runStart, i - runStart);
            runStart = i;
        }

        if (redesign)
            updateCoefficientsFromValues (fs, values);
        runControls = controls;
    }
    run (runControls, runStart, numSamples - runStart);
}

// The stages run over short tiles of frames, stage after stage: every sample still meets the same
// arithmetic in the same order, but the tanh calls of a tile are independent of each other and
// overlap, instead of stalling the filter chain one sample at a time.
template <typename Lanes>
void SignalChain::runCharacter (const SampleControls& c, float* left, float* right, int start, int count) noexcept
{
    const float outputScale = trim * c.postGain;
    Lanes x[tileSize];
    Lanes y[tileSize];

    for (int tileStart = start; tileStart < start + count; tileStart += tileSize)
    {
        const int n = std::min (tileSize, start + count - tileStart);
        loadTile (x, left + tileStart, right != nullptr ? right + tileStart : nullptr, n, c.preGain);

        if (c.trafo > activityThreshold)
            applyTrafo (x, y, n, c);
        if (c.gritAmount > activityThreshold)
            applyGrit (x, y, n, c);
        applyBassAndMain (x, y, n, c);

        storeTile (x, left + tileStart, right != nullptr ? right + tileStart : nullptr, n, outputScale);
    }
}

template <typename Lanes>
void SignalChain::applyTrafo (Lanes* x, Lanes* y, int n, const SampleControls& c) noexcept
{
    for (int i = 0; i < n; ++i)
        y[i] = trafoDrive * x[i];
    tanhInPlace (y, n);
    for (int i = 0; i < n; ++i)
        x[i] = x[i] + c.trafo * (trafoScale * y[i] - x[i]);
}

template <typename Lanes>
void SignalChain::applyGrit (Lanes* x, Lanes* y, int n, const SampleControls& c) noexcept
{
    {
        LocalBiquads<1> f (pairs, { gritBandPass });
        for (int i = 0; i < n; ++i)
        {
            const Lanes d = f[0].process (x[i]) * c.gritDriveGain;
            y[i] = d + c.gritBias * d * d;
        }
    }
    tanhInPlace (y, n);
    if constexpr (std::is_same_v<Lanes, Stereo>)
    {
        runStaggered (gritHighPass12, gritHighPass, y, y, n, 1.0f, 1.0f);
        LocalBiquads<1> f (pairs, { gritLowPass });
        for (int i = 0; i < n; ++i)
            x[i] = x[i] + f[0].process (y[i]) * c.gritAmount;
    }
    else
    {
        LocalBiquads<3> f (pairs, { gritHighPass12, gritHighPass, gritLowPass });
        for (int i = 0; i < n; ++i)
            x[i] = x[i] + f[2].process (f[1].process (f[0].process (y[i]))) * c.gritAmount;
    }
}

// The LOW stage, then the HI drive band while its mix is on. In the LOW stage the resonance
// always runs; the LOW drive band is added while its mix is on, before or after the resonance as
// bassResoPostDrive says. The resonance runs fused with whichever band follows it.
template <typename Lanes>
void SignalChain::applyBassAndMain (Lanes* x, Lanes* y, int n, const SampleControls& c) noexcept
{
    const bool lowOn = c.lowMix > activityThreshold;
    const bool hiOn = c.hiMix > activityThreshold;
    if (resoPostDrive)
    {
        if (lowOn)
            addDriveBand (x, y, n, lowBand (c));
        if (hiOn)
            addResonanceAndBand (x, y, n, c, hiBand (c));
        else
            applyResonance (x, n, c);
        return;
    }

    if (lowOn)
        addResonanceAndBand (x, y, n, c, lowBand (c));
    else
        applyResonance (x, n, c);
    if (hiOn)
        addDriveBand (x, y, n, hiBand (c));
}

SignalChain::DriveBand SignalChain::lowBand (const SampleControls& c) noexcept
{
    return { { lowHighPass20, lowHighPass12, lowShelf220, lowBandPass, lowLowPass }, c.lowDriveGain, c.lowCompGain,
             c.lowMix };
}

SignalChain::DriveBand SignalChain::hiBand (const SampleControls& c) noexcept
{
    return { { hiHighPass20, hiHighPass12, hiShelf220, hiBandPass, hiLowPass }, c.hiDriveGain, c.hiCompGain, c.hiMix };
}

template <typename Lanes>
void SignalChain::addDriveBand (Lanes* x, Lanes* y, int n, const DriveBand& band) noexcept
{
    if constexpr (std::is_same_v<Lanes, Stereo>)
    {
        StaggeredBiquadChain filters (bandFilters (band));
        filters.process (x, nullptr, y, n, { 1.0f, drivePad, band.driveGain });
    }
    else
    {
        LocalBiquads<5> f (pairs, band.filters);
        for (int i = 0; i < n; ++i)
        {
            const Lanes v = f[0].process (drivePad * x[i]) * band.driveGain;
            y[i] = f[4].process (f[3].process (f[2].process (f[1].process (v))));
        }
    }
    mixDriveBand (x, y, n, band);
}

// The resonance, then a drive band on its output: in one pass over the frames.
template <typename Lanes>
void SignalChain::addResonanceAndBand (Lanes* x, Lanes* y, int n, const SampleControls& c, const DriveBand& band) noexcept
{
    if constexpr (std::is_same_v<Lanes, Stereo>)
    {
        StaggeredBiquadChain filters ({ &pairs[(size_t)resoHighPass], &pairs[(size_t)resoPeak] }, bandFilters (band));
        filters.process (x, x, y, n, { c.resoCompGain, drivePad, band.driveGain });
        mixDriveBand (x, y, n, band);
    }
    else
    {
        applyResonance (x, n, c);
        addDriveBand (x, y, n, band);
    }
}

StaggeredBiquadChain::Band SignalChain::bandFilters (const DriveBand& band) noexcept
{
    const auto& f = band.filters;
    return { &pairs[(size_t)f[0]], &pairs[(size_t)f[1]], &pairs[(size_t)f[2]], &pairs[(size_t)f[3]], &pairs[(size_t)f[4]] };
}

// The band's filtered signal y, saturated and added to x.
template <typename Lanes>
void SignalChain::mixDriveBand (Lanes* x, Lanes* y, int n, const DriveBand& band) noexcept
{
    tanhInPlace (y, n);
    for (int i = 0; i < n; ++i)
        x[i] = x[i] + y[i] * driveMakeUp * band.compGain * band.mix;
}

template <typename Lanes>
void SignalChain::applyResonance (Lanes* x, int n, const SampleControls& c) noexcept
{
    if constexpr (std::is_same_v<Lanes, Stereo>)
    {
        Stereo y[tileSize];
        runStaggered (resoHighPass, resoPeak, x, y, n, 1.0f, 1.0f);
        for (int i = 0; i < n; ++i)
            x[i] = y[i] * c.resoCompGain;
    }
    else
    {
        LocalBiquads<2> f (pairs, { resoHighPass, resoPeak });
        for (int i = 0; i < n; ++i)
            x[i] = f[1].process (f[0].process (x[i])) * c.resoCompGain;
    }
}

void SignalChain::runStaggered (PairId first, PairId second, const Stereo* in, Stereo* out, int n, float firstGain,
                                float secondGain) noexcept
{
    StaggeredBiquadPair filters (pairs[(size_t)first], pairs[(size_t)second]);
    filters.process (in, out, n, firstGain, secondGain);
}

//==============================================================================
void SignalChain::applyOutputGain (float* const* channels, int used, int numSamples) noexcept
{
    auto& outputGain = smoothers[outputGainSmoother];
    const float o0 = outputGain.getCurrentValue();
    outputGain.skip (numSamples);
    const float o1 = outputGain.getCurrentValue();

    juce::AudioBuffer<float> view (channels, used, numSamples);
    for (int ch = 0; ch < used; ++ch)
        view.applyGainRamp (ch, 0, numSamples, o0, o1);
}

void SignalChain::applyLimiter (float* const* channels, int numChannels, int numSamples) noexcept
{
    auto& enable = smoothers[limiterEnableSmoother];
    auto& release = smoothers[limiterReleaseSmoother];
    if (!(enable.getCurrentValue() > 0.0f) && !(enable.getTargetValue() > 0.0f))
    {
        limiterGain = { 1.0f, 1.0f };
        enable.skip (numSamples);
        release.skip (numSamples);
        return;
    }

    const bool enableRamps = enable.isSmoothing();
    const bool releaseRamps = release.isSmoothing();
    const bool stereo = numChannels >= 2;
    float g0 = limiterGain[0];
    float g1 = stereo ? limiterGain[1] : 1.0f;
    float* left = channels[0];
    float* right = stereo ? channels[1] : nullptr;

    for (int i = 0; i < numSamples; ++i)
    {
        const float e = enableRamps ? enable.getNextValue() : enable.getCurrentValue();
        const float r = releaseRamps ? release.getNextValue() : release.getCurrentValue();
        left[i] = ChainMath::limitSample (left[i], g0, e, r);
        if (stereo)
            right[i] = ChainMath::limitSample (right[i], g1, e, r);
    }

    limiterGain[0] = g0;
    if (stereo)
        limiterGain[1] = g1;
}

void SignalChain::applyDrift (float* const* channels, int numChannels, int numSamples) noexcept
{
    const int driftChannels = numChannels >= 2 ? 2 : 1;
    for (int ch = 0; ch < driftChannels; ++ch)
    {
        const auto& table = DriftNoiseTables::tables[(size_t)ch];
        auto phase = driftPhase[(size_t)ch];
        float* samples = channels[ch];

        // Per tile: the curve's drive and both tanh arguments of every sample first, then all the
        // tanh calls together, then the blend.
        float drive[tileSize];
        float curve[2 * tileSize];
        for (int tileStart = 0; tileStart < numSamples; tileStart += tileSize)
        {
            const int n = std::min (tileSize, numSamples - tileStart);
            for (int i = 0; i < n; ++i)
            {
                phase += driftSteps[ch];
                const auto k = phase >> 21;
                const auto k1 = (k + 1) & 2047u;
                const float frac = static_cast<float> (phase & 0x1FFFFFu) * (1.0f / 2097152.0f);
                const float v = table[k] + (table[k1] - table[k]) * frac;

                const float d = 1.012f + 0.006f * v;
                const float b = 0.0018f * v;
                drive[i] = d;
                curve[2 * i] = d * b;
                curve[2 * i + 1] = (b + samples[tileStart + i]) * d;
            }

            Tovrin::dsp::tanhInPlace (curve, 2 * n);

            for (int i = 0; i < n; ++i)
            {
                const float x = samples[tileStart + i];
                const float t0 = curve[2 * i];
                const float y = (curve[2 * i + 1] - t0) * (1.0f / std::max ((1.0f - t0 * t0) * drive[i], 0.05f));
                samples[tileStart + i] = x + 0.014f * (y - x);
            }
        }

        driftPhase[(size_t)ch] = phase;
    }
}

void SignalChain::applyPhaseDelay (float* const* channels, int numChannels, int numSamples) noexcept
{
    auto& polarity = smoothers[polaritySmoother];
    auto& delay = smoothers[delaySmoother];
    const bool polarityRamps = polarity.isSmoothing();
    const bool delayRamps = delay.isSmoothing();

    const auto near = [] (float a, float b) { return std::abs (a - b) <= 1.0e-6f; };
    if (!polarityRamps && !delayRamps && near (polarity.getCurrentValue(), 1.0f) &&
        near (polarity.getTargetValue(), 1.0f) && near (delay.getCurrentValue(), 0.0f) &&
        near (delay.getTargetValue(), 0.0f))
    {
        polarity.setCurrentAndTargetValue (polarity.getTargetValue());
        delay.setCurrentAndTargetValue (delay.getTargetValue());
        return;
    }

    if (!delayRamps)
        phaseDelayLine.setDelay (sanitisedDelay (delay.getCurrentValue(), maxPhaseDelaySamples));

    const int delayChannels = numChannels >= 2 ? 2 : 1;
    for (int i = 0; i < numSamples; ++i)
    {
        const float p = polarityRamps ? polarity.getNextValue() : polarity.getCurrentValue();
        if (delayRamps)
            phaseDelayLine.setDelay (sanitisedDelay (delay.getNextValue(), maxPhaseDelaySamples));

        for (int ch = 0; ch < delayChannels; ++ch)
        {
            phaseDelayLine.pushSample (ch, channels[ch][i]);
            channels[ch][i] = phaseDelayLine.popSample (ch) * p;
        }
    }
}

void SignalChain::applyMix (float* const* channels, int used, int numSamples) noexcept
{
    auto& mix = smoothers[mixSmoother];
    for (int start = 0; start < numSamples; start += mixChunk)
    {
        const int length = std::min (mixChunk, numSamples - start);
        const float m0 = mix.getCurrentValue();
        mix.skip (length);
        const float m1 = mix.getCurrentValue();

        dryWetMixer.setWetMixProportion (clampTo ((m0 + m1) * 0.5f, 0.0f, 1.0f));
        dryWetMixer.mixWetSamples (
            juce::dsp::AudioBlock<float> (channels, (size_t)used, (size_t)start, (size_t)length));
    }
}

void SignalChain::publishMeters (float* const* channels, int used, int numSamples) noexcept
{
    for (int ch = 0; ch < used; ++ch)
    {
        const float peak = peakOf (channels[ch], numSamples);

        const float db = peak <= 1.0e-12f ? -100.0f : 20.0f * std::log10 (peak);
        // A level that is not a number would stick in the meter; keep the last good one.
        if (std::isfinite (db))
            connections.peakLevelDb[(size_t)ch].store (db, std::memory_order_relaxed);
    }
    connections.meterUpdateCount.fetch_add (1);
}
