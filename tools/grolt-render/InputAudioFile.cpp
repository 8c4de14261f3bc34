#include "InputAudioFile.h"

#include <algorithm>
#include <cstring>

namespace
{
    /** A file read through with a few bytes replaced, so a reader sees the header we want it to. */
    class PatchedInputStream : public juce::InputStream
    {
    public:
        PatchedInputStream (const juce::File& file, juce::int64 offset, const juce::MemoryBlock& bytes)
            : source (file), patchOffset (offset), patch (bytes)
        {
        }

        juce::int64 getTotalLength() override { return source.getTotalLength(); }
        bool isExhausted() override { return source.isExhausted(); }
        juce::int64 getPosition() override { return source.getPosition(); }
        bool setPosition (juce::int64 newPosition) override { return source.setPosition (newPosition); }

        int read (void* destBuffer, int maxBytesToRead) override
        {
            const auto start = source.getPosition();
            const int numRead = source.read (destBuffer, maxBytesToRead);

            for (size_t i = 0; i < patch.getSize(); ++i)
                if (const auto at = patchOffset + (juce::int64) i - start; at >= 0 && at < numRead)
                    static_cast<char*> (destBuffer)[at] = static_cast<const char*> (patch.getData())[i];

            return numRead;
        }

    private:
        juce::FileInputStream source;
        const juce::int64 patchOffset;
        const juce::MemoryBlock patch;
    };

    juce::uint32 chunkId (const char* name) noexcept
    {
        return (juce::uint32) juce::ByteOrder::littleEndianInt (name);
    }

    /** Where a PCM file's audio bytes start, found the way JUCE's reader finds them. */
    struct PcmLayout
    {
        bool found = false;
        juce::int64 dataStart = 0, dataBytes = 0; // the bytes the data chunk claims
        bool dataBeforeFormat = false;
        bool emptyDataBeforeAudio = false; // a data size of 0, then bytes that are no chunk
    };

    /** True when the bytes at the stream's position read as a chunk header whose chunk fits in
        the file; the stream is left where it was. */
    bool isChunkHeaderAt (juce::InputStream& in)
    {
        const auto position = in.getPosition();
        char id[4] = {};
        const bool read = in.read (id, 4) == 4;
        const auto size = (juce::uint32) in.readInt();
        const bool plausible = read && std::all_of (id, id + 4, [] (char c) { return c >= 0x20 && c <= 0x7e; }) &&
                               in.getPosition() + size <= in.getTotalLength();
        in.setPosition (position);
        return plausible;
    }

    // Far more chunks than any real file has; each costs one seek.
    constexpr int maxChunks = 1 << 16;

    PcmLayout walkWav (juce::InputStream& in)
    {
        PcmLayout layout;
        const auto first = (juce::uint32) in.readInt();
        const bool rf64 = first == chunkId ("RF64");
        juce::int64 end = std::numeric_limits<juce::int64>::max();

        if (first == chunkId ("RIFF"))
            end = (juce::int64) (juce::uint32) in.readInt() + 8;
        else if (rf64)
            in.skipNextBytes (4);
        else
            return layout;

        if ((juce::uint32) in.readInt() != chunkId ("WAVE"))
            return layout;

        juce::int64 rf64DataLength = 0;

        if (rf64)
        {
            if ((juce::uint32) in.readInt() != chunkId ("ds64"))
                return layout;

            const auto size = (juce::uint32) in.readInt();
            const auto chunkEnd = in.getPosition() + size + (size & 1);
            // Sizes past the file's end mean no more than the file does (and cannot overflow).
            const auto fileSize = in.getTotalLength();
            end = std::clamp<juce::int64> (in.readInt64(), 0, fileSize) + 8;
            rf64DataLength = std::clamp<juce::int64> (in.readInt64(), 0, fileSize);
            in.setPosition (chunkEnd);
        }

        bool formatSeen = false;

        for (int i = 0; i < maxChunks && in.getPosition() < end && ! in.isExhausted(); ++i)
        {
            const auto type = (juce::uint32) in.readInt();
            const auto size = (juce::uint32) in.readInt();
            const auto start = in.getPosition();
            auto chunkEnd = start + size + (size & 1);

            if (type == chunkId ("fmt "))
            {
                formatSeen = true;
            }
            else if (type == chunkId ("data"))
            {
                if (rf64 && rf64DataLength > 0)
                    chunkEnd = start + rf64DataLength + (rf64DataLength & 1);

                layout = { true, start, rf64 && rf64DataLength > 0 ? rf64DataLength : (juce::int64) size, ! formatSeen };

                // What a recorder that never finished its file may leave: audio after a data
                // chunk that still says it is empty.
                layout.emptyDataBeforeAudio = ! rf64 && size == 0 && start < in.getTotalLength() && ! isChunkHeaderAt (in);
            }

            if (! in.setPosition (chunkEnd))
                break;
        }

        return layout;
    }

