#include "engine/SignalChain.h"

#include "engine/ChainTileDetail.h"
#include "engine/StaggeredBiquadChain.h"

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
constexpr SignalChain::SmootherId loopSmoothers[]{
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

constexpr SignalChain::SmootherId filterSmoothers[]{
    SignalChain::lowFrequencySmoother,
    SignalChain::resoQSmoother,
    SignalChain::resoPeakGainSmoother,
    SignalChain::lowDriveSmoother,
    SignalChain::hiFrequencySmoother,
    SignalChain::hiQSmoother,
    SignalChain::hiDriveSmoother,
    SignalChain::gritLimitSmoother,
    SignalChain::gritHighPassFactorSmoother,
    SignalChain::gritLowPassFactorSmoother,
};

// The smoother behind each coefficient input after the sample rate, in the update's order.
constexpr SignalChain::SmootherId coefficientSmoothers[ChainMath::numCoefficientInputs]{
    SignalChain::numSmoothers, // the sample rate
    SignalChain::lowFrequencySmoother,
    SignalChain::lowDriveSmoother,
    SignalChain::resoQSmoother,
    SignalChain::resoPeakGainSmoother,
    SignalChain::hiFrequencySmoother,
    SignalChain::hiQSmoother,
    SignalChain::hiDriveSmoother,
    SignalChain::gritLimitSmoother,
    SignalChain::gritHighPassFactorSmoother,
    SignalChain::gritLowPassFactorSmoother,
};

constexpr SignalChain::SmootherId gritTuningSmoothers[]{
    SignalChain::gritDriveScaleSmoother,    SignalChain::gritMixScaleSmoother,
    SignalChain::gritLimitSmoother,         SignalChain::gritHighPassFactorSmoother,
    SignalChain::gritLowPassFactorSmoother, SignalChain::gritBiasSmoother,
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
        c.gritDriveGain = gritDriveGainCache.get (
            ChainMath::gritDriveDb (v[gritDriveScaleSmoother], v[gritSmoother]), decibelsToGain);
        c.gritAmount = ChainMath::gritAmount (v[gritSmoother], v[gritMixScaleSmoother],
                                              v[lowFrequencySmoother], v[gritLimitSmoother]);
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

void SignalChain::FrameControls::fill (const SampleControls& c) noexcept
{
    preGain.fill (c.preGain);
    outputScale.fill (trim * c.postGain);
    resoCompGain.fill (c.resoCompGain);
    trafo.fill (c.trafo);
    lowDriveGain.fill (c.lowDriveGain);
    lowCompGain.fill (c.lowCompGain);
    lowMix.fill (c.lowMix);
    gritDriveGain.fill (c.gritDriveGain);
    gritAmount.fill (c.gritAmount);
    gritBias.fill (c.gritBias);
    hiDriveGain.fill (c.hiDriveGain);
    hiCompGain.fill (c.hiCompGain);
    hiMix.fill (c.hiMix);
}

SignalChain::FrameGains SignalChain::FrameControls::from (int offset) const noexcept
{
    const auto o = (size_t)offset;
    return {preGain.data() + o,  outputScale.data() + o,   resoCompGain.data() + o,
            trafo.data() + o,    lowDriveGain.data() + o,  lowCompGain.data() + o,
            lowMix.data() + o,   gritDriveGain.data() + o, gritAmount.data() + o,
            gritBias.data() + o, hiDriveGain.data() + o,   hiCompGain.data() + o,
            hiMix.data() + o};
}

SignalChain::StageSwitches SignalChain::StageSwitches::of (const SampleControls& c) noexcept
{
    return {c.trafo > activityThreshold, c.gritAmount > activityThreshold, c.lowMix > activityThreshold,
            c.hiMix > activityThreshold};
}

SignalChain::StageSwitches SignalChain::StageSwitches::of (const FrameControls& f, int frame) noexcept
{
    const auto i = (size_t)frame;
    return {f.trafo[i] > activityThreshold, f.gritAmount[i] > activityThreshold,
            f.lowMix[i] > activityThreshold, f.hiMix[i] > activityThreshold};
}

// A gain varies when a smoother it is converted from ramps; a drive band's gains also vary with
// its mix, which switches them between converted and 1.
SignalChain::VaryingControls SignalChain::varyingControls (const Values& v) const noexcept
{
    const auto r = [this] (SmootherId s) { return ramping[s]; };
    const bool lowActive = v[lowMixSmoother] > activityThreshold;
    const bool hiActive = v[hiMixSmoother] > activityThreshold;
    const bool gritActive = v[gritSmoother] > activityThreshold;

    VaryingControls c{};
    c.preGain = r (headroomPreSmoother);
    c.outputScale = r (headroomPostSmoother);
    c.resoCompGain = r (resoCompSmoother);
    c.trafo = r (trafoSmoother);
    c.lowMix = r (lowMixSmoother);
    c.lowGains = c.lowMix || (lowActive && (r (lowDriveSmoother) || r (lowCompSmoother)));
    c.hiMix = r (hiMixSmoother);
    c.hiGains = c.hiMix || (hiActive && (r (hiDriveSmoother) || r (hiCompSmoother)));
    c.grit = r (gritSmoother) || (gritActive && (r (gritDriveScaleSmoother) || r (lowFrequencySmoother) ||
                                                 r (gritLimitSmoother) || r (gritMixScaleSmoother)));
    c.gritBias = r (gritBiasSmoother);
    c.stageSwitches = c.trafo || c.lowMix || c.hiMix || c.grit;
    return c;
}

// The frame gains of a tile that vary, each in a loop of its own; the others keep the block-start
// values the frames were filled with. Each value is converted exactly as frame by frame would.
void SignalChain::tileControls (const SmootherFrames& v, const VaryingControls& varying,
                                const SampleControls& start, FrameControls& f, int n) const noexcept
{
    const auto convert = [n] (const std::array<float, tileSize>& from, std::array<float, tileSize>& to)
    {
        for (int i = 0; i < n; ++i)
            to[(size_t)i] = decibelsToGain (from[(size_t)i]);
    };
    const auto copy = [n] (const std::array<float, tileSize>& from, std::array<float, tileSize>& to)
    { std::copy (from.begin(), from.begin() + n, to.begin()); };

    if (varying.preGain)
        convert (v[headroomPreSmoother], f.preGain);
    if (varying.outputScale)
        for (int i = 0; i < n; ++i)
            f.outputScale[(size_t)i] = trim * decibelsToGain (v[headroomPostSmoother][(size_t)i]);
    if (varying.resoCompGain)
        convert (v[resoCompSmoother], f.resoCompGain);
    if (varying.trafo)
        copy (v[trafoSmoother], f.trafo);
    if (varying.lowMix)
        copy (v[lowMixSmoother], f.lowMix);
    if (varying.lowGains)
        bandGains (v, lowMixSmoother, lowDriveSmoother, lowCompSmoother, f.lowDriveGain.data(),
                   f.lowCompGain.data(), n);
    if (varying.hiMix)
        copy (v[hiMixSmoother], f.hiMix);
    if (varying.hiGains)
        bandGains (v, hiMixSmoother, hiDriveSmoother, hiCompSmoother, f.hiDriveGain.data(),
                   f.hiCompGain.data(), n);
    if (varying.grit)
        gritControls (v, start, f, n);
    if (varying.gritBias)
        copy (v[gritBiasSmoother], f.gritBias);
}

// A drive band's gains are only worked out while its mix lets it be heard; a gain whose smoother
// holds still is converted once.
void SignalChain::bandGains (const SmootherFrames& v, SmootherId mix, SmootherId drive, SmootherId comp,
                             float* driveGain, float* compGain, int n) const noexcept
{
    const auto gains = [&] (SmootherId s, float* out)
    {
        const auto& values = v[s];
        const auto& mixes = v[mix];
        if (ramping[s])
        {
            for (int i = 0; i < n; ++i)
                out[i] = mixes[(size_t)i] > activityThreshold ? decibelsToGain (values[(size_t)i]) : 1.0f;
            return;
        }
        const float held = decibelsToGain (values[0]);
        for (int i = 0; i < n; ++i)
            out[i] = mixes[(size_t)i] > activityThreshold ? held : 1.0f;
    };

    if (ramping[mix])
    {
        gains (drive, driveGain);
        gains (comp, compGain);
        return;
    }
    // The mix holds still and is on (else these gains would not vary): only a ramping gain moves.
    if (ramping[drive])
        for (int i = 0; i < n; ++i)
            driveGain[i] = decibelsToGain (v[drive][(size_t)i]);
    if (ramping[comp])
        for (int i = 0; i < n; ++i)
            compGain[i] = decibelsToGain (v[comp][(size_t)i]);
}

void SignalChain::gritControls (const SmootherFrames& v, const SampleControls& start, FrameControls& f,
                                int n) const noexcept
{
    const bool gritRamps = ramping[gritSmoother];
    const bool driveVaries = ramping[gritDriveScaleSmoother] || gritRamps;
    const bool amountVaries = ramping[lowFrequencySmoother] || ramping[gritLimitSmoother] ||
                              ramping[gritMixScaleSmoother] || gritRamps;
    for (int frame = 0; frame < n; ++frame)
    {
        const auto i = (size_t)frame;
        const float grit = v[gritSmoother][i];
        if (grit > activityThreshold)
        {
            f.gritDriveGain[i] =
                driveVaries ? decibelsToGain (ChainMath::gritDriveDb (v[gritDriveScaleSmoother][i], grit))
                            : start.gritDriveGain;
            f.gritAmount[i] =
                amountVaries ? ChainMath::gritAmount (grit, v[gritMixScaleSmoother][i],
                                                      v[lowFrequencySmoother][i], v[gritLimitSmoother][i])
                             : start.gritAmount;
        }
        else
        {
            f.gritDriveGain[i] = 1.0f;
            f.gritAmount[i] = 0.0f;
        }
    }
}

void SignalChain::processCharacter (float* const* channels, int numChannels, int numSamples,
                                    float fs) noexcept
{
    Values values{};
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
    frames.fill (blockStart);
    const auto run = [&] (StageSwitches on, int start, int count, int offset)
    { runTile (frames.from (offset), on, left + start, right != nullptr ? right + start : nullptr, count); };

    // Mono runs in channel 0 of every filter; channel 1 keeps its state for a later stereo block.
    struct KeepOtherLanes
    {
        SignalChain& chain;
        bool mono;
        std::array<FilterPair::Biquad, numPairs> before{};

        KeepOtherLanes (SignalChain& c, bool isMono) : chain (c), mono (isMono)
        {
            if (mono)
                for (size_t p = 0; p < numPairs; ++p)
                    before[p] = chain.pairs[p].biquad;
        }
        ~KeepOtherLanes()
        {
            if (mono)
                chain.restoreOtherLanes (before);
        }
    } keepOtherLanes (*this, right == nullptr);

    const auto blockSwitches = StageSwitches::of (blockStart);
    if (!loopRamps)
    {
        for (int start = 0; start < numSamples; start += tileSize)
            run (blockSwitches, start, std::min (tileSize, numSamples - start), 0);
        return;
    }

    // The smoothers that hold still keep one value for the whole block.
    SmootherFrames tileValues;
    for (auto s : loopSmoothers)
        if (!ramping[s])
            tileValues[s].fill (smoothers[s].getCurrentValue());

    // A tile at a time: the ramping smoothers' values for the tile first, then the frame gains
    // that vary, then the frames in runs. A run ends early only where a stage switches on or off
    // or where the filters are redesigned.
    const auto varying = varyingControls (values);
    std::array<StageSwitches, tileSize> switches;
    switches.fill (blockSwitches);
    const int step = varying.stageSwitches ? 1 : coefficientCadence;
    for (int tileStart = 0; tileStart < numSamples; tileStart += tileSize)
    {
        const int n = std::min (tileSize, numSamples - tileStart);
        for (auto s : loopSmoothers)
            if (ramping[s])
                smoothers[s].takeNextValues (tileValues[s].data(), n);

        tileControls (tileValues, varying, blockStart, frames, n);
        if (varying.stageSwitches)
            for (int i = 0; i < n; ++i)
                switches[(size_t)i] = StageSwitches::of (frames, i);

        // The tile size is a multiple of the cadence, so the redesign frames are those where
        // i % cadence is 0.
        int runStart = 0;
        for (int i = 0; i < n && (filterRamp || varying.stageSwitches); i += step)
        {
            if (filterRamp && i % coefficientCadence == 0)
            {
                ChainMath::CoefficientInputs at{fs};
                for (int input = 1; input < ChainMath::numCoefficientInputs; ++input)
                    at[(size_t)input] = tileValues[coefficientSmoothers[input]][(size_t)i];
                const auto update = coefficientUpdateFor (at);
                if (update.redesigns && i > runStart)
                {
                    run (switches[(size_t)runStart], tileStart + runStart, i - runStart, runStart);
                    runStart = i;
                }
                applyCoefficientUpdate (update);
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
// overlap, instead of stalling the filter chain one sample at a time. A mono tile runs in the
// frames' channel 0 (see processCharacter).
void SignalChain::runTile (const FrameGains& c, StageSwitches on, float* left, float* right, int n) noexcept
{
    Stereo x[tileSize];
    Stereo y[tileSize];

    loadTile (x, left, right, n, c.preGain);
    if (on.trafo)
        applyTrafo (x, y, n, c);
    if (on.grit)
        applyGrit (x, y, n, c);
    applyBassAndMain (x, y, n, c, on);
    storeTile (x, left, right, n, c.outputScale);
}

void SignalChain::applyTrafo (Stereo* x, Stereo* y, int n, const FrameGains& c) noexcept
{
    for (int i = 0; i < n; ++i)
        y[i] = trafoDrive * x[i];
    tanhInPlace (y, n);
    for (int i = 0; i < n; ++i)
        x[i] = x[i] + c.trafo[(size_t)i] * (trafoScale * y[i] - x[i]);
}

void SignalChain::applyGrit (Stereo* x, Stereo* y, int n, const FrameGains& c) noexcept
{
    filters ({gritBandPass}).process (x, y, n);
    for (int i = 0; i < n; ++i)
    {
        const Stereo d = y[i] * c.gritDriveGain[(size_t)i];
        y[i] = d + c.gritBias[(size_t)i] * d * d;
    }
    tanhInPlace (y, n);
    filters ({gritHighPass12, gritHighPass, gritLowPass}).process (y, y, n);
    for (int i = 0; i < n; ++i)
        x[i] = x[i] + y[i] * c.gritAmount[(size_t)i];
}

// The LOW stage, then the HI drive band while its mix is on. In the LOW stage the resonance
// always runs; the LOW drive band is added while its mix is on, before or after the resonance as
// bassResoPostDrive says. The resonance runs fused with whichever band follows it.
void SignalChain::applyBassAndMain (Stereo* x, Stereo* y, int n, const FrameGains& c,
                                    StageSwitches on) noexcept
{
    if (resoPostDrive)
    {
        if (on.low)
            addDriveBand (x, y, n, lowBand (c));
        if (on.hi)
            addResonanceAndBand (x, y, n, c, hiBand (c));
        else
            applyResonance (x, y, n, c);
        return;
    }

    if (on.low)
        addResonanceAndBand (x, y, n, c, lowBand (c));
    else
        applyResonance (x, y, n, c);
    if (on.hi)
        addDriveBand (x, y, n, hiBand (c));
}

SignalChain::DriveBand SignalChain::lowBand (const FrameGains& c) noexcept
{
    return {{lowHighPass20, lowHighPass12, lowShelf220, lowBandPass, lowLowPass},
            c.lowDriveGain,
            c.lowCompGain,
            c.lowMix};
}

SignalChain::DriveBand SignalChain::hiBand (const FrameGains& c) noexcept
{
    return {{hiHighPass20, hiHighPass12, hiShelf220, hiBandPass, hiLowPass},
            c.hiDriveGain,
            c.hiCompGain,
            c.hiMix};
}

void SignalChain::addDriveBand (Stereo* x, Stereo* y, int n, const DriveBand& band) noexcept
{
    const auto& f = band.filters;
    filters ({f[0], f[1], f[2], f[3], f[4]}).processBand (x, y, n, {drivePad, band.driveGain});
    mixDriveBand (x, y, n, band);
}

// The resonance, then a drive band on its output: in one pass over the frames.
void SignalChain::addResonanceAndBand (Stereo* x, Stereo* y, int n, const FrameGains& c,
                                       const DriveBand& band) noexcept
{
    const auto& f = band.filters;
    filters ({resoHighPass, resoPeak, f[0], f[1], f[2], f[3], f[4]})
        .processFrontAndBand (x, x, c.resoCompGain, y, n, {drivePad, band.driveGain});
    mixDriveBand (x, y, n, band);
}

// The band's filtered signal y, saturated and added to x.
void SignalChain::mixDriveBand (Stereo* x, Stereo* y, int n, const DriveBand& band) noexcept
{
    tanhInPlace (y, n);
    for (int i = 0; i < n; ++i)
        x[i] = x[i] + y[i] * driveMakeUp * band.compGain[i] * band.mix[i];
}

void SignalChain::applyResonance (Stereo* x, Stereo* y, int n, const FrameGains& c) noexcept
{
    filters ({resoHighPass, resoPeak}).process (x, y, n);
    for (int i = 0; i < n; ++i)
        x[i] = y[i] * c.resoCompGain[(size_t)i];
}

void SignalChain::restoreOtherLanes (const std::array<FilterPair::Biquad, numPairs>& before) noexcept
{
    for (size_t p = 0; p < numPairs; ++p)
    {
        auto& now = pairs[p].biquad;
        const auto& old = before[p];
        now.s1 = Stereo{now.s1[0], old.s1[1], old.s1[2], old.s1[3]};
        now.s2 = Stereo{now.s2[0], old.s2[1], old.s2[2], old.s2[3]};
    }
}
