#include "ListenerArray.h"

namespace mirvak::detail
{

// In a plugin that a host loads with dlopen, thread-local storage of the ordinary kind is made
// for each thread on its first touch, with malloc: on a host's audio thread that would be inside
// the first block. Storage of the initial-exec kind is set aside when the library is loaded
// instead; the plugin keeps its thread-local data to a few bytes so it fits the room glibc keeps
// for that.
namespace
{
    thread_local const ListenerWalk* innermostWalk __attribute__ ((tls_model ("initial-exec"))) = nullptr;
}

const ListenerWalk*& innermostListenerWalk() noexcept
{
    return innermostWalk;
}

} // namespace mirvak::detail
