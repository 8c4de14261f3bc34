#include "UpdateChecker.h"

namespace mirvak
{

UpdateChecker::UpdateChecker (PluginProcessor& processorToUse)
    : processor (processorToUse)
{
    juce::ignoreUnused (processor);
}

UpdateChecker::~UpdateChecker()
{
    stop();
}

void UpdateChecker::startCheck()
{
    ++checksStarted;
}

void UpdateChecker::stop()
{
}

} // namespace mirvak
