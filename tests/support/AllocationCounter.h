#pragma once

/// Counts the calling thread's allocations and releases from its construction on.
///
///     const AllocationCounter allocations;
///     processor.process(...);
///     EXPECT_EQ(allocations.count(), 0);
class AllocationCounter {
public:
    AllocationCounter();

    long count() const;

private:
    long start;
};
