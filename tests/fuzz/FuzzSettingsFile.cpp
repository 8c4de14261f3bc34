// The per-user settings file, as any program or person may leave it.
#include "FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = fuzzProcessor();
    static const auto folder = fuzzFolder ("settings");
    const auto file = folder.getChildFile ("Grolt.settings");
    file.replaceWithData (data, size);

    mirvak::GlobalSettings settings (file, mirvak::GlobalSettings::makeOptions ("Pelmor", "Grolt"));
    settings.getBool ("checkVersionOnStartup", true);
    settings.getLanguage();
    p.getParamSet().setFrozenStates (settings.readFrozenDefaults (p.getParamSet()));
    settings.getRecentFiles ("PARAMS");
    settings.getDefaultPreset ("MIDIMAPPING");
    settings.setRecentFiles ("PARAMS", "/a.pmpreset");
    settings.writeFrozenDefaults (p.getParamSet());
    p.getFrozenManager().clearFrozen();

    // Damaged inputs are kept aside under names of their own; a run of millions must not fill the disk.
    for (const auto& f : folder.findChildFiles (juce::File::findFiles, false, "*.damaged"))
        f.deleteFile();

    return 0;
}
