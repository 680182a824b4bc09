#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>

class CriticalSection;

/// A first-in first-out queue of items of up to eight bytes, for any number of producers and consumers.
///
/// This is the queue of Michael and Scott on a pool of nodes with 16-bit indices. Every link carries a tag that
/// changes with each update, so a link that was changed and changed back is not taken for unchanged. Two nodes are
/// overhead. Only a `push` that finds the pool empty locks and allocates; the audio thread calls `tryPush`.
class LockFreeQueue {
public:
    static constexpr std::uint32_t nodeLimit = 65536;
    static constexpr std::uint32_t defaultNodes = 4096;
    static constexpr std::uint32_t parameterQueueNodes = 8192;

    /// A `maxNodes` of 0 means `nodeLimit`.
    explicit LockFreeQueue(std::uint32_t initialNodes = defaultNodes, std::uint32_t maxNodes = nodeLimit);

    /// Doubles the pool when it is empty. False, and the item is dropped, when the pool is at its limit.
    template <typename Item>
    bool push(const Item& item) {
        const Index node = pool.popFree();
        return append(node != none ? node : pool.grow(), toBits(item));
    }

    /// Never grows the pool, so it never locks or allocates. False, and the item is dropped, when the pool is empty.
    template <typename Item>
    bool tryPush(const Item& item) {
        return append(pool.popFree(), toBits(item));
    }

    /// Whether the queue seems to hold nothing, which most pops find, and learn without a call. A pop that
    /// begins now finds nothing when this says so; an item may arrive at any moment after.
    [[nodiscard]] bool holdsNothing() {
        // An `Index` is the low half of a link.
        const std::uint32_t dummy = head.load(std::memory_order_acquire);
        const bool nothingNext =
            static_cast<Index>(pool[static_cast<Index>(dummy)].link.load(std::memory_order_acquire)) == none;
        // If the head has moved meanwhile, the dummy may have been recycled, and its link proves nothing.
        return nothingNext && head.load(std::memory_order_relaxed) == dummy;
    }

    /// Takes the oldest item; false when there is none.
    template <typename Item>
    [[nodiscard]] bool pop(Item& item) {
        static_assert(fits<Item>);
        std::uint64_t bits = 0;
        if (holdsNothing() || !takeOldest(bits))
            return false;
        std::memcpy(static_cast<void*>(&item), &bits, sizeof item);
        return true;
    }

private:
    using Index = std::uint16_t;
    using Link = std::atomic<std::uint32_t>; ///< A tag in the high half, an index in the low half.
    static constexpr Index none = 0;

    template <typename Item>
    static constexpr bool fits = sizeof(Item) <= sizeof(std::uint64_t) && std::is_trivially_copyable_v<Item>;

    struct Node {
        Link link{0};
        std::atomic<std::uint64_t> item{0};
    };

    /// Nodes never move, so a thread that holds an index may read its node at any time.
    class NodePool {
    public:
        NodePool(std::uint32_t initialNodes, std::uint32_t maxNodes);
        ~NodePool();

        Node& operator[](Index index) { return pages[index / pageSize][index % pageSize]; }
        Index popFree();
        void pushFree(Index index);
        /// Returns a node for the caller, or none at the limit.
        Index grow();

    private:
        static constexpr std::uint32_t pageSize = 256;

        Index addNodes(std::uint32_t newCount);

        Link freeHead{0};
        const std::uint32_t maxNodes;
        std::atomic<std::uint32_t> numNodes{0};
        /// A page is stored under the lock, before any index into it is published.
        std::array<std::unique_ptr<Node[]>, nodeLimit / pageSize> pages;
        std::unique_ptr<CriticalSection> lock;
    };

    template <typename Item>
    static std::uint64_t toBits(const Item& item) {
        static_assert(fits<Item>);
        std::uint64_t bits = 0;
        std::memcpy(&bits, &item, sizeof item);
        return bits;
    }

    bool append(Index node, std::uint64_t item);
    bool takeOldest(std::uint64_t& item);

    NodePool pool;
    Link head; ///< The dummy node before the oldest item.
    Link tail; ///< The last node, or the one before it while a push is half done.
};

/// The queue of 32-bit block numbers between the audio thread and a display.
class BlockIndexQueue {
public:
    bool push(std::int32_t blockIndex) { return queue.push(blockIndex); }
    bool tryPush(std::int32_t blockIndex) { return queue.tryPush(blockIndex); }
    [[nodiscard]] bool pop(std::int32_t& blockIndex) { return queue.pop(blockIndex); }

private:
    static constexpr std::uint32_t initialNodes = 1024;

    LockFreeQueue queue{initialNodes};
};
