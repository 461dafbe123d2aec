#pragma once

#include "engine/ChainMathDetail.h"
#include "engine/FilterPair.h"
#include "engine/LinearSmoother.h"
#include "engine/ParameterIds.h"
#include "engine/StaggeredBiquadChain.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <cstdint>

// The processor's sample-by-sample chain: input gain and headroom staging, trafo, grit, LOW drive
// and resonance, HI drive, trim, output gain, limiter, drift, phase delay and polarity, dry/wet mix
// and meters. prepare() runs on the host's thread with the processor's state lock held; process()
// runs on the audio thread and never locks or allocates.
class SignalChain
{
public:
    using RawParameters = std::array<std::atomic<float>*, ParameterIds::numParameters>;
    using Smoother = LinearSmoother;

    // What the chain reads from and writes to its processor; all of it outlives the chain.
    struct Connections
    {
        const RawParameters& parameters;
        std::array<float, ParameterIds::numParameters> parameterDefaults;
        const std::atomic<float>& gritDriveScale;
        const std::atomic<float>& gritMixScale;
        const std::atomic<float>& gritFrequencyLimit;
        const std::atomic<float>& gritHighPassFactor;
        const std::atomic<float>& gritLowPassFactor;
        const std::atomic<float>& gritBias;
        const std::atomic<bool>& v3Enabled;
        const std::atomic<bool>& bassResoPostDrive;
        std::array<std::atomic<float>, 2>& peakLevelDb;
        std::atomic<int>& meterUpdateCount;
    };

    // The plain default of every parameter, in layout order; a non-finite value read from a
    // parameter is replaced by its default.
    static std::array<float, ParameterIds::numParameters>
    plainDefaults (juce::AudioProcessorValueTreeState& state);

    explicit SignalChain (const Connections& connections);

    void prepare (double sampleRate, int maximumExpectedSamplesPerBlock);
    void process (juce::AudioBuffer<float>& buffer, double currentSampleRate) noexcept;

    // Redesigns those of the seven parameter-dependent sets whose inputs moved past their
    // thresholds. hiDriveDb only takes part in the change test.
    void updateFilterCoefficients (float sampleRate, float lowFrequency, float lowDriveDb, float resoQ,
                                   float resoPeakGainDb, float hiFrequency, float hiQ, float hiDriveDb,
                                   float gritLimit, float gritHighPassFactor,
                                   float gritLowPassFactor) noexcept;

    static void resetFilterPair (FilterPair& pair) noexcept;

    enum SmootherId
    {
        inputGainSmoother,
        outputGainSmoother,
        headroomPreSmoother,
        headroomPostSmoother,
        lowFrequencySmoother,
        resoQSmoother,
        resoPeakGainSmoother,
        resoCompSmoother,
        lowDriveSmoother,
        lowCompSmoother,
        lowMixSmoother,
        gritSmoother,
        gritDriveScaleSmoother,
        gritMixScaleSmoother,
        gritLimitSmoother,
        gritHighPassFactorSmoother,
        gritLowPassFactorSmoother,
        gritBiasSmoother,
        hiFrequencySmoother,
        hiQSmoother,
        hiDriveSmoother,
        hiCompSmoother,
        hiMixSmoother,
        trafoSmoother,
        polaritySmoother,
        delaySmoother,
        mixSmoother,
        limiterEnableSmoother,
        limiterReleaseSmoother,
        numSmoothers
    };

    enum PairId
    {
        lowHighPass20,
        lowHighPass12,
        lowShelf220,
        lowBandPass,
        lowLowPass,
        hiHighPass20,
        hiHighPass12,
        hiShelf220,
        hiBandPass,
        hiLowPass,
        resoHighPass,
        resoPeak,
        gritBandPass,
        gritHighPass12,
        gritHighPass,
        gritLowPass,
        numPairs
    };

    enum SetId
    {
        highPass20Coefficients,
        highPass12Coefficients,
        shelf220Coefficients,
        lowBandCoefficients,
        lowPassCoefficients,
        hiBandCoefficients,
        resoHighPassCoefficients,
        resoPeakCoefficients,
        gritBandCoefficients,
        gritHighPass12Coefficients,
        gritHighPassCoefficients,
        gritLowPassCoefficients,
        numSets
    };

private:
    friend class SignalChainProbe;

    using Targets = std::array<float, numSmoothers>;
    using Values = std::array<float, numSmoothers>;

