#pragma once

#include "TempFolder.h"

/** Whether this system lets the tests make symbolic links: Windows does so only for users given
    the right, and Wine not at all. Tests of link handling skip themselves where it cannot. */
inline bool canMakeSymbolicLinks()
{
    static const bool can = []
    {
        TempFolder tmp;
        tmp.file ("target").replaceWithText ("x");
        return juce::File::createSymbolicLink (tmp.file ("link"), tmp.file ("target").getFullPathName(), false);
    }();
    return can;
}
