#pragma once

#include <iosfwd>
#include <memory>
#include <stdexcept>
#include <string>

// A resource is named like a file. The extension and the letter case do not count, so "Background.png" finds
// BACKGROUND. The table of `ScopedResource`s is searched before the module's own resources.

class EResource : public std::runtime_error {
public:
    EResource() : std::runtime_error("Resource not found") {}
};

bool resourceExists(const std::string& name);

/// A seekable stream over a copy of the resource's bytes. Throws `EResource` when there is none.
std::unique_ptr<std::istream> loadResource(const std::string& name);

/// The name of an image's double-resolution form: "Knob.png" gives "Knob_2x.png".
std::string highResolutionName(const std::string& name);

/// An entry of the resource table. While it lives, it hides older entries and module resources of its name.
class ScopedResource {
public:
    ScopedResource(const std::string& name, std::string bytes);
    ScopedResource(const ScopedResource&) = delete;
    ScopedResource& operator=(const ScopedResource&) = delete;
    ~ScopedResource();

    const std::string title; ///< The name without its extension.
    const std::string bytes;
};