    PcmLayout walkAiff (juce::InputStream& in)
    {
        PcmLayout layout;

        if ((juce::uint32) in.readInt() != chunkId ("FORM"))
            return layout;

        const auto length = in.readIntBigEndian();
        const auto end = in.getPosition() + length;
        const auto type = (juce::uint32) in.readInt();

        if (type != chunkId ("AIFF") && type != chunkId ("AIFC"))
            return layout;

        bool formatSeen = false;

        for (int i = 0; i < maxChunks && in.getPosition() < end && ! in.isExhausted(); ++i)
        {
            const auto chunk = (juce::uint32) in.readInt();
            const auto size = (juce::uint32) in.readIntBigEndian();
            const auto chunkEnd = in.getPosition() + size;

            if (chunk == chunkId ("COMM"))
            {
                formatSeen = true;
            }
            else if (chunk == chunkId ("SSND"))
            {
                const auto offset = in.readIntBigEndian();
                const auto dataStart = in.getPosition() + 4 + offset;
                layout = { true, dataStart, chunkEnd - dataStart, ! formatSeen };
            }

            if (! in.setPosition (chunkEnd + (chunkEnd & 1)))
                break;
        }

        return layout;
    }

    bool isDecodablePcm (int bits, bool floatingPoint) noexcept
    {
        return floatingPoint ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    }
}

CliResult InputAudioFile::open (const juce::File& file, const juce::String& name)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    reader.reset (formats.createReaderFor (file));

    if (reader == nullptr)
        return CliResult::runtime ("cannot read '" + name + "': not a WAV, AIFF, FLAC or Ogg file");

    claimedLength = length = reader->lengthInSamples;
    const auto format = reader->getFormatName();

    if (format == juce::WavAudioFormat().getFormatName() || format == juce::AiffAudioFormat().getFormatName())
    {
        if (auto r = boundPcmLength (file, name, format == juce::WavAudioFormat().getFormatName()); r.failed())
            return r;
    }
#if JUCE_USE_FLAC
    else if (format == juce::FlacAudioFormat().getFormatName())
    {
        openFlacCounted (file);
    }
#endif

    // A header that promises audio the file does not deliver at all is not an empty input.
    if (claimedLength > 0 && length == 0)
        return CliResult::runtime ("cannot decode '" + name + "': it holds none of the " +
                                   juce::String (claimedLength) + " samples its header claims");

    return CliResult::ok();
}

CliResult InputAudioFile::boundPcmLength (const juce::File& file, const juce::String& name, bool isWav)
{
    // JUCE's readers accept other sizes and then convert nothing: the file would render as silence.
    const int bits = (int) reader->bitsPerSample;

    if (! isDecodablePcm (bits, reader->usesFloatingPointData))
        return CliResult::runtime ("cannot decode '" + name + "': " + juce::String (bits) + "-bit " +
                                   (reader->usesFloatingPointData ? "floating-point " : "") +
                                   "samples are not supported (8, 16, 24 or 32-bit, or 32-bit floating point)");

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return CliResult::runtime ("cannot read '" + name + "': " + in.getStatus().getErrorMessage());

    const auto layout = isWav ? walkWav (in) : walkAiff (in);
    const auto fileSize = in.getTotalLength();
    const auto frameBytes = (juce::int64) reader->numChannels * bits / 8;
    const auto dataStart = layout.found ? layout.dataStart : 0;
    const auto framesPresent = frameBytes > 0 ? std::max<juce::int64> (0, fileSize - dataStart) / frameBytes : 0;

    if (layout.found && layout.dataBeforeFormat && std::min (layout.dataBytes, fileSize - dataStart) >= frameBytes)
        return CliResult::runtime ("cannot decode '" + name + "': its audio data comes before its format chunk");

    if (layout.emptyDataBeforeAudio && claimedLength == 0)
        return CliResult::runtime ("cannot decode '" + name + "': its data chunk says it is empty, yet " +
                                   juce::String (fileSize - dataStart) + " more bytes follow it");

    length = std::min (claimedLength, framesPresent);
    return CliResult::ok();
}

void InputAudioFile::openFlacCounted (const juce::File& file)
{
#if JUCE_USE_FLAC
    juce::FileInputStream in (file);
    juce::uint8 head[10] = {};
    juce::int64 start = 0;

    // libFLAC skips an ID3v2 tag before the stream; so must we.
    if (in.read (head, 10) == 10 && std::memcmp (head, "ID3", 3) == 0)
        start = 10 + ((head[6] & 0x7f) << 21 | (head[7] & 0x7f) << 14 | (head[8] & 0x7f) << 7 | (head[9] & 0x7f)) +
                ((head[5] & 0x10) != 0 ? 10 : 0);

    juce::uint8 block[8 + 18] = {};

    if (! in.setPosition (start) || in.read (block, (int) sizeof (block)) != (int) sizeof (block) ||
        std::memcmp (block, "fLaC", 4) != 0 || (block[4] & 0x7f) != 0)
        return;

    const auto* info = block + 8;
    const auto claimedTotal =
        (juce::int64) (info[13] & 0x0f) << 32 | (juce::int64) juce::ByteOrder::bigEndianInt (info + 14);

    // An unknown total (0) has JUCE's reader count the frames already.
    if (claimedTotal == 0)
        return;

    // Shown a total of 0, JUCE's reader decodes the whole file once to count its samples: what the
    // frames really hold, whatever the header said.
    const juce::uint8 unknownTotal[] = { (juce::uint8) (info[13] & 0xf0), 0, 0, 0, 0 };
    std::unique_ptr<juce::AudioFormatReader> counted (juce::FlacAudioFormat().createReaderFor (
        new PatchedInputStream (file, start + 8 + 13, juce::MemoryBlock (unknownTotal, sizeof (unknownTotal))), true));

    if (counted == nullptr)
        return;

    reader = std::move (counted);
    claimedLength = claimedTotal;
    length = std::min (claimedTotal, reader->lengthInSamples);
#else
    juce::ignoreUnused (file);
#endif
}
