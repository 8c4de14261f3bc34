#include "PluginFooterComponent.h"
#include "../lookandfeel/MirvakColourIds.h"

namespace mirvak
{

PluginFooterComponent::PluginFooterComponent (PluginEditor& editorToUse, PluginProcessor& processorToUse)
    : editor (editorToUse), processor (processorToUse)
{
    setName ("footer");
    juce::ignoreUnused (editor, processor);
}

PluginFooterComponent::~PluginFooterComponent() = default;

void PluginFooterComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (ColourIds::barBackground));
}

void PluginFooterComponent::closePopups() {}

} // namespace mirvak