    // The per-sample gains and amounts of the character stages.
    struct SampleControls
    {
        float preGain = 1.0f, postGain = 1.0f, resoCompGain = 1.0f, trafo = 0.0f;
        float lowMix = 0.0f, lowDriveGain = 1.0f, lowCompGain = 1.0f;
        float gritDriveGain = 1.0f, gritAmount = 0.0f, gritBias = 0.0f;
        float hiMix = 0.0f, hiDriveGain = 1.0f, hiCompGain = 1.0f;
    };

    struct CachedConversion
    {
        float input = std::numeric_limits<float>::quiet_NaN();
        float value = 0.0f;

        template <typename Function>
        float get (float newInput, Function&& convert) noexcept
        {
            if (!(newInput == input))
            {
                input = newInput;
                value = convert (newInput);
            }
            return value;
        }
    };

    float parameter (ParameterIds::LayoutIndex index) const noexcept;
    float tuning (const std::atomic<float>& value, float defaultValue) const noexcept;
    Targets computeTargets (float fs) noexcept;

    void createCoefficientSets (const Targets& targets, float fs);
    void bindFilterPairs() noexcept;
    void prepareSmoothers (double sampleRate, const Targets& targets) noexcept;
    void preparePhaseDelay (double sampleRate, float fs) noexcept;
    void prepareLimiter (float fs) noexcept;
    void updateCoefficientsFromValues (float fs, const Values& values) noexcept;
    void redesign (ChainMath::UpdatedSet set, const ChainMath::DesignKey& key) noexcept;

    void processPass (float* const* channels, int numChannels, int numSamples, float fs) noexcept;
    void updateTargets (float fs) noexcept;
    void updateLimiterRelease (float fs) noexcept;
    void processInput (float* const* channels, int used, int numSamples) noexcept;
    void processCharacter (float* const* channels, int numChannels, int numSamples, float fs) noexcept;
    SampleControls blockStartControls (const Values& values) noexcept;

    // A coefficient update worked out ahead of applying it, so that the frames before it can run
    // first when it redesigns a set.
    struct CoefficientUpdate
    {
        ChainMath::CoefficientInputs inputs;
        std::array<ChainMath::DesignKey, ChainMath::numUpdatedSets> keys;
        bool inputsChanged = false;
        bool redesigns = false;
    };
    CoefficientUpdate coefficientUpdateFor (const ChainMath::CoefficientInputs& inputs) noexcept;
    void applyCoefficientUpdate (const CoefficientUpdate& update) noexcept;

    static constexpr int tileSize = 128;

    // The character stages' gains and amounts from some frame on, one value per frame.
    struct FrameGains
    {
        const float *preGain, *outputScale, *resoCompGain, *trafo, *lowDriveGain, *lowCompGain, *lowMix,
            *gritDriveGain, *gritAmount, *gritBias, *hiDriveGain, *hiCompGain, *hiMix;
    };

    // The same for every frame of one tile.
    struct FrameControls
    {
        using Frames = std::array<float, tileSize>;
        Frames preGain, outputScale, resoCompGain, trafo, lowDriveGain, lowCompGain, lowMix, gritDriveGain,
            gritAmount, gritBias, hiDriveGain, hiCompGain, hiMix;

        void fill (const SampleControls& controls) noexcept;
        FrameGains from (int offset) const noexcept;
    };

    // Every smoother's value for each frame of a tile.
    using SmootherFrames = std::array<std::array<float, tileSize>, numSmoothers>;

    // Which of the frame gains vary within a block; the others keep their block-start values.
    struct VaryingControls
    {
        bool preGain, outputScale, resoCompGain, trafo, lowMix, lowGains, hiMix, hiGains, grit, gritBias;
        bool stageSwitches; // a stage may switch on or off inside the block
    };
    VaryingControls varyingControls (const Values& blockStartValues) const noexcept;
    void tileControls (const SmootherFrames& values, const VaryingControls& varying,
                       const SampleControls& blockStart, FrameControls& frames, int n) const noexcept;
    void bandGains (const SmootherFrames& values, SmootherId mix, SmootherId drive, SmootherId comp,
                    float* driveGain, float* compGain, int n) const noexcept;
    void gritControls (const SmootherFrames& values, const SampleControls& blockStart, FrameControls& frames,
                       int n) const noexcept;

    // Which character stages run: the same for every frame of a run, as a stage that is skipped
    // for a frame must not move its filters.
    struct StageSwitches
    {
        bool trafo = false, grit = false, low = false, hi = false;

        static StageSwitches of (const SampleControls& controls) noexcept;
        static StageSwitches of (const FrameControls& frames, int frame) noexcept;
        bool operator== (const StageSwitches& o) const noexcept
        {
            return trafo == o.trafo && grit == o.grit && low == o.low && hi == o.hi;
        }
    };

