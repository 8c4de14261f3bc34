/*
 * Runs one filter out of an owned list over a signal, blending the outgoing and incoming filters
 * after a type change and fading to the input after a switch-off. setType() and setEnabled() only
 * set indices, flags and counters; processSample() and processBlock() carry the transition out.
 * Both share those counters, so a transition begun by one is continued by the other. Filters have
 * to be added before prepare(), which reaches just those already in the list.
 */
#include "SwitchableFilter.h"

#include <algorithm>
#include <cmath>

namespace mirvak
{

SwitchableFilter::SwitchableFilter() : crossfadeBuffer ((size_t) capacity, 0.0f), dryBuffer ((size_t) capacity, 0.0f)
{
}

void SwitchableFilter::addFilter (std::unique_ptr<MirvakFilter> filter)
{
    filters.push_back (std::move (filter));
}

MirvakFilter* SwitchableFilter::getFilter (int index) const noexcept
{
    return index >= 0 && index < (int) filters.size() ? filters[(size_t) index].get() : nullptr;
}

void SwitchableFilter::prepare (double sampleRate, int maximumBlockSize)
{
    for (auto& f : filters)
        f->prepare (sampleRate, maximumBlockSize);

    // The buffers only grow: with the initial capacity of 512, a maximum of 512 keeps them, while
    // 1024 reallocates both to 2048.
    if (maximumBlockSize > capacity)
        ensureCapacity (maximumBlockSize);
}

void SwitchableFilter::ensureCapacity (int count)
{
    capacity = 2 * count;
    crossfadeBuffer.assign ((size_t) capacity, 0.0f);
    dryBuffer.assign ((size_t) capacity, 0.0f);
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

    // processBlock() returns early while bypassed, so this must clear at once. On switching off it
    // is set only when the fade has ended.
    if (shouldBeEnabled)
        bypassed = false;

    enabled = shouldBeEnabled;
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

    // Clears what the filter remembers from its last use, so old state does not sound in the
    // crossfade.
    if (auto* f = getFilter (currentIndex))
        f->reset();
}

float SwitchableFilter::advanceFadeGain (float target) noexcept
{
    // Moves 1/256 of the remaining distance per call, so from 1 towards 0 it goes 0.99609, then
    // 0.99220. It would never quite arrive, hence the snap to the target within 0.00001.
    if (fadeGain != target)
        fadeGain = std::abs (fadeGain - target) <= 0.00001f ? target : fadeGain + (target - fadeGain) / (float) fadeSteps;

    return fadeGain;
}

float SwitchableFilter::processSample (float x)
{
    auto* current = getFilter (currentIndex);

    if (current == nullptr)
        return x;

    float y;

    if (switching)
    {
        auto* previous = getFilter (previousIndex);
        const float p = previous != nullptr ? previous->processSample (x) : x;
        const float q = current->processSample (x);
        // With switchCount 0 the output is purely the previous filter, at 128 it is half of each.
        y = p + (q - p) * (float) switchCount * switchIncrement;

        if (++switchCount >= crossfadeLength)
        {
            switchCount = 0;
            switching = false;
        }
    }
    else
    {
        y = current->processSample (x);
    }

    if (fading)
    {
        // Advanced but not applied: switching on takes effect at once.
        advanceFadeGain (enabled ? 1.0f : 0.0f);

        if (++fadeCount > fadeSteps - 1)
        {
            fadeCount = 0;
            fading = false;

            if (! enabled)
                bypassed = true;
        }
    }

    return y;
}

void SwitchableFilter::processBlock (float* samples, int count)
{
    auto* current = getFilter (currentIndex);

    if (bypassed || current == nullptr || count <= 0)
        return;

    if (count > capacity)
        ensureCapacity (count); // only for blocks longer than prepared

    // Filters work in place, so the unfiltered input has to be saved before they run.
    if (fading)
        std::copy (samples, samples + count, dryBuffer.begin());

    if (switching)
    {
        auto* previous = getFilter (previousIndex);
        std::copy (samples, samples + count, crossfadeBuffer.begin());

        if (previous != nullptr)
            previous->processBlock (crossfadeBuffer.data(), count);

        current->processBlock (samples, count);

        // Samples past the end of the crossfade already hold the new filter's output: in a block
        // of 300, the first 256 are blended and the last 44 stay.
        for (int i = 0; i < count && switching; ++i)
        {
            const float p = crossfadeBuffer[(size_t) i];
            samples[i] = p + (samples[i] - p) * (float) switchCount * switchIncrement;

            if (++switchCount >= crossfadeLength)
            {
                switchCount = 0;
                switching = false;
            }
        }
    }
    else
    {
        current->processBlock (samples, count);
    }

    if (! fading)
        return;

    const float target = enabled ? 1.0f : 0.0f;
    float g = fadeGain;
    const float* dry = dryBuffer.data();

    if (g == target)
    {
        for (int i = 0; i < count; ++i)
            samples[i] = g * samples[i] + (1.0f - g) * dry[i];
    }
    else
    {
        const float increment = (target - g) / (float) fadeSteps;
        // A block of 1000 ramps over its first 256 samples and holds the target gain for the other
        // 744.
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
            g = target;

            for (int i = rampLength; i < count; ++i)
                samples[i] = g * samples[i] + (1.0f - g) * dry[i];
        }
    }

    fadeGain = g;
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
