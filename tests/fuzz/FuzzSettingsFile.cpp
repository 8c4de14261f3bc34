// The per-user settings file, as any program or person may leave it.
#include "FuzzCommon.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& p = fuzzProcessor();
    static const auto file = juce::File::createTempFile (".settings");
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
    return 0;
}
