// Loads the built VST3 and LV2 binaries through JUCE's hosting classes, as a DAW would, and
// checks what the host really sees.
#include "host/HostReferenceRun.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = HostReferenceRun::sampleRate;
constexpr int blockSize = HostReferenceRun::blockSize;
const juce::String lv2Uri = "https://tovrin.audio/plugins/zorvath";

enum class Format
{
    vst3,
    lv2
};

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (Format format)
{
    std::unique_ptr<juce::AudioPluginFormat> hostFormat;
    juce::String identifier;

    if (format == Format::vst3)
    {
        hostFormat = std::make_unique<juce::VST3PluginFormat>();
        identifier = ZORVATH_VST3_PATH;
    }
    else
    {
        hostFormat = std::make_unique<juce::LV2PluginFormat>();
        const juce::File bundle (ZORVATH_LV2_PATH);
        hostFormat->searchPathsForPlugins (juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()),
                                           false);
        identifier = lv2Uri;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    hostFormat->findAllTypesForFile (found, identifier);
    if (found.isEmpty())
        return nullptr;

    juce::String error;
    auto instance = hostFormat->createInstanceFromDescription (*found[0], sampleRate, blockSize, error);
    EXPECT_TRUE (error.isEmpty()) << error;
    return instance;
}

// What the wrappers show for one parameter. VST3 hosts get our own text forms; LV2 has no
// text callbacks, so LV2 hosts show the plain value (switches and the limiter mode through
// their scale points).
struct ExpectedParameter
{
    const char* name;
    const char* vst3DefaultText;
    const char* lv2DefaultText;
    float otherNormalised;
    const char* vst3OtherText;
};

const ExpectedParameter expectedParameters[] = {
    { "Bypass", "Off", "Off", 1.0f, "On" },
    { "Input", "0.00 dB", "0", 0.0f, "-24.00 dB" },
    { "Output", "0.00 dB", "0", 1.0f, "36.00 dB" },
    { "Headroom", "50%", "0.5", 1.0f, "100%" },
    { "Trafo", "On", "On", 0.0f, "Off" },
    { "Phase Flip", "Off", "Off", 1.0f, "On" },
    { "Delay (ms)", "0.00 ms", "0", 0.5f, "3.00 ms" },
    { "Global Mix", "100%", "100", 0.25f, "25%" },
    { "Limiter Mode", "OFF", "OFF", 1.0f, "AGGRO" },
    { "LOW Frequency", "50 Hz", "50", 0.25f, "30 Hz" },
    { "LOW Reso", "0%", "0", 1.0f, "100%" },
    { "LOW Drive", "0%", "0", 0.5f, "50%" },
    { "LOW Mix", "100%", "1", 0.0f, "0%" },
    { "LOW Grit", "0%", "0", 1.0f, "100%" },
    { "HI Frequency", "2000 Hz", "2000", 0.75f, "6325 Hz" },
    { "HI Width", "50%", "50", 0.0f, "0%" },
    { "HI Drive", "0%", "0", 1.0f, "100%" },
    { "HI Mix", "100%", "1", 0.5f, "50%" },
};

class PluginHostTest : public ::testing::TestWithParam<Format>
{
protected:
    void SetUp() override
    {
        plugin = loadPlugin (GetParam());
        ASSERT_NE (plugin, nullptr) << "the built plug-in did not load";
    }

    // Ours without the wrapper's own: LV2 adds its "enabled" port, which hosts take as bypass.
    juce::Array<juce::AudioProcessorParameter*> ownParameters() const
    {
        auto all = plugin->getParameters();
        if (GetParam() == Format::lv2)
            all.removeIf ([this] (juce::AudioProcessorParameter* p) { return p == plugin->getBypassParameter(); });
        return all;
    }

    juce::AudioProcessorParameter* findByName (const juce::String& name) const
    {
        for (auto* parameter : ownParameters())
            if (parameter->getName (64) == name)
                return parameter;
        return nullptr;
    }

    // Prepares the plug-in as a host does before playback, then applies the run's settings.
    void prepareForReferenceRun()
    {
        plugin->setRateAndBufferSizeDetails (sampleRate, blockSize);
        plugin->prepareToPlay (sampleRate, blockSize);
        for (const auto& setting : HostReferenceRun::settings)
        {
            auto* parameter = findByName (setting.name);
            ASSERT_NE (parameter, nullptr) << setting.name;
            parameter->setValueNotifyingHost (setting.normalised);
        }
    }

