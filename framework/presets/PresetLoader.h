#pragma once

#include <string>

class BinaryDataReader;
class GenericParameterOwner;

/// Receives the values of a preset block from `readPresetData`.
///
/// A block is a four-character magic, a 32-bit version, a 32-bit count, and that many floats in parameter order.
class PresetLoader {
public:
    static constexpr int anyVersion = -1;

    /// `target`'s change bracket is open while the values are set.
    PresetLoader(GenericParameterOwner& target, std::string magic) : target(target), magic(std::move(magic)) {}
    virtual ~PresetLoader() = default;

    GenericParameterOwner& getTarget() const { return target; }

    // In the order of their calls. Nothing from `prepare` on is called for a block that is refused.

    virtual std::string getMagic(int /*version*/) const { return magic; }
    virtual bool acceptVersion(int /*version*/) { return true; }
    virtual int expectedCount() const = 0;
    virtual void prepare(int /*version*/) {}
    virtual void setValue(int position, float value) = 0;
    /// For each expected value that the block does not store.
    virtual void setDefault(int position) = 0;
    virtual void finish(int /*version*/) {}

private:
    GenericParameterOwner& target;
    std::string magic;
};

/// Reads one block whole, then hands it to the loader. Missing values get their defaults, surplus ones are dropped.
///
/// False, and nothing changes, for another magic, a refused version, a negative count or a block that ends early.
/// With `anyVersion` the loader judges the version; an empty `expectedMagic` means the loader's own.
[[nodiscard]] bool readPresetData(PresetLoader& loader, BinaryDataReader& reader,
                                  int expectedVersion = PresetLoader::anyVersion,
                                  const std::string& expectedMagic = {});
