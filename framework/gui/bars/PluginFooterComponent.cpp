#include "PluginFooterComponent.h"

namespace mirvak
{

PluginFooterComponent::PluginFooterComponent (PluginEditor& editorToUse, PluginProcessor& processorToUse)
    : editor (editorToUse), processor (processorToUse)
{
    setName ("footer");
    juce::ignoreUnused (editor, processor);
}

PluginFooterComponent::~PluginFooterComponent() = default;

void PluginFooterComponent::closePopups() {}

} // namespace mirvak
