#include "PluginHeaderComponent.h"
#include "../lookandfeel/MirvakColourIds.h"

namespace mirvak
{

PluginHeaderComponent::PluginHeaderComponent (PluginEditor& editorToUse, PluginProcessor& processorToUse)
    : editor (editorToUse), processor (processorToUse)
{
    setName ("header");
    juce::ignoreUnused (editor, processor);
}

PluginHeaderComponent::~PluginHeaderComponent() = default;

void PluginHeaderComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (ColourIds::barBackground));
}

void PluginHeaderComponent::closePopups() {}

} // namespace mirvak
