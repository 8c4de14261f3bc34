// grolt-render's command line: arguments separated by NUL bytes.
#include "RenderOptions.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    juce::StringArray args;
    size_t start = 0;

    for (size_t i = 0; i <= size; ++i)
        if (i == size || data[i] == 0)
        {
            args.add (juce::String::fromUTF8 ((const char*) data + start, (int) (i - start)));
            start = i + 1;
        }

    RenderOptions options;
    const auto result = parseRenderOptions (args, options);

    // A failure always says why; a success never leaves a render without its files.
    if (result.failed() && result.message.isEmpty())
        __builtin_trap();

    if (! result.failed() && options.mode == RenderOptions::Mode::Render && options.rendersAudio()
        && (options.inputPath.isEmpty() || options.outputPath.isEmpty()))
        __builtin_trap();

    return 0;
}
