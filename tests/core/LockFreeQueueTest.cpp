/*
 * Checks the queue's capacity from one thread, then its delivery under contention between several.
 * Both tests push numbered items, so a lost, repeated or reordered one shows in the numbers that
 * come out. The threaded test only counts while it runs and judges the totals once its threads
 * have joined.
 */
#include "core/queue/LockFreeQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <utility>

namespace {

TEST(LockFreeQueue, GrowsToItsLimitAndThenDrops) {
    struct Case {
        std::uint32_t initialNodes;
        std::uint32_t maxNodes;
    };
    for (const auto [initialNodes, maxNodes] : {Case{32, 32}, {100, 700}, {4096, 65536}}) {
        SCOPED_TRACE(maxNodes);
        LockFreeQueue queue(initialNodes, maxNodes);
        std::uint32_t pushed = 0;
        while (queue.tryPush(pushed))
            ++pushed;
        // Two nodes of the queue's size are not usable, and tryPush never adds any: with 100 and
        // 700 it stops at 98, then push goes on to 698. With 32 and 32 push gains nothing.
        EXPECT_EQ(pushed, initialNodes - 2);
        while (queue.push(pushed))
            ++pushed;
        EXPECT_EQ(pushed, maxNodes - 2);

        std::uint32_t popped = 0;
        for (std::uint32_t item = 0; queue.pop(item); ++popped)
            ASSERT_EQ(item, popped);
        EXPECT_EQ(popped, pushed);
    }
}

TEST(LockFreeQueue, LosesAndRepeatsNothingBetweenManyThreads) {
    constexpr int numProducers = 4;
    constexpr int numConsumers = 3;
    constexpr int itemsEach = 20000;
    struct Item {
        int producer;
        int serial;
    };

    LockFreeQueue queue(4, 512); // small, so that it grows to its limit under contention
    std::vector<std::atomic<int>> timesSeen(numProducers * itemsEach);
    std::atomic<int> remaining = numProducers * itemsEach;
    std::atomic<int> outOfOrder = 0;
    {
        std::vector<std::jthread> threads;
        threads.reserve(numProducers);
        for (int producer = 0; producer < numProducers; ++producer) {
            threads.emplace_back([&, producer] {
                for (int serial = 0; serial < itemsEach; ++serial) {
                    while (!queue.push(Item{producer, serial}))
                        std::this_thread::yield();
                }
            });
        }
        for (int consumer = 0; consumer < numConsumers; ++consumer) {
            threads.emplace_back([&] {
                std::vector<int> lastSerial(numProducers, -1);
                // An empty queue may only mean that the producers are behind, so consumers stop by
                // the count of items left.
                while (remaining > 0) {
                    if (Item item{}; queue.pop(item)) {
                        // Each consumer must see one producer's serials rise: 7 after 9 adds one
                        // here.
                        outOfOrder += item.serial <= std::exchange(lastSerial[item.producer], item.serial);
                        ++timesSeen[item.producer * itemsEach + item.serial];
                        --remaining;
                    } else {
                        std::this_thread::yield();
                    }
                }
            });
        }
    }
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(std::ranges::count(timesSeen, 1, [](const auto& times) { return times.load(); }), std::ssize(timesSeen));
}

} // namespace
