#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace mirvak
{

namespace detail
{
    /** A walk over a listener list, made on the caller's stack; walks on one thread link up
        innermost first. */
    struct ListenerWalk
    {
        const void* list = nullptr;
        int epoch = 0;
        const ListenerWalk* outer = nullptr;
    };

    /** The innermost walk running on the calling thread, or null. One pointer per thread, in
        storage that exists before the thread first runs our code (see ListenerArray.cpp), so an
        audio thread never allocates for it. */
    const ListenerWalk*& innermostListenerWalk() noexcept;
}

/** A list of non-owned listeners that the audio thread may walk while the message thread adds or
    removes entries.

    Writers (add, remove) copy the array and publish the copy; readers never lock and never
    allocate. Notification runs from the last-added listener to the first; a listener may remove
    itself or others during its callback, and a removed listener is never called afterwards nor
    is any listener called twice. remove() returns only once walks on other threads that may
    still call the removed listener have finished, so it can be destroyed right away. Replaced
    arrays are freed by a later writer once no reader is inside a walk.
*/
template <typename ListenerType>
class ListenerArray
{
public:
    ListenerArray() = default;
    ListenerArray (const ListenerArray&) = delete;
    ListenerArray& operator= (const ListenerArray&) = delete;

    ~ListenerArray() { delete current.load(); }

    /** Adds the listener unless it is present. Returns true when it was added. */
    bool add (ListenerType* listener)
    {
        std::lock_guard<std::mutex> lock (writeLock);
        auto* old = current.load();

        if (old != nullptr && std::find (old->begin(), old->end(), listener) != old->end())
            return false;

        auto copy = old != nullptr ? std::make_unique<Items> (*old) : std::make_unique<Items>();
        copy->push_back (listener);
        publish (copy.release(), old);
        return true;
    }

    /** Removes the first occurrence of the listener, if any.

        On return no other thread is inside a call to it through this list, so the caller may
        destroy it. Walks on the calling thread itself (a listener removing itself or another from
        its own callback) are not waited for.
    */
    void remove (ListenerType* listener)
    {
        int oldEpoch = 0;

        {
            std::lock_guard<std::mutex> lock (writeLock);
            auto* old = current.load();

            if (old == nullptr)
                return;

            auto it = std::find (old->begin(), old->end(), listener);

            if (it == old->end())
                return;

            auto copy = std::make_unique<Items> (*old);
            copy->erase (copy->begin() + (it - old->begin()));
            publish (copy.release(), old);

            // Walks that might still hold the listener counted themselves under the old epoch;
            // later walks see the new array and count under the new one.
            oldEpoch = epoch.load();
            epoch.store (oldEpoch ^ 1);
        }

        const int ownWalks = walksOnThisThread (oldEpoch);

        while (walkers[oldEpoch].load() > ownWalks)
            std::this_thread::yield();
    }

    bool contains (ListenerType* listener) const
    {
        WalkScope scope (*this);
        auto* items = current.load();
        return items != nullptr && std::find (items->begin(), items->end(), listener) != items->end();
    }

    int size() const
    {
        WalkScope scope (*this);
        auto* items = current.load();
        return items != nullptr ? (int) items->size() : 0;
    }

    bool isEmpty() const { return size() == 0; }

    /** Calls fn (listener) on every listener, last-added first.

        The walk follows the array as it was when the call began; a listener removed meanwhile
        (by itself or by another listener) is skipped, one added meanwhile waits for the next call.
    */
    template <typename Callback>
    void call (Callback&& fn) const
    {
        WalkScope walk (*this);
        const auto* snapshot = current.load();

        for (int i = sizeOf (snapshot) - 1; i >= 0; --i)
        {
            auto* listener = (*snapshot)[(size_t) i];
            const auto* live = current.load();

            if (live != snapshot && (live == nullptr || std::find (live->begin(), live->end(), listener) == live->end()))
                continue;

            fn (listener);
        }
    }

private:
    using Items = std::vector<ListenerType*>;

    /** Counts a reader under the current epoch and links it to this thread's walks, so that a
        remove() made from inside a walk does not wait for itself. The counts of both epochs also
        tell writers when no reader can still hold a replaced array. */
    struct WalkScope : detail::ListenerWalk
    {
        explicit WalkScope (const ListenerArray& a) noexcept : owner (a)
        {
            // Register under an epoch that is still current after registering, so a remove()
            // that flipped it meanwhile cannot miss this walk.
            for (;;)
            {
                epoch = owner.epoch.load();
                owner.walkers[epoch].fetch_add (1);

                if (owner.epoch.load() == epoch)
                    break;

                owner.walkers[epoch].fetch_sub (1);
            }

            list = &owner;
            auto& innermost = detail::innermostListenerWalk();
            outer = innermost;
            innermost = this;
        }

        ~WalkScope()
        {
            detail::innermostListenerWalk() = outer;
            owner.walkers[epoch].fetch_sub (1);
        }

        const ListenerArray& owner;
    };

    int walksOnThisThread (int epochToCount) const noexcept
    {
        int count = 0;

        for (auto* walk = detail::innermostListenerWalk(); walk != nullptr; walk = walk->outer)
            if (walk->list == this && walk->epoch == epochToCount)
                ++count;

        return count;
    }

    static int sizeOf (const Items* items) noexcept { return items != nullptr ? (int) items->size() : 0; }

    void publish (Items* fresh, Items* old)
    {
        current.store (fresh);

        if (old != nullptr)
            retired.emplace_back (old);

        // A reader that registers after the store above sees the fresh array, so once both counts
        // are zero no reader can hold a retired one.
        if (walkers[0].load() == 0 && walkers[1].load() == 0)
            retired.clear();
    }

    std::atomic<Items*> current { nullptr };
    std::atomic<int> epoch { 0 };
    mutable std::atomic<int> walkers[2] { { 0 }, { 0 } };
    std::vector<std::unique_ptr<Items>> retired;
    std::mutex writeLock;
};

} // namespace mirvak
