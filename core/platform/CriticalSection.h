#pragma once

#include <memory>

/// The system's one lock type. It is recursive: each `lock` needs its `unlock`.
class CriticalSection {
public:
    virtual ~CriticalSection() = default;
    virtual void lock() = 0;
    virtual void unlock() = 0;
};

std::unique_ptr<CriticalSection> createCriticalSection();

/// Holds a lock for a scope.
class ScopedLock {
public:
    explicit ScopedLock(CriticalSection& section) : ScopedLock(&section) {}

    /// Holds nothing when there is no lock.
    explicit ScopedLock(CriticalSection* section) : section(section) {
        if (section)
            section->lock();
    }

    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

    ~ScopedLock() {
        if (section)
            section->unlock();
    }

private:
    CriticalSection* section;
};

/// The base of an object that owns its lock.
class LockedObject {
public:
    virtual ~LockedObject() = default;

    CriticalSection& getLock() const { return *section; }

private:
    std::unique_ptr<CriticalSection> section = createCriticalSection();
};
