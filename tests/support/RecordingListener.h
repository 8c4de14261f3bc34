#pragma once

#include "framework/params/Param.h"

#include <vector>

/** Remembers every value change it hears, for checking sources, order and counts. */
struct RecordingListener : public mirvak::Param::Listener
{
    struct Call
    {
        mirvak::Param* param;
        double value, normalised;
        int source;
    };

    void paramValueChanged (mirvak::Param* p, double v, double n, int source) override
    {
        calls.push_back ({ p, v, n, source });
    }

    void paramFrozenChanged (mirvak::Param* p, bool f) override { frozenCalls.push_back ({ p, f }); }

    /** Calls made after the first one, which every registration delivers. */
    int changesAfterRegistration() const { return (int) calls.size() - 1; }

    std::vector<Call> calls;
    std::vector<std::pair<mirvak::Param*, bool>> frozenCalls;
};
