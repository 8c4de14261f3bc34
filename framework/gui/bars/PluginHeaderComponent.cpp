#include "PluginHeaderComponent.h"

namespace mirvak
{

PluginHeaderComponent::PluginHeaderComponent (PluginEditor& editorToUse, PluginProcessor& processorToUse)
    : editor (editorToUse), processor (processorToUse)
{
    setName ("header");
    juce::ignoreUnused (editor, processor);
}

PluginHeaderComponent::~PluginHeaderComponent() = default;

void PluginHeaderComponent::closePopups() {}

} // namespace mirvak