    // Plays blocks of the run's input through the plug-in; the output is laid out as the
    // reference file is.
    std::vector<float> playInput (int numBlocks)
    {
        using namespace HostReferenceRun;
        std::vector<float> output (std::size_t (numBlocks) * numChannels * blockSize);
        juce::AudioBuffer<float> buffer (numChannels, blockSize);
        juce::MidiBuffer midi;
        for (int block = 0; block < numBlocks; ++block)
        {
            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, input (channel, block * blockSize + i));

            plugin->processBlock (buffer, midi);

            for (int channel = 0; channel < numChannels; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    output[indexOf (block, channel, i)] = buffer.getSample (channel, i);
        }
        return output;
    }

    std::vector<float> playReferenceRun()
    {
        prepareForReferenceRun();
        auto output = playInput (HostReferenceRun::numBlocks);
        plugin->releaseResources();
        return output;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

TEST_P (PluginHostTest, ReportsItsNameAndEighteenParametersWithTheirTextForms)
{
    EXPECT_EQ (plugin->getName(), "Zorvath");

    const auto parameters = ownParameters();
    ASSERT_EQ (parameters.size(), 18);

    if (GetParam() == Format::vst3)
    {
        // The plug-in's own Bypass is the host's bypass: no second one from the wrapper.
        EXPECT_EQ (plugin->getParameters().size(), 18);
        EXPECT_EQ (plugin->getBypassParameter(), parameters[0]);
    }

    // VST3 keeps the layout order; LV2 lists the ports in an order of its own, so the check
    // goes by name.
    for (size_t i = 0; i < std::size (expectedParameters); ++i)
    {
        const auto& expected = expectedParameters[i];
        SCOPED_TRACE (expected.name);

        auto* parameter = GetParam() == Format::vst3 ? parameters[(int) i] : findByName (expected.name);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getName (64), juce::String (expected.name));

        if (GetParam() == Format::vst3)
        {
            EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 64), juce::String (expected.vst3DefaultText));
            EXPECT_EQ (parameter->getText (expected.otherNormalised, 64), juce::String (expected.vst3OtherText));
        }
        else
        {
            EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 64), juce::String (expected.lv2DefaultText));
        }
    }
}

// The names of the VST3 component's program lists, as a host or validator reads them.
juce::StringArray vst3ProgramNames (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override
        {
            Steinberg::Vst::IUnitInfo* units = nullptr;
            auto* component = client.getIComponentPtr();
            if (component == nullptr ||
                component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units) != Steinberg::kResultOk)
                return;

            for (Steinberg::int32 list = 0; list < units->getProgramListCount(); ++list)
            {
                Steinberg::Vst::ProgramListInfo info {};
                if (units->getProgramListInfo (list, info) != Steinberg::kResultOk)
                    continue;
                for (Steinberg::int32 program = 0; program < info.programCount; ++program)
                {
                    Steinberg::Vst::String128 name {};
                    units->getProgramName (info.id, program, name);
                    using Utf16 = juce::CharPointer_UTF16;
                    names.add (juce::String (Utf16 (reinterpret_cast<const Utf16::CharType*> (name))));
                }
            }
            units->release();
        }

        juce::StringArray names;
    } visitor;

    plugin.getExtensions (visitor);
    return visitor.names;
}

TEST (PluginHostProgramTest, TheOneVst3ProgramHasAName)
{
    auto plugin = loadPlugin (Format::vst3);
    ASSERT_NE (plugin, nullptr);
    // One list with one program: VST3 validators refuse a program without a name.
    EXPECT_EQ (vst3ProgramNames (*plugin).joinIntoString ("|"), "Default");
}

TEST_P (PluginHostTest, AcceptsMonoAndStereoButNotMixedLayouts)
{
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    auto layoutOf = [] (juce::AudioChannelSet in, juce::AudioChannelSet out)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        return layout;
    };

    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layoutOf (stereo, stereo)));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layoutOf (mono, stereo)));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layoutOf (stereo, mono)));

    // An LV2 plug-in's ports are fixed by its manifest (the default stereo pair), so only VST3
    // hosts can switch the instance to mono.
    EXPECT_EQ (plugin->checkBusesLayoutSupported (layoutOf (mono, mono)), GetParam() == Format::vst3);
}

