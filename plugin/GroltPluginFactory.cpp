#include "GroltProcessor.h"

// The wrappers' factory: every plugin instance is constructed, then initialised, before the host
// sees it.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = new GroltProcessor();
    processor->initialise();
    return processor;
}
