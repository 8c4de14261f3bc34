#pragma once

#if ! defined(_WIN32)
#include <dlfcn.h>
#endif

/** Makes X errors non-fatal in a program that hosts plugin editors, as hosts do. JUCE installs its
    own lenient handler only in stand-alone applications; without one, Xlib's default handler ends
    the process at the first error, and JUCE's windows raise harmless ones on an X server without
    a window manager (a virtual one, for tests). Xlib is looked up at run time, as JUCE does, so
    nothing links against it; without it this does nothing. */
inline void installHostXErrorHandler()
{
#if ! defined(_WIN32)
    using ErrorHandler = int (*) (void*, void*);
    using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

    void* xlib = dlopen ("libX11.so.6", RTLD_LAZY | RTLD_GLOBAL);

    if (xlib == nullptr)
        return;

    if (auto setHandler = reinterpret_cast<SetErrorHandler> (dlsym (xlib, "XSetErrorHandler")))
        setHandler ([] (void*, void*) { return 0; });
#endif
}