    void runTile (const FrameGains& controls, StageSwitches on, float* left, float* right, int n) noexcept;
    void applyTrafo (FilterPair::Stereo* x, FilterPair::Stereo* y, int n,
                     const FrameGains& controls) noexcept;
    void applyGrit (FilterPair::Stereo* x, FilterPair::Stereo* y, int n, const FrameGains& controls) noexcept;
    void applyBassAndMain (FilterPair::Stereo* x, FilterPair::Stereo* y, int n, const FrameGains& controls,
                           StageSwitches on) noexcept;
    // The resonance on x, with y as scratch.
    void applyResonance (FilterPair::Stereo* x, FilterPair::Stereo* y, int n,
                         const FrameGains& controls) noexcept;
    // A drive band: its five filters in series and the gains around them, one per frame.
    struct DriveBand
    {
        std::array<PairId, 5> filters;
        const float* driveGain;
        const float* compGain;
        const float* mix;
    };
    static DriveBand lowBand (const FrameGains& controls) noexcept;
    static DriveBand hiBand (const FrameGains& controls) noexcept;
    void addDriveBand (FilterPair::Stereo* x, FilterPair::Stereo* y, int n, const DriveBand& band) noexcept;
    void addResonanceAndBand (FilterPair::Stereo* x, FilterPair::Stereo* y, int n, const FrameGains& controls,
                              const DriveBand& band) noexcept;
    void mixDriveBand (FilterPair::Stereo* x, FilterPair::Stereo* y, int n, const DriveBand& band) noexcept;
    // The pairs in series, staggered; they take their state back when the result is destroyed.
    template <size_t count>
    StaggeredBiquadChain filters (const PairId (&ids)[count]) noexcept
    {
        static_assert (count <= StaggeredBiquadChain::maxFilters);
        FilterPair* chain[count];
        for (size_t k = 0; k < count; ++k)
            chain[k] = &pairs[(size_t)ids[k]];
        return StaggeredBiquadChain (chain, (int)count);
    }
    // A mono pass runs in channel 0 of the filters; their other lanes are kept as they were.
    void restoreOtherLanes (const std::array<FilterPair::Biquad, numPairs>& before) noexcept;
    void applyOutputGain (float* const* channels, int used, int numSamples) noexcept;
    void applyLimiter (float* const* channels, int numChannels, int numSamples) noexcept;
    void applyDrift (float* const* channels, int numChannels, int numSamples) noexcept;
    void applyPhaseDelay (float* const* channels, int numChannels, int numSamples) noexcept;
    void applyMix (float* const* channels, int used, int numSamples) noexcept;
    void guardOutputAndMeter (float* const* channels, int used, int numSamples) noexcept;
    void resetNonFiniteState() noexcept;

    Connections connections;

    int blockCapacity = 0;

    std::array<FilterPair, numPairs> pairs;
    std::array<juce::dsp::IIR::Coefficients<float>::Ptr, numSets> sets;
    std::array<Smoother, numSmoothers> smoothers;

    juce::dsp::DryWetMixer<float> dryWetMixer{0};
    juce::dsp::DelayLine<float, juce::dsp::DelayLineInterpolationTypes::Linear> phaseDelayLine{0};
    int maxPhaseDelaySamples = 0;

    std::array<float, 2> limiterGain{1.0f, 1.0f};
    float limiterReleaseCoefficient = 0.0f;
    int limiterReleaseMode = -1;
    float limiterReleaseRate = 0.0f;

    std::array<std::uint32_t, 2> driftPhase{0xCAFEBABEu, 0xFACE1234u};

    ChainMath::CoefficientInputs coefficientInputs{};
    std::array<ChainMath::DesignKey, ChainMath::numUpdatedSets> coefficientKeys{};
    std::array<std::uint32_t, ChainMath::numUpdatedSets> redesignCount{};
    bool coefficientsInitialised = false;

    // Block state: which smoothers ramp in this block, and flags read once per block.
    std::array<bool, numSmoothers> ramping{};
    bool resoPostDrive = true;
    bool driftOn = false;

    // Conversions of the block targets and block-start values, recomputed only when their input
    // changes.
    CachedConversion inputGainCache, outputGainCache, resoQCache, lowDriveCache, hiDriveCache;
    CachedConversion preGainCache, postGainCache, resoCompCache, lowDriveGainCache, lowCompGainCache,
        gritDriveGainCache, hiDriveGainCache, hiCompGainCache;
    CachedConversion resoPeakKeyGainCache;

    JUCE_DECLARE_NON_COPYABLE (SignalChain)
};
