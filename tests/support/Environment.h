#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

#if defined(_WIN32)
/*  MinGW's C library has no setenv and unsetenv. The wide-character _wputenv_s also updates the
    process's environment block, where JUCE (and so the code under test) reads it, and keeps
    values beyond ASCII (a user called "Zoë") as they are: the tests pass UTF-8. */
inline int setenv (const char* name, const char* value, int overwrite)
{
    const auto wideName = juce::String::fromUTF8 (name);

    if (overwrite == 0 && juce::SystemStats::getEnvironmentVariable (wideName, {}).isNotEmpty())
        return 0;

    return _wputenv_s (wideName.toWideCharPointer(), juce::String::fromUTF8 (value).toWideCharPointer());
}

inline int unsetenv (const char* name)
{
    return _wputenv_s (juce::String::fromUTF8 (name).toWideCharPointer(), L"");
}
#endif
