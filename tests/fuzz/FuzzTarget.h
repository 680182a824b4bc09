#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

/// One reader of outside bytes, with whatever it reads into. That lasts from input to input, as it does in a host.
class FuzzTarget {
public:
    struct Entry {
        const char* name;
        std::unique_ptr<FuzzTarget> (*create)();
    };

    /// Every target. What once broke one is kept in corpus/<name>/.
    static std::span<const Entry> all();

    virtual ~FuzzTarget() = default;

    /// Sound inputs, made by the product's own writers.
    virtual std::vector<std::string> makeSeeds() = 0;

    /// Reads any bytes and uses the result. False when the reader is seen to refuse them.
    virtual bool read(const std::string& bytes) = 0;
};
