#pragma once

#include "BitCrusher.h"
#include "DriveStage.h"
#include "GroltParameters.h"
#include "RateReducer.h"

/** The nonlinear stages in signal order, drive, crush and downsample, each pulled down by its
    depth of the LFO (lfo: one value per sample, or null when nothing is modulated). The chain at
    the host rate and the oversampled chain at their inner rate both run them through this, so the
    two cannot drift apart. */
inline void runGroltStages (DriveStage& drive, BitCrusher& crush, RateReducer& downsample, float* const* data,
                            int numChannels, int numSamples, const GroltParameters::Cache& cache,
                            const float* lfo) noexcept
{
    auto modulatedBy = [lfo] (const std::atomic<float>& depth)
    { return mirvak::Modulation { depth.load (std::memory_order_relaxed), lfo }; };

    drive.process (data, numChannels, numSamples, cache.drive.load (std::memory_order_relaxed),
                   modulatedBy (cache.driveModDepth));
    crush.process (data, numChannels, numSamples, cache.crush.load (std::memory_order_relaxed),
                   modulatedBy (cache.crushModDepth));
    downsample.process (data, numChannels, numSamples, cache.downsamp.load (std::memory_order_relaxed),
                        modulatedBy (cache.downsampModDepth));
}
