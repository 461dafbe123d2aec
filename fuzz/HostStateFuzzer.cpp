// A host state as a project hands it to setStateInformation. After any input the parameters
// must be in range, both slots usable, and the state must survive a write-read round trip.
#include "FuzzSupport.h"

#include "state/BinaryXml.h"
#include "state/HostStateFormat.h"
#include "state/HostStateFormatDetail.h"

#include <cstring>
#include <random>

extern "C" size_t LLVMFuzzerMutate (std::uint8_t* data, size_t size, size_t maxSize);

namespace
{
using namespace FuzzSupport;

// JUCE's binary XML: magic number, text length, the text and a terminating zero. Written here
// rather than by copyXmlToBinary, whose single-line form passes a null line break to the stream
// when an element follows text, as mutated documents may have.
juce::MemoryBlock wrapAsBinaryXml (const std::uint8_t* text, size_t size)
{
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int)size + 1);
    out.write (text, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

juce::String asText (const juce::XmlElement& xml)
{
    return xml.toString (juce::XmlElement::TextFormat().withoutHeader());
}

// The slot blocks sit base-64 encoded inside the state, out of reach of byte mutations: half
// of the time, mutate the XML text of one of them and wrap it up again.
juce::MemoryBlock mutateBlockText (const juce::MemoryBlock& block, size_t room)
{
    // Parsed through the product's screen: JUCE's parser alone can hang, overflow its stack or
    // read past the end on what the fuzzer makes, and the mutator runs outside any time limit.
    const auto xml = BinaryXml::read (block);
    if (xml == nullptr)
        return {};

    const auto text = asText (*xml);
    std::vector<std::uint8_t> bytes (text.toRawUTF8(), text.toRawUTF8() + text.getNumBytesAsUTF8());
    const auto size = bytes.size();
    bytes.resize (size + room);
    bytes.resize (LLVMFuzzerMutate (bytes.data(), size, bytes.size()));
    return wrapAsBinaryXml (bytes.data(), bytes.size());
}

void requireStateUsable (ZorvathAudioProcessor& p)
{
    requireParametersInRange (p);
    requireSlotsUsable (p);
    requireHostStateRoundTrip (p);
    requireParametersInRange (p);
}

size_t mutateSlotBlock (std::uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    // As the product reads it: also a state kept only by leaving an undecodable preset key out.
    const auto state = HostStateFormat::parse (data, size);
    if (state == nullptr)
        return 0;

    juce::Array<juce::XmlElement*> slots;
    for (auto* child : state->getChildIterator())
        if (child->getTagName().startsWithIgnoreCase ("STATE_"))
            slots.add (child);
    if (slots.isEmpty())
        return 0;

    auto* slot = slots[(int)(seed % (unsigned int)slots.size())];
    // Decoded as the product decodes it: JUCE's own decoder takes the size in front of the data
    // on trust, and a mutated one asks for any amount of memory.
    juce::MemoryBlock block;
    if (!HostStateFormat::Detail::decodeBase64Block (slot->getAllSubText(), block))
        return 0;

    const auto mutated = mutateBlockText (block, 256);
    if (mutated.isEmpty())
        return 0;

    slot->deleteAllChildElements();
    slot->addTextElement (mutated.toBase64Encoding());
    const auto text = asText (*state);
    const auto result =
        wrapAsBinaryXml (reinterpret_cast<const std::uint8_t*> (text.toRawUTF8()), text.getNumBytesAsUTF8());
    if (result.getSize() > maxSize)
        return 0;

    std::memcpy (data, result.getData(), result.getSize());
    return result.getSize();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    initialise();
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator (std::uint8_t* data, size_t size, size_t maxSize, unsigned int seed)
{
    if ((seed & 1) != 0)
        if (const auto mutatedSize = mutateSlotBlock (data, size, maxSize, seed >> 1); mutatedSize > 0)
            return mutatedSize;

    return LLVMFuzzerMutate (data, size, maxSize);
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static StartingPoint pristine ([] (ZorvathAudioProcessor&) {}, requireStateUsable);

    auto& p = processor();
    pristine.enter (p);

    p.setStateInformation (data, (int)juce::jmin (size, (size_t)std::numeric_limits<int>::max()));
    runPendingMessageThreadWork (p);

    requireParametersInRange (p);
    // Refused, or restored to exactly the pristine state, which passed the checks below.
    if (pristine.holds (p))
        return 0;

    requireStateUsable (p);
    return 0;
}
