#include "engine/SignalChain.h"

#include "engine/ChainTileDetail.h"
#include "engine/StaggeredBiquadChain.h"
#include "engine/StaggeredBiquadPair.h"

#include <type_traits>

// The character stages: headroom pre-gain, trafo, grit, the LOW stage (drive and resonance), the
// HI drive and the trim with the headroom post-gain, over tiles of frames.
namespace
{
using namespace ChainTile;
using ChainMath::activityThreshold;
using ChainMath::decibelsToGain;

constexpr int coefficientCadence = 16;

constexpr float trafoDrive = 1.3031667f;
constexpr float trafoScale = 0.7673615f;
constexpr float drivePad = 0.5011872f;
constexpr float driveMakeUp = 1.9952624f;
constexpr float trim = 0.798913956f; // the single-precision value of -1.95 dB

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
} // namespace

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

template <typename ValueOf>
SignalChain::SampleControls SignalChain::sampleControls (const ValueOf& v, const SampleControls& start) const noexcept
{
    const auto converted = [&] (SmootherId s, bool ramps, float blockStartValue)
    { return ramps ? decibelsToGain (v (s)) : blockStartValue; };

    SampleControls c = start;
    c.preGain = converted (headroomPreSmoother, ramping[headroomPreSmoother], start.preGain);
    c.postGain = converted (headroomPostSmoother, ramping[headroomPostSmoother], start.postGain);
    c.resoCompGain = converted (resoCompSmoother, ramping[resoCompSmoother], start.resoCompGain);
    c.trafo = v (trafoSmoother);

    // A drive band's gains are only worked out while its mix lets it be heard.
    const auto bandGains = [&] (SmootherId mix, SmootherId drive, SmootherId comp, float& driveGain, float& compGain,
                                float startDriveGain, float startCompGain)
    {
        const bool active = v (mix) > activityThreshold;
        const bool mixRamps = ramping[mix];
        driveGain = active ? converted (drive, ramping[drive] || mixRamps, startDriveGain) : 1.0f;
        compGain = active ? converted (comp, ramping[comp] || mixRamps, startCompGain) : 1.0f;
    };

    c.lowMix = v (lowMixSmoother);
    bandGains (lowMixSmoother, lowDriveSmoother, lowCompSmoother, c.lowDriveGain, c.lowCompGain, start.lowDriveGain,
               start.lowCompGain);

    const float grit = v (gritSmoother);
    const bool gritRamps = ramping[gritSmoother];
    if (grit > activityThreshold)
    {
        c.gritDriveGain = ramping[gritDriveScaleSmoother] || gritRamps
                              ? decibelsToGain (ChainMath::gritDriveDb (v (gritDriveScaleSmoother), grit))
                              : start.gritDriveGain;
        c.gritAmount =
            ramping[lowFrequencySmoother] || ramping[gritLimitSmoother] || ramping[gritMixScaleSmoother] || gritRamps
                ? ChainMath::gritAmount (grit, v (gritMixScaleSmoother), v (lowFrequencySmoother), v (gritLimitSmoother))
                : start.gritAmount;
    }
    else
    {
        c.gritDriveGain = 1.0f;
        c.gritAmount = 0.0f;
    }
    c.gritBias = v (gritBiasSmoother);

    c.hiMix = v (hiMixSmoother);
    bandGains (hiMixSmoother, hiDriveSmoother, hiCompSmoother, c.hiDriveGain, c.hiCompGain, start.hiDriveGain,
               start.hiCompGain);
    return c;
}

void SignalChain::FrameControls::set (int frame, const SampleControls& c) noexcept
{
    const auto i = (size_t)frame;
    preGain[i] = c.preGain;
    outputScale[i] = trim * c.postGain;
    resoCompGain[i] = c.resoCompGain;
    trafo[i] = c.trafo;
    lowDriveGain[i] = c.lowDriveGain;
    lowCompGain[i] = c.lowCompGain;
    lowMix[i] = c.lowMix;
    gritDriveGain[i] = c.gritDriveGain;
    gritAmount[i] = c.gritAmount;
    gritBias[i] = c.gritBias;
    hiDriveGain[i] = c.hiDriveGain;
    hiCompGain[i] = c.hiCompGain;
    hiMix[i] = c.hiMix;
}

SignalChain::FrameGains SignalChain::FrameControls::from (int offset) const noexcept
{
    const auto o = (size_t)offset;
    return { preGain.data() + o,      outputScale.data() + o,   resoCompGain.data() + o, trafo.data() + o,
             lowDriveGain.data() + o, lowCompGain.data() + o,   lowMix.data() + o,       gritDriveGain.data() + o,
             gritAmount.data() + o,   gritBias.data() + o,      hiDriveGain.data() + o,  hiCompGain.data() + o,
             hiMix.data() + o };
}

