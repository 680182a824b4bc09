#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

/// What an `AlignedBuffer` holds where nothing has been written yet.
enum class Initially {
    zeros,
    /// Whatever the memory held. For storage that is always written before it is read: the pages that are never
    /// written then take no physical memory, and allocating costs no time for zeroing them.
    unset,
};

/// An array for vector code, zero-filled unless made `Initially::unset`: aligned to 32 bytes and allocated in whole
/// 32-byte units, so a kernel may run on to the end of its last group of four.
template <typename T>
class AlignedBuffer {
public:
    static constexpr std::size_t alignment = 32;

    AlignedBuffer() = default;
    explicit AlignedBuffer(int size, Initially initially = Initially::zeros) : initially(initially) { resize(size); }
    AlignedBuffer(const AlignedBuffer&) = delete;
    AlignedBuffer& operator=(const AlignedBuffer&) = delete;
    AlignedBuffer(AlignedBuffer&& other) noexcept
        : elements(std::move(other.elements)), count(std::exchange(other.count, 0)), initially(other.initially) {}
    AlignedBuffer& operator=(AlignedBuffer&& other) noexcept {
        elements = std::move(other.elements);
        count = std::exchange(other.count, 0);
        initially = other.initially;
        return *this;
    }
    ~AlignedBuffer() = default;

    /// Keeps the common part and zero-fills the rest, unless the buffer was made `Initially::unset`. Allocates
    /// unless the size stays; a size below 1 frees.
    void resize(int size) {
        size = std::max(size, 0);
        if (size == count)
            return;
        Storage resized = size > 0 ? allocate(size, initially) : nullptr;
        const int common = std::min(size, count);
        if (initially == Initially::unset && common > 0) // as bytes, since some of them may never have been written
            std::memcpy(resized.get(), data(), static_cast<std::size_t>(common) * sizeof(T));
        else if (initially == Initially::zeros)
            std::copy_n(data(), common, resized.get());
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

    static Storage allocate(int size, Initially initially) {
        const std::size_t bytes = (static_cast<std::size_t>(size) * sizeof(T) + alignment - 1) & ~(alignment - 1);
        Storage storage{static_cast<T*>(::operator new (bytes, std::align_val_t{alignment}))};
        if (initially == Initially::zeros)
            std::uninitialized_fill_n(storage.get(), bytes / sizeof(T), T{});
        return storage;
    }

    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "elements are copied as bytes and never destroyed");

    Storage elements;
    int count = 0;
    Initially initially = Initially::zeros;
};

using AlignedFloatBuffer = AlignedBuffer<float>;
using AlignedDoubleBuffer = AlignedBuffer<double>;
