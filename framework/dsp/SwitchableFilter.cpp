/*
 * Runs one filter of the list in place, over whole blocks or single frames, and hides the jumps
 * when the type or the on/off state changes. setType() and setEnabled() just set flags and restart
 * counters; process() and processFrame() then advance the same counters, so a change begun by one
 * can be finished by the other. process() works in buffers that prepare() or reserve() must have
 * sized before, and nothing is allocated while processing.
 */
#include "SwitchableFilter.h"

#include <algorithm>
#include <cmath>

namespace mirvak
{

void SwitchableFilter::addFilter (std::unique_ptr<MirvakFilter> filter)
{
    filters.push_back (std::move (filter));
}

MirvakFilter* SwitchableFilter::getFilter (int index) const noexcept
{
    // An index outside the list gives null, which both processing methods take as "leave the
    // samples as they are".
    return index >= 0 && index < (int) filters.size() ? filters[(size_t) index].get() : nullptr;
}

void SwitchableFilter::prepare (double sampleRate, int maximumBlockSize, int numChannels)
{
    for (auto& f : filters)
        f->prepare (sampleRate, maximumBlockSize, numChannels);

    // Capacity grows but does not shrink here: after 512 samples, preparing for 128 keeps 512, so
    // an earlier reserve() still holds.
    allocate (std::max (maximumBlockSize, capacity), std::max (numChannels, channelCapacity));
}

void SwitchableFilter::reserve (int maximumBlockSize)
{
    for (auto& f : filters)
        f->reserve (maximumBlockSize);

    if (maximumBlockSize > capacity)
        allocate (maximumBlockSize, channelCapacity);
}

void SwitchableFilter::allocate (int numSamples, int numChannels)
{
    capacity = std::max (numSamples, 0);
    channelCapacity = std::max (numChannels, 0);

    for (auto* buffers : { &crossfadeBuffers, &dryBuffers })
    {
        buffers->resize ((size_t) channelCapacity);

        for (auto& b : *buffers)
            b.assign ((size_t) capacity, 0.0f);
    }

    crossfadePointers.resize ((size_t) channelCapacity);

    // Resizing can move the sample storage, so the pointers handed to the old filter are taken
    // again after each allocation.
    for (size_t ch = 0; ch < crossfadePointers.size(); ++ch)
        crossfadePointers[ch] = crossfadeBuffers[ch].data();
}

void SwitchableFilter::reset()
{
    for (auto& f : filters)
        f->reset();
}

void SwitchableFilter::setEnabled (bool shouldBeEnabled) noexcept
{
    if (shouldBeEnabled == enabled)
        return;

    // Cleared at once, or process() would return early and the filter would stay silent about
    // being on.
    if (shouldBeEnabled)
        bypassed = false;

    enabled = shouldBeEnabled;
    // The count restarts but fadeGain stays, so turning back in the middle of a fade goes on from
    // the gain reached.
    fadeCount = 0;
    fading = true;
}

void SwitchableFilter::setType (int newIndex) noexcept
{
    if (newIndex == currentIndex)
        return;

    previousIndex = currentIndex;
    currentIndex = newIndex;
    switchCount = 0;
    switching = true;

    // The new filter may hold state from when it was last in use; cleared, it starts from rest
    // under the crossfade.
    if (auto* f = getFilter (currentIndex))
        f->reset();
}

float SwitchableFilter::advanceFadeGain (float target) noexcept
{
    // Each step covers 1/256 of what is left, so from 1 towards 0 the first gives 0.99609375 and
    // the next ones are smaller. Within 0.00001 the gain snaps to the target, which lets the
    // comparison above it succeed later.
    if (fadeGain != target)
        fadeGain = std::abs (fadeGain - target) <= 0.00001f ? target : fadeGain + (target - fadeGain) / (float) fadeSteps;

    return fadeGain;
}

void SwitchableFilter::advanceFade() noexcept
{
    // Advanced but not applied: switching on takes effect at once.
    advanceFadeGain (enabled ? 1.0f : 0.0f);

    // The 256th frame raises the count to 256 and ends the fade.
    if (++fadeCount > fadeSteps - 1)
    {
        fadeCount = 0;
        fading = false;

        if (! enabled)
            bypassed = true;
    }
}

void SwitchableFilter::processFrame (float* frame, int numChannels) noexcept
{
    auto* current = getFilter (currentIndex);

    if (current == nullptr)
        return;

    if (switching)
    {
        auto* previous = getFilter (previousIndex);

        for (int ch = 0; ch < numChannels; ++ch)
        {
            const float x = frame[ch];
            // When the previous index names no filter, the input itself is what the new filter is
            // blended in from.
            const float p = previous != nullptr ? previous->processSample (ch, x) : x;
            const float q = current->processSample (ch, x);
            // At count 0 this is the old filter alone, at 128 half of each, at 255 all but 1/256
            // the new one. The count moves after the channel loop, so the channels share one
            // weight.
            frame[ch] = p + (q - p) * (float) switchCount * switchIncrement;
        }

        if (++switchCount >= crossfadeLength)
        {
            switchCount = 0;
            switching = false;
        }
    }
    else
    {
        for (int ch = 0; ch < numChannels; ++ch)
            frame[ch] = current->processSample (ch, frame[ch]);
    }

    if (fading)
        advanceFade();
}

void SwitchableFilter::process (float* const* channels, int numChannels, int numSamples) noexcept
{
    auto* current = getFilter (currentIndex);
    const int count = std::min (numSamples, capacity); // the caller reserves for longer blocks
    numChannels = std::min (numChannels, channelCapacity);

    if (bypassed || current == nullptr || count <= 0 || numChannels <= 0)
        return;

    // The filters overwrite the channels, so the dry signal has to be copied before they run.
    if (fading)
        for (int ch = 0; ch < numChannels; ++ch)
            std::copy (channels[ch], channels[ch] + count, dryBuffers[(size_t) ch].begin());

    if (switching)
    {
        auto* previous = getFilter (previousIndex);

        for (int ch = 0; ch < numChannels; ++ch)
            std::copy (channels[ch], channels[ch] + count, crossfadeBuffers[(size_t) ch].begin());

        // The old filter works on the copy, which leaves the channels untouched as input for the
        // new one.
        if (previous != nullptr)
            previous->process (crossfadePointers.data(), numChannels, count);

        current->process (channels, numChannels, count);

        // Every channel from the same point of the crossfade.
        int endCount = switchCount;
        bool endSwitching = switching;

        for (int ch = 0; ch < numChannels; ++ch)
        {
            float* samples = channels[ch];
            const float* old = crossfadeBuffers[(size_t) ch].data();
            int steps = switchCount;
            bool running = true;

            // Stops where the crossfade ends; the samples after it are already the new filter's
            // output. With 200 steps done and a block of 100, the first 56 are blended and the
            // other 44 stay.
            for (int i = 0; i < count && running; ++i)
            {
                const float p = old[i];
                samples[i] = p + (samples[i] - p) * (float) steps * switchIncrement;

                if (++steps >= crossfadeLength)
                {
                    steps = 0;
                    running = false;
                }
            }

            endCount = steps;
            endSwitching = running;
        }

        switchCount = endCount;
        switching = endSwitching;
    }
    else
    {
        current->process (channels, numChannels, count);
    }

    if (! fading)
        return;

    const float target = enabled ? 1.0f : 0.0f;
    const float start = fadeGain;
    float end = start;

    for (int ch = 0; ch < numChannels; ++ch)
    {
        float* samples = channels[ch];
        const float* dry = dryBuffers[(size_t) ch].data();
        float g = start;

        if (g == target)
        {
            for (int i = 0; i < count; ++i)
                samples[i] = g * samples[i] + (1.0f - g) * dry[i];
        }
        else
        {
            const float increment = (target - g) / (float) fadeSteps;
            const int rampLength = std::min (count, fadeSteps);

            for (int i = 0; i < rampLength; ++i)
            {
                samples[i] = g * samples[i] + (1.0f - g) * dry[i];
                g += increment;
            }

            if (count < fadeSteps)
            {
                if (std::abs (g - target) <= 0.00001f)
                    g = target;
            }
            else
            {
                // Set rather than summed, so rounding in the 256 additions leaves no remainder. A
                // block of 512 ramps over its first 256 samples and holds the target for the rest.
                g = target;

                for (int i = rampLength; i < count; ++i)
                    samples[i] = g * samples[i] + (1.0f - g) * dry[i];
            }
        }

        end = g;
    }

    // Stored after the loop because every channel must start from the same gain; they all end on
    // the same value too.
    fadeGain = end;
    fadeCount += count;

    if (fadeCount >= fadeSteps)
    {
        fadeCount = 0;
        fading = false;

        if (! enabled)
            bypassed = true;
    }
}

} // namespace mirvak