SignalChain::StageSwitches SignalChain::StageSwitches::of (const SampleControls& c) noexcept
{
    return { c.trafo > activityThreshold, c.gritAmount > activityThreshold, c.lowMix > activityThreshold,
             c.hiMix > activityThreshold };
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
    FrameControls frames;
    const auto run = [&] (StageSwitches on, int start, int count, int offset)
    {
        const auto controls = frames.from (offset);
        if (right != nullptr)
            runTile<Stereo> (controls, on, left + start, right + start, count);
        else
            runTile<float> (controls, on, left + start, nullptr, count);
    };

    if (!loopRamps)
    {
        for (int i = 0; i < tileSize; ++i)
            frames.set (i, blockStart);
        for (int start = 0; start < numSamples; start += tileSize)
            run (StageSwitches::of (blockStart), start, std::min (tileSize, numSamples - start), 0);
        return;
    }

    // A tile at a time: every smoother's values for the tile first, then each frame's gains, then
    // the frames in runs. A run ends early only where a stage switches on or off or where the
    // filters are redesigned.
    SmootherFrames tileValues;
    std::array<StageSwitches, tileSize> switches;
    for (int tileStart = 0; tileStart < numSamples; tileStart += tileSize)
    {
        const int n = std::min (tileSize, numSamples - tileStart);
        for (auto s : loopSmoothers)
        {
            auto& frameValues = tileValues[s];
            if (ramping[s])
            {
                // A copy in locals: the stores below cannot be taken for stores to the smoother.
                auto smoother = smoothers[s];
                for (int i = 0; i < n; ++i)
                    frameValues[(size_t)i] = smoother.getNextValue();
                smoothers[s] = smoother;
            }
            else
                std::fill (frameValues.begin(), frameValues.begin() + n, smoothers[s].getCurrentValue());
        }

        for (int i = 0; i < n; ++i)
        {
            const auto controls = sampleControls ([&] (SmootherId s) { return tileValues[s][(size_t)i]; }, blockStart);
            frames.set (i, controls);
            switches[(size_t)i] = StageSwitches::of (controls);
        }

        int runStart = 0;
        for (int i = 0; i < n; ++i)
        {
            if (filterRamp && (tileStart + i) % coefficientCadence == 0)
            {
                Values at {};
                for (auto s : filterSmoothers)
                    at[s] = tileValues[s][(size_t)i];
                if (i > runStart && coefficientsWouldChange (fs, at))
                {
                    run (switches[(size_t)runStart], tileStart + runStart, i - runStart, runStart);
                    runStart = i;
                }
                updateCoefficientsFromValues (fs, at);
            }
            if (i > runStart && !(switches[(size_t)i] == switches[(size_t)runStart]))
            {
                run (switches[(size_t)runStart], tileStart + runStart, i - runStart, runStart);
                runStart = i;
            }
        }
        run (switches[(size_t)runStart], tileStart + runStart, n - runStart, runStart);
    }
}

// The stages run over a tile of frames, stage after stage: every sample still meets the same
// arithmetic in the same order, but the tanh calls of a tile are independent of each other and
// overlap, instead of stalling the filter chain one sample at a time.
template <typename Lanes>
void SignalChain::runTile (const FrameGains& c, StageSwitches on, float* left, float* right, int n) noexcept
{
    Lanes x[tileSize];
    Lanes y[tileSize];

    loadTile (x, left, right, n, c.preGain);
    if (on.trafo)
        applyTrafo (x, y, n, c);
    if (on.grit)
        applyGrit (x, y, n, c);
    applyBassAndMain (x, y, n, c, on);
    storeTile (x, left, right, n, c.outputScale);
}

template <typename Lanes>
void SignalChain::applyTrafo (Lanes* x, Lanes* y, int n, const FrameGains& c) noexcept
{
    for (int i = 0; i < n; ++i)
        y[i] = trafoDrive * x[i];
    tanhInPlace (y, n);
    for (int i = 0; i < n; ++i)
        x[i] = x[i] + c.trafo[(size_t)i] * (trafoScale * y[i] - x[i]);
}

