// MIDI event streams into processBlock with MIDI control on, learning now and then.
#include "FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = fuzzProcessor();
    p.setMidiEnabled (true);
    p.setProgramChangeEnabled (size > 0 && (data[0] & 1) != 0);
    p.setMidiChannel (size > 1 ? data[1] % 17 : 0);

    const bool learning = size > 2 && (data[2] & 1) != 0;
    if (learning)
        p.startMidiLearn (p.getParamSet().getParam (data[2] % p.getParamSet().size())->getId());

    juce::MidiBuffer midi;
    size_t i = 3;

    // Each event: a length byte (1..3), then the bytes; positions spread over the block.
    while (i < size)
    {
        const int length = 1 + data[i] % 3;
        ++i;

        if (i + (size_t) length > size)
            break;

        midi.addEvent (data + i, length, (int) (i % 256));
        i += (size_t) length;
    }

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    buffer.setSample (0, 0, 0.5f);
    p.processBlock (buffer, midi);

    for (int ch = 0; ch < 2; ++ch)
        for (int s = 0; s < 256; ++s)
            if (! std::isfinite (buffer.getSample (ch, s)))
                std::abort();

    if (learning)
        p.stopMidiLearn();

    return 0;
}