// The output of the fixed run as the product library gives it, written at build time.
std::vector<float> referenceOutput()
{
    juce::MemoryBlock data;
    if (!juce::File (ZORVATH_HOST_REFERENCE_OUTPUT).loadFileAsData (data))
        return {};
    std::vector<float> output (data.getSize() / sizeof (float));
    data.copyTo (output.data(), 0, output.size() * sizeof (float));
    return output;
}

TEST_P (PluginHostTest, ProcessesAudioAsTheChainDoes)
{
    using namespace HostReferenceRun;
    const auto expected = referenceOutput();
    ASSERT_EQ (expected.size(), numSamples) << "no reference output at " << ZORVATH_HOST_REFERENCE_OUTPUT;

    // The settings take the reference far from its input: passing audio through cannot match it.
    float largestChange = 0.0f;
    for (int block = 0; block < numBlocks; ++block)
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < blockSize; ++i)
                largestChange = std::max (largestChange, std::abs (expected[indexOf (block, channel, i)] -
                                                                   input (channel, block * blockSize + i)));
    ASSERT_GT (largestChange, 0.1f);

    const auto output = playReferenceRun();
    ASSERT_EQ (output.size(), expected.size());
    float largestError = 0.0f;
    for (size_t i = 0; i < output.size(); ++i)
    {
        ASSERT_TRUE (std::isfinite (output[i])) << "sample " << i;
        largestError = std::max (largestError, std::abs (output[i] - expected[i]));
    }
    EXPECT_LE (largestError, 1.0e-6f);
}

// Largest difference between an output and the run's input over the last blocks of a run.
float largestDifferenceFromInput (const std::vector<float>& output, int fromBlock, int numBlocks)
{
    using namespace HostReferenceRun;
    float largest = 0.0f;
    for (int block = fromBlock; block < numBlocks; ++block)
        for (int channel = 0; channel < numChannels; ++channel)
            for (int i = 0; i < blockSize; ++i)
                largest = std::max (largest, std::abs (output[indexOf (block, channel, i)] -
                                                       input (channel, block * blockSize + i)));
    return largest;
}

// The plug-in's Bypass crossfades to the dry input within a few blocks, in every format, and no
// wrapper overrides it (JUCE's LV2 wrapper would, were it the host's bypass).
TEST_P (PluginHostTest, ThePluginsOwnBypassPassesTheInputThrough)
{
    prepareForReferenceRun();
    auto* bypass = findByName ("Bypass");
    ASSERT_NE (bypass, nullptr);
    bypass->setValueNotifyingHost (1.0f);

    constexpr int numBlocks = 24; // 256 ms, the crossfade takes 50
    const auto output = playInput (numBlocks);
    EXPECT_LE (largestDifferenceFromInput (output, numBlocks - 4, numBlocks), 1.0e-6f);
    EXPECT_EQ (bypass->getValue(), 1.0f) << "the wrapper overrode the plug-in's Bypass";
}

// ---------------------------------------------------------------------------------------------
// Host state: what one VST3 instance saves, a fresh instance restores exactly.