template <typename Lanes>
void SignalChain::applyGrit (Lanes* x, Lanes* y, int n, const FrameGains& c) noexcept
{
    {
        LocalBiquads<1> f (pairs, { gritBandPass });
        for (int i = 0; i < n; ++i)
        {
            const Lanes d = f[0].process (x[i]) * c.gritDriveGain[(size_t)i];
            y[i] = d + c.gritBias[(size_t)i] * d * d;
        }
    }
    tanhInPlace (y, n);
    if constexpr (std::is_same_v<Lanes, Stereo>)
    {
        runStaggered (gritHighPass12, gritHighPass, y, y, n, 1.0f, 1.0f);
        LocalBiquads<1> f (pairs, { gritLowPass });
        for (int i = 0; i < n; ++i)
            x[i] = x[i] + f[0].process (y[i]) * c.gritAmount[(size_t)i];
    }
    else
    {
        LocalBiquads<3> f (pairs, { gritHighPass12, gritHighPass, gritLowPass });
        for (int i = 0; i < n; ++i)
            x[i] = x[i] + f[2].process (f[1].process (f[0].process (y[i]))) * c.gritAmount[(size_t)i];
    }
}

// The LOW stage, then the HI drive band while its mix is on. In the LOW stage the resonance
// always runs; the LOW drive band is added while its mix is on, before or after the resonance as
// bassResoPostDrive says. The resonance runs fused with whichever band follows it.
template <typename Lanes>
void SignalChain::applyBassAndMain (Lanes* x, Lanes* y, int n, const FrameGains& c, StageSwitches on) noexcept
{
    if (resoPostDrive)
    {
        if (on.low)
            addDriveBand (x, y, n, lowBand (c));
        if (on.hi)
            addResonanceAndBand (x, y, n, c, hiBand (c));
        else
            applyResonance (x, n, c);
        return;
    }

    if (on.low)
        addResonanceAndBand (x, y, n, c, lowBand (c));
    else
        applyResonance (x, n, c);
    if (on.hi)
        addDriveBand (x, y, n, hiBand (c));
}

SignalChain::DriveBand SignalChain::lowBand (const FrameGains& c) noexcept
{
    return { { lowHighPass20, lowHighPass12, lowShelf220, lowBandPass, lowLowPass },
             c.lowDriveGain,
             c.lowCompGain,
             c.lowMix };
}

SignalChain::DriveBand SignalChain::hiBand (const FrameGains& c) noexcept
{
    return { { hiHighPass20, hiHighPass12, hiShelf220, hiBandPass, hiLowPass },
             c.hiDriveGain,
             c.hiCompGain,
             c.hiMix };
}

template <typename Lanes>
void SignalChain::addDriveBand (Lanes* x, Lanes* y, int n, const DriveBand& band) noexcept
{
    if constexpr (std::is_same_v<Lanes, Stereo>)
    {
        StaggeredBiquadChain filters (bandFilters (band));
        filters.process (x, nullptr, y, n, { nullptr, drivePad, band.driveGain });
    }
    else
    {
        LocalBiquads<5> f (pairs, band.filters);
        for (int i = 0; i < n; ++i)
        {
            const Lanes v = f[0].process (drivePad * x[i]) * band.driveGain[i];
            y[i] = f[4].process (f[3].process (f[2].process (f[1].process (v))));
        }
    }
    mixDriveBand (x, y, n, band);
}

// The resonance, then a drive band on its output: in one pass over the frames.
template <typename Lanes>
void SignalChain::addResonanceAndBand (Lanes* x, Lanes* y, int n, const FrameGains& c, const DriveBand& band) noexcept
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
        x[i] = x[i] + y[i] * driveMakeUp * band.compGain[i] * band.mix[i];
}

template <typename Lanes>
void SignalChain::applyResonance (Lanes* x, int n, const FrameGains& c) noexcept
{
    if constexpr (std::is_same_v<Lanes, Stereo>)
    {
        Stereo y[tileSize];
        runStaggered (resoHighPass, resoPeak, x, y, n, 1.0f, 1.0f);
        for (int i = 0; i < n; ++i)
            x[i] = y[i] * c.resoCompGain[(size_t)i];
    }
    else
    {
        LocalBiquads<2> f (pairs, { resoHighPass, resoPeak });
        for (int i = 0; i < n; ++i)
            x[i] = f[1].process (f[0].process (x[i])) * c.resoCompGain[(size_t)i];
    }
}

void SignalChain::runStaggered (PairId first, PairId second, const Stereo* in, Stereo* out, int n, float firstGain,
                                float secondGain) noexcept
{
    StaggeredBiquadPair filters (pairs[(size_t)first], pairs[(size_t)second]);
    filters.process (in, out, n, firstGain, secondGain);
}
