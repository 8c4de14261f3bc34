// grolt-render's command line: arguments separated by NUL bytes.
#include "FuzzTarget.h"
#include "RenderOptions.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The arguments as main() receives them: NUL-terminated byte strings.
    std::vector<std::string> strings (1, "grolt-render");
    size_t start = 0;

    for (size_t i = 0; i <= size; ++i)
        if (i == size || data[i] == 0)
        {
            strings.emplace_back ((const char*) data + start, i - start);
            start = i + 1;
        }

    std::vector<const char*> argv;
    for (auto& s : strings)
        argv.push_back (s.c_str());

    juce::StringArray args;

    if (argumentsFromCommandLine ((int) argv.size(), argv.data(), args).failed())
        return 0;

    RenderOptions options;
    const auto result = parseRenderOptions (args, options);

    // A failure always says why; a success never leaves a render without its files.
    if (result.failed() && result.message.isEmpty())
        __builtin_trap();

    if (! result.failed() && options.mode == RenderOptions::Mode::Render && options.rendersAudio() &&
        (options.isBatch() ? options.batchInputs.isEmpty() || options.batchOutputs.size() != options.batchInputs.size()
                           : options.outputPath.isEmpty()))
        __builtin_trap();

    return 0;
}