juce::MemoryBlock binaryXml (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

juce::String slotText (std::initializer_list<std::pair<const char*, double>> values)
{
    juce::XmlElement params ("zorvathParams");
    for (const auto& [id, value] : values)
    {
        auto* param = params.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    return binaryXml (params).toBase64Encoding();
}

const juce::String baselineA = "0.125000000,0.250000000,0.375000000,0.500000000,0.625000000,0.750000000,"
                               "0.875000000,1.000000000,0.000000000,0.100000001,0.200000003,0.300000012,"
                               "0.400000006,0.500000000,0.600000024,0.699999988,0.800000012";
const juce::String baselineB = "0.500000000,0.500000000,0.500000000,0.500000000,0.000000000,0.000000000,"
                               "1.000000000,0.000000000,0.500000000,0.500000000,0.000000000,1.000000000,"
                               "0.000000000,1.000000000,0.000000000,0.000000000,1.000000000";

// Slot B active, bypass on, both switches off, both slots with keys, flags and baselines.
juce::XmlElement makeZorvathState()
{
    juce::XmlElement root ("zorvathState");
    root.setAttribute ("isStateA", "0");
    root.setAttribute ("uiShortcutsEnabled", "0");
    root.setAttribute ("bassResoPostDrive", "0");
    root.setAttribute ("globalBypassOn", "1");
    root.createNewChildElement ("STATE_A")->addTextElement (slotText ({ { "inputGain", -6.0 }, { "big", 25.0 } }));
    root.createNewChildElement ("STATE_B")->addTextElement (slotText ({ { "inputGain", 12.0 }, { "clipMode", 2.0 } }));
    root.setAttribute ("pluginVersion", "1.5.4");

    auto* ui = root.createNewChildElement ("UI");
    ui->setAttribute ("presetAPath", "User/Alpha");
    ui->setAttribute ("presetBPath", "Factory/Bravo");
    ui->setAttribute ("presetA", "User/Alpha");
    ui->setAttribute ("presetB", "Factory/Bravo");
    ui->setAttribute ("dirtyA", "1");
    ui->setAttribute ("dirtyB", "0");
    ui->setAttribute ("hasBaselineA", "1");
    ui->setAttribute ("hasBaselineB", "1");
    ui->setAttribute ("baselineA01", baselineA);
    ui->setAttribute ("baselineB01", baselineB);
    return root;
}

// JUCE's VST3 host keeps the component's own state as base-64 text inside its own XML.
juce::MemoryBlock asVst3HostState (const juce::MemoryBlock& componentState)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    return binaryXml (state);
}

std::unique_ptr<juce::XmlElement> zorvathStateIn (const juce::MemoryBlock& vst3HostState)
{
    const auto host = juce::AudioProcessor::getXmlFromBinary (vst3HostState.getData(), (int) vst3HostState.getSize());
    if (host == nullptr || host->getChildByName ("IComponent") == nullptr)
        return nullptr;

    juce::MemoryBlock component;
    component.fromBase64Encoding (host->getChildByName ("IComponent")->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}

double slotValue (const juce::XmlElement& state, const char* slot, const char* id)
{
    juce::MemoryBlock block;
    block.fromBase64Encoding (state.getChildByName (slot)->getAllSubText());
    const auto params = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    if (params == nullptr)
        return std::nan ("");
    for (auto* param : params->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            return param->getDoubleAttribute ("value");
    return std::nan ("");
}

TEST (PluginHostStateTest, BothSlotsSurviveAVst3SaveAndRestoreIntoAFreshInstance)
{
    auto first = loadPlugin (Format::vst3);
    ASSERT_NE (first, nullptr);
    const auto crafted = asVst3HostState (binaryXml (makeZorvathState()));
    first->setStateInformation (crafted.getData(), (int) crafted.getSize());

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    first.reset();

    auto second = loadPlugin (Format::vst3);
    ASSERT_NE (second, nullptr);
    second->setStateInformation (saved.getData(), (int) saved.getSize());
    juce::MemoryBlock savedAgain;
    second->getStateInformation (savedAgain);

    const auto state = zorvathStateIn (saved);
    const auto restored = zorvathStateIn (savedAgain);
    ASSERT_NE (state, nullptr);
    ASSERT_NE (restored, nullptr);
    EXPECT_TRUE (restored->isEquivalentTo (state.get(), false))
        << state->toString() << "\nrestored as\n" << restored->toString();

    EXPECT_EQ (restored->getStringAttribute ("isStateA"), "0");
    EXPECT_EQ (restored->getStringAttribute ("globalBypassOn"), "1");
    EXPECT_EQ (restored->getStringAttribute ("uiShortcutsEnabled"), "0");
    EXPECT_EQ (restored->getStringAttribute ("bassResoPostDrive"), "0");
    const auto* ui = restored->getChildByName ("UI");
    ASSERT_NE (ui, nullptr);
    EXPECT_EQ (ui->getStringAttribute ("presetAPath"), "User/Alpha");
    EXPECT_EQ (ui->getStringAttribute ("presetBPath"), "Factory/Bravo");
    EXPECT_EQ (ui->getStringAttribute ("dirtyA"), "1");
    EXPECT_EQ (ui->getStringAttribute ("dirtyB"), "0");
    EXPECT_EQ (ui->getStringAttribute ("baselineA01"), baselineA);
    EXPECT_EQ (ui->getStringAttribute ("baselineB01"), baselineB);
    EXPECT_EQ (slotValue (*restored, "STATE_A", "inputGain"), -6.0);
    EXPECT_EQ (slotValue (*restored, "STATE_A", "big"), 25.0);
    EXPECT_EQ (slotValue (*restored, "STATE_B", "inputGain"), 12.0);

    // The host sees the active slot B and the bypass.
    const auto parameters = second->getParameters();
    EXPECT_EQ (parameters[1]->getText (parameters[1]->getValue(), 64), "12.00 dB");
    EXPECT_EQ (parameters[8]->getText (parameters[8]->getValue(), 64), "AGGRO");
    EXPECT_EQ (parameters[0]->getValue(), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// The plug-in window through the real host path: the VST3's editor opens at the stored interface
// size and closes again, many times over, without leaking or crashing.

void storeInterfacePercent (int percent)
{
    const auto file = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                          .getChildFile ("Tovrin")
                          .getChildFile ("Zavezuv-Zorvath.settings");
    file.getParentDirectory().createDirectory();
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile settings (file, options);
    settings.setValue ("percent", percent);
    ASSERT_TRUE (settings.saveIfNeeded());
}

TEST_P (PluginHostTest, WindowOpensAtEachStoredSizeTwentyTimes)
{
    ASSERT_TRUE (plugin->hasEditor());

    // JUCE 7.0.5's own LV2 host (not the plug-in) now and then crashes inside its XEmbed
    // component while embedding a UI on a bare Xvfb display; real LV2 hosts embed the window
    // themselves. The wrapper's sizing is the same code in both formats, so VST3 carries this.
    if (GetParam() == Format::lv2)
        GTEST_SKIP() << "JUCE's LV2 host embeds windows unreliably without a window manager";

    const int percents[] = { 75, 100, 150, 200 };
    for (int round = 0; round < 20; ++round)
    {
        const auto percent = percents[round % 4];
        storeInterfacePercent (percent);

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr) << "round " << round;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (30);

        // A display too small for the stored size gets the largest size that fits.
        const auto width = editor->getWidth();
        EXPECT_EQ (width * 528, editor->getHeight() * 896) << percent << " %";
        if (percent <= 150)
            EXPECT_EQ (width, 896 * percent / 100) << percent << " %";
        else
            EXPECT_TRUE (width == 1792 || width == 1344) << width;

        editor.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
}

// A VST3 host's bypass button is the plug-in's own Bypass: switching it is stored with the
// plug-in's state and crossfades to the dry input, and switching it back returns to the chain.
TEST_P (PluginHostTest, TheHostsBypassIsThePluginsOwn)
{
    if (GetParam() == Format::lv2)
        GTEST_SKIP() << "JUCE 7's LV2 wrapper would force the plug-in's Bypass to its enabled port";

    auto* hostBypass = plugin->getBypassParameter();
    ASSERT_NE (hostBypass, nullptr);
    EXPECT_EQ (hostBypass, findByName ("Bypass"));
    const auto storedBypass = [this]
    {
        juce::MemoryBlock saved;
        plugin->getStateInformation (saved);
        const auto state = zorvathStateIn (saved);
        return state == nullptr ? juce::String ("no state") : state->getStringAttribute ("globalBypassOn");
    };

    prepareForReferenceRun();
    constexpr int numBlocks = 24; // 256 ms, the crossfade takes 50
    hostBypass->setValueNotifyingHost (1.0f);
    EXPECT_LE (largestDifferenceFromInput (playInput (numBlocks), numBlocks - 4, numBlocks), 1.0e-6f);
    EXPECT_EQ (storedBypass(), juce::String ("1"));

    hostBypass->setValueNotifyingHost (0.0f);
    EXPECT_GT (largestDifferenceFromInput (playInput (numBlocks), numBlocks - 4, numBlocks), 0.1f);
    EXPECT_EQ (storedBypass(), juce::String ("0"));
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (BuiltBinaries, PluginHostTest, ::testing::Values (Format::vst3, Format::lv2),
                          [] (const auto& info) { return info.param == Format::vst3 ? "VST3" : "LV2"; });
} // namespace
