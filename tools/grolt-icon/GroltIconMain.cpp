// grolt-icon: writes the Standalone application's icon, as a PNG of a given size or as SVG.
//
//   grolt-icon [--size N] [--force] OUTPUT.png
//   grolt-icon [--force] OUTPUT.svg
//
// The file is written beside OUTPUT and renamed; an existing OUTPUT is kept unless --force is
// given. Exit status 0 on success, 1 when the file cannot be written, 2 for usage errors.

#include "GroltAppIcon.h"

#include "framework/base/XmlInput.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <cstring>

namespace
{
    int usage (const juce::String& problem)
    {
        std::fprintf (stderr, "grolt-icon: %s\nusage: grolt-icon [--size N] [--force] OUTPUT.png | OUTPUT.svg\n",
                      problem.toRawUTF8());
        return 2;
    }
}

int main (int argc, char* argv[])
{
    // Drawing text makes JUCE's process-wide singletons (typefaces, the default look and feel);
    // the initialiser deletes them again before the program's static objects go.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;

    int size = 256;
    bool force = false;
    juce::String output;

    for (int i = 1; i < argc; ++i)
    {
        if (! mirvak::XmlInput::isValidUtf8 (argv[i], std::strlen (argv[i])))
            return usage ("argument " + juce::String (i) + " is not valid UTF-8 text");

        const auto arg = juce::String::fromUTF8 (argv[i]);

        if (arg == "--size" && i + 1 < argc)
        {
            const auto text = juce::String::fromUTF8 (argv[++i]);
            size = text.getIntValue();

            if (! text.containsOnly ("0123456789") || size < 1 || size > 4096)
                return usage ("--size takes a number of pixels from 1 to 4096");
        }
        else if (arg == "--force")
            force = true;
        else if (! arg.startsWith ("-") && output.isEmpty())
            output = arg;
        else
            return usage ("unknown argument '" + arg + "'");
    }

    const bool svg = output.endsWithIgnoreCase (".svg");

    if (output.isEmpty() || (! svg && ! output.endsWithIgnoreCase (".png")))
        return usage ("name an OUTPUT ending in .png or .svg");

    const auto target = juce::File::getCurrentWorkingDirectory().getChildFile (output);

    if (target.exists() && ! force)
    {
        std::fprintf (stderr, "grolt-icon: '%s' exists (--force replaces it)\n", output.toRawUTF8());
        return 1;
    }

    juce::TemporaryFile temp (target, juce::TemporaryFile::useHiddenFile);
    bool written = false;

    if (svg)
    {
        written = temp.getFile().replaceWithText (GroltAppIcon::toSvg (size), false, false, "\n");
    }
    else if (auto stream = temp.getFile().createOutputStream())
    {
        juce::PNGImageFormat png;
        written = png.writeImageToStream (GroltAppIcon::render (size), *stream);
    }

    if (! written || ! temp.overwriteTargetFileWithTemporary())
    {
        std::fprintf (stderr, "grolt-icon: cannot write '%s'\n", output.toRawUTF8());
        return 1;
    }

    return 0;
}
