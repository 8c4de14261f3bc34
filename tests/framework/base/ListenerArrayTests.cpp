/*
 * Tests ListenerArray first on one thread, for order, duplicates and removal during a walk, then
 * with a second thread that walks the list while the test's own thread changes it. The threaded
 * tests report through atomics, and stop and join the walking thread before their final check.
 */
#include "framework/base/ListenerArray.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using mirvak::ListenerArray;

namespace
{
    struct Counter
    {
        std::atomic<int> calls { 0 };
    };
}

TEST (ListenerArray, AddsOnceRemovesFirstOccurrenceAndWalksLastAddedFirst)
{
    ListenerArray<Counter> list;
    Counter a, b, c;
    EXPECT_TRUE (list.add (&a));
    EXPECT_FALSE (list.add (&a));
    list.add (&b);
    list.add (&c);
    EXPECT_EQ (list.size(), 3);

    std::vector<Counter*> order;
    list.call ([&] (Counter* x) { order.push_back (x); });
    EXPECT_EQ (order, (std::vector<Counter*> { &c, &b, &a }));

    list.remove (&b);
    // Removing a listener that is already gone must change nothing: the size falls from 3 to 2,
    // not to 1.
    list.remove (&b);
    EXPECT_EQ (list.size(), 2);
    EXPECT_FALSE (list.contains (&b));
}

TEST (ListenerArray, RemovalDuringAWalkSkipsTheRemovedAndCallsNobodyTwice)
{
    ListenerArray<Counter> list;
    Counter a, b, c;
    list.add (&a);
    list.add (&b);
    list.add (&c);

    std::vector<Counter*> order;
    list.call (
        [&] (Counter* x)
        {
            order.push_back (x);
            if (x == &c)
            {
                // c leaves from inside its own callback, so remove() must not wait for the
                // callback that calls it. a goes before the walk reaches it, which leaves b as the
                // only call still to come.
                list.remove (&c);
                list.remove (&a);
            }
        });

    EXPECT_EQ (order, (std::vector<Counter*> { &c, &b }));
    EXPECT_EQ (list.size(), 1);
}

// The audio thread walks while the message thread adds and removes: nothing may crash or call
// a listener that was never added. Run under the sanitizers, this catches use-after-free.
TEST (ListenerArray, ConcurrentWalksAndChanges)
{
    ListenerArray<Counter> list;
    std::vector<Counter> pool (16);
    list.add (&pool[0]);
    std::atomic<bool> stop { false };
    std::atomic<long> walks { 0 };

    std::thread audio (
        [&]
        {
            while (! stop.load())
            {
                list.call (
                    [&] (Counter* x)
                    {
                        const auto index = x - pool.data();
                        ASSERT_TRUE (index >= 0 && index < (long) pool.size());
                        x->calls.fetch_add (1);
                    });
                walks.fetch_add (1);
            }
        });

    for (int round = 0; round < 20000; ++round)
    {
        // The index runs from 1 to 15, so pool[0] stays in the list throughout and the final check
        // can count on its calls.
        auto* x = &pool[(size_t) (1 + round % 15)];
        if (round % 3 == 2)
            list.remove (x);
        else
            list.add (x);
    }

    // The loop above may finish before the other thread has walked at all, so wait until it has
    // done real work.
    while (walks.load() < 1000)
        std::this_thread::yield();

    stop = true;
    audio.join();
    EXPECT_GT (pool[0].calls.load(), 0);
}

// remove() on one thread must not return while another thread is still inside the removed
// listener's callback: the caller destroys the listener right after.
TEST (ListenerArray, RemoveWaitsForCallbacksInProgressOnOtherThreads)
{
    struct Slow
    {
        std::atomic<bool> inside { false }, alive { true };
    };

    ListenerArray<Slow> list;
    Slow slow;
    list.add (&slow);
    std::atomic<bool> stop { false }, sawDead { false };

    std::thread audio (
        [&]
        {
            while (! stop.load())
                list.call (
                    [&] (Slow* s)
                    {
                        s->inside = true;
                        // Holds the callback open long enough for remove() to arrive in the middle
                        // of it.
                        std::this_thread::sleep_for (std::chrono::microseconds (200));
                        if (! s->alive.load())
                            sawDead = true;
                        s->inside = false;
                    });
        });

    while (! slow.inside.load())
        std::this_thread::yield();

    list.remove (&slow);
    // Only a flag falls, so a callback that outlived remove() would set sawDead instead of reading
    // freed memory. The 5 ms pause gives its 200 microsecond sleep time to end.
    slow.alive = false; // "destroyed"
    std::this_thread::sleep_for (std::chrono::milliseconds (5));
    stop = true;
    audio.join();
    EXPECT_FALSE (sawDead.load());
}
