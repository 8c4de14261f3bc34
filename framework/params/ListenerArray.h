#pragma once

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace mirvak
{

/** A list of non-owned listeners that the audio thread may walk while the message thread adds or
    removes entries.

    Writers (add, remove) copy the array and publish the copy; readers never lock and never
    allocate. Notification runs from the last-added listener to the first; a listener may remove
    itself or others during its callback, and a removed listener is never called afterwards nor
    is any listener called twice. Replaced arrays are freed by a later writer once no reader is
    inside a walk.
*/
template <typename ListenerType>
class ListenerArray
{
public:
    ListenerArray() = default;
    ListenerArray (const ListenerArray&) = delete;
    ListenerArray& operator= (const ListenerArray&) = delete;

    ~ListenerArray()
    {
        delete current.load();
    }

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

    /** Removes the first occurrence of the listener, if any. */
    void remove (ListenerType* listener)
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
    }

    bool contains (ListenerType* listener) const
    {
        ReadScope scope (*this);
        auto* items = current.load();
        return items != nullptr && std::find (items->begin(), items->end(), listener) != items->end();
    }

    int size() const
    {
        ReadScope scope (*this);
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
        ReadScope scope (*this);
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

    struct ReadScope
    {
        explicit ReadScope (const ListenerArray& a) noexcept : owner (a) { owner.readers.fetch_add (1); }
        ~ReadScope() { owner.readers.fetch_sub (1); }
        const ListenerArray& owner;
    };

    static int sizeOf (const Items* items) noexcept { return items != nullptr ? (int) items->size() : 0; }

    void publish (Items* fresh, Items* old)
    {
        current.store (fresh);

        if (old != nullptr)
            retired.emplace_back (old);

        // A reader that starts after the store above sees the fresh array, so once the count is
        // zero no reader can hold a retired one.
        if (readers.load() == 0)
            retired.clear();
    }

    std::atomic<Items*> current { nullptr };
    mutable std::atomic<int> readers { 0 };
    std::vector<std::unique_ptr<Items>> retired;
    std::mutex writeLock;
};

} // namespace mirvak
