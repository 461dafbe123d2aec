#pragma once

#include <array>
#include <cstddef>

// The ids of the 18 parameters. Presets, slot blocks, host automation and the editor's
// attachments all use them verbatim, so they never change.
namespace ParameterIds
{
inline constexpr const char* bypassOn = "bypassOn";
inline constexpr const char* inputGain = "inputGain";
inline constexpr const char* outputGain = "outputGain";
inline constexpr const char* headroom = "headroom";
inline constexpr const char* trafoOn = "trafoOn";
inline constexpr const char* wetPolarity = "wetPolarity";
inline constexpr const char* msDelayForPhase = "msDelayForPhase";
inline constexpr const char* globalMix = "globalMix";
inline constexpr const char* clipMode = "clipMode";
inline constexpr const char* bassFrequency = "bassFrequency";
inline constexpr const char* bassAmplitude = "bassAmplitude";
inline constexpr const char* bassDrive = "bassDrive";
inline constexpr const char* bassDriveAmount = "bassDriveAmount";
inline constexpr const char* big = "big";
inline constexpr const char* mainDriveFrequency = "mainDriveFrequency";
inline constexpr const char* mainDriveQ = "mainDriveQ";
inline constexpr const char* mainDriveSaturation = "mainDriveSaturation";
inline constexpr const char* mainDriveAmount = "mainDriveAmount";

inline constexpr std::size_t numParameters = 18;
inline constexpr std::size_t numTracked = 17;

// The order of the host's parameter list (general, advanced, character groups).
inline constexpr std::array<const char*, numParameters> layoutOrder{
    bypassOn,      inputGain,           outputGain,      headroom, trafoOn,
    wetPolarity,   msDelayForPhase,     globalMix,       clipMode, bassFrequency,
    bassAmplitude, bassDrive,           bassDriveAmount, big,      mainDriveFrequency,
    mainDriveQ,    mainDriveSaturation, mainDriveAmount,
};

// The 17 parameters a slot baseline and modified mask cover. Position i is baseline entry i and
// mask bit i in every slot and every stored host state: this order is part of the file format
// and deliberately differs from the layout order.
inline constexpr std::array<const char*, numTracked> trackedOrder{
    inputGain,       bassFrequency, outputGain,         headroom,        bassAmplitude,       bassDrive,
    bassDriveAmount, big,           mainDriveFrequency, mainDriveQ,      mainDriveSaturation, mainDriveAmount,
    clipMode,        trafoOn,       wetPolarity,        msDelayForPhase, globalMix,
};

// Index of each parameter in layoutOrder, for the signal chain's reads of rawParameterValues.
enum LayoutIndex : std::size_t
{
    bypassOnIndex,
    inputGainIndex,
    outputGainIndex,
    headroomIndex,
    trafoOnIndex,
    wetPolarityIndex,
    msDelayForPhaseIndex,
    globalMixIndex,
    clipModeIndex,
    bassFrequencyIndex,
    bassAmplitudeIndex,
    bassDriveIndex,
    bassDriveAmountIndex,
    bigIndex,
    mainDriveFrequencyIndex,
    mainDriveQIndex,
    mainDriveSaturationIndex,
    mainDriveAmountIndex,
};
} // namespace ParameterIds
