#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <utility>

/// A zero-filled array for vector code: aligned to 32 bytes and allocated in whole 32-byte units, so a
/// kernel may run on to the end of its last group of four.
template <typename T>
class AlignedBuffer {
public:
    static constexpr std::size_t alignment = 32;

    AlignedBuffer() = default;
    explicit AlignedBuffer(int size) { resize(size); }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    AlignedBuffer(AlignedBuffer&& other) noexcept
        : elements(std::move(other.elements)), count(std::exchange(other.count, 0)) {}
    AlignedBuffer& operator=(AlignedBuffer&& other) noexcept {
        elements = std::move(other.elements);
        count = std::exchange(other.count, 0);
        return *this;
    }
    ~AlignedBuffer() = default;

    /// Keeps the common part and zero-fills the rest. Allocates unless the size stays; a size below 1 frees.
    void resize(int size) {
        size = std::max(size, 0);
        if (size == count)
            return;
        Storage resized = size > 0 ? allocate(size) : nullptr;
        std::copy_n(data(), std::min(size, count), resized.get());
        elements = std::move(resized);
        count = size;
    }

    void fill(T value) { std::fill_n(data(), count, value); }
    void clear() { fill(T{}); }

    int size() const { return count; }
    bool empty() const { return count == 0; }

    /// Null while the buffer is empty.
    T* data() { return elements.get(); }
    const T* data() const { return elements.get(); }

    std::span<T> span() { return {data(), static_cast<std::size_t>(count)}; }
    std::span<const T> span() const { return {data(), static_cast<std::size_t>(count)}; }

    T& operator[](int index) { return data()[index]; }
    const T& operator[](int index) const { return data()[index]; }

private:
    struct Release {
        void operator()(T* memory) const { ::operator delete (memory, std::align_val_t{alignment}); }
    };
    using Storage = std::unique_ptr<T, Release>;

    static Storage allocate(int size) {
        const std::size_t bytes = (static_cast<std::size_t>(size) * sizeof(T) + alignment - 1) & ~(alignment - 1);
        Storage storage{static_cast<T*>(::operator new (bytes, std::align_val_t{alignment}))};
        std::uninitialized_fill_n(storage.get(), bytes / sizeof(T), T{});
        return storage;
    }

    Storage elements;
    int count = 0;
};

using AlignedFloatBuffer = AlignedBuffer<float>;
using AlignedDoubleBuffer = AlignedBuffer<double>;
