#pragma once

namespace wave {

class Environment;

/// Room for one block at an environment's largest size, borrowed from that environment's pool and handed back
/// when this goes. Aligned to 32 bytes and not zeroed: a node writes its block before anybody reads it, and the pages
/// of a block that is never written take no physical memory.
///
/// Empty until `take`, which may allocate. Must be destroyed before the environment.
class BlockStorage {
public:
    BlockStorage() = default;
    BlockStorage(const BlockStorage&) = delete;
    BlockStorage& operator=(const BlockStorage&) = delete;
    ~BlockStorage();

    /// Does nothing if this already holds a block.
    void take(Environment& environment);

    /// Null while empty.
    float* data() const { return samples; }
    float& operator[](int index) const { return samples[index]; }

private:
    Environment* owner = nullptr;
    float* samples = nullptr;
};

} // namespace wave
