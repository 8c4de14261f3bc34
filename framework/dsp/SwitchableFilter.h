#pragma once

#include "MirvakFilter.h"

#include <memory>
#include <vector>

namespace mirvak
{

/** Several filters of which one is in use, with a 256-sample crossfade when the type changes and
    a fade to the unfiltered signal when the filter is switched off, on all channels at once.

    While the filter is on, processFrame() runs the filter (crossfading between types) and only
    advances the on/off fade; while it is off, process() fades from the filtered to the
    unfiltered signal and then leaves the samples alone. The index of a filter is its type. The
    fades count frames: every channel of a frame gets the same share.
*/
class SwitchableFilter : public DspUnit
{
public:
    /** Takes ownership; the filter's index is the number of filters added before it. */
    void addFilter (std::unique_ptr<MirvakFilter> filter);
    MirvakFilter* getFilter (int index) const noexcept;

    void prepare (double sampleRate, int maximumBlockSize, int numChannels) override;
    void reset() override;
    void reserve (int maximumBlockSize) override;

    /** Up to the prepared channel count, in place. */
    void process (float* const* channels, int numChannels, int numSamples) noexcept;

    /** One sample of each channel: frame[ch] in, the filtered sample out. */
    void processFrame (float* frame, int numChannels) noexcept;

    /** Switches the filter on or off (starting a fade); ignored when already in that state. */
    void setEnabled (bool shouldBeEnabled) noexcept;
    bool isEnabled() const noexcept { return enabled; }

    /** Selects the filter type (starting a crossfade and resetting the new filter). */
    void setType (int newIndex) noexcept;
    int getType() const noexcept { return currentIndex; }

    /** True while neither a crossfade nor an on/off fade runs: processFrame() is then exactly
        the current filter's own processSample() on each channel, which a caller that knows the
        type may call directly. */
    bool isSteady() const noexcept { return ! switching && ! fading; }

    bool isBypassed() const noexcept { return bypassed; }
    bool isSwitching() const noexcept { return switching; }
    float getFadeGain() const noexcept { return fadeGain; }

    /** The longest block the work buffers hold. */
    int getCapacity() const noexcept { return capacity; }

    static constexpr int crossfadeLength = 256;

private:
    void allocate (int numSamples, int numChannels);
    float advanceFadeGain (float target) noexcept;
    void advanceFade() noexcept;

    int capacity = 0, channelCapacity = 0;
    std::vector<std::vector<float>> crossfadeBuffers, dryBuffers;
    std::vector<float*> crossfadePointers;
    std::vector<std::unique_ptr<MirvakFilter>> filters;
    int fadeSteps = 256;
    float fadeGain = 1.0f;
    bool enabled = true;
    bool fading = true;
    int fadeCount = 0;
    int currentIndex = 0, previousIndex = 0;
    bool switching = false;
    int switchCount = 0;
    bool bypassed = false;
    float switchIncrement = 1.0f / 256.0f;
};

} // namespace mirvak
