#pragma once

#include "core/resources/Resources.h"
#include "gui/Color.h"

#include <functional>
#include <string>

namespace standIn {

/// A built-in image that exists for as long as this does.
class ScopedImage {
public:
    ScopedImage(const std::string& fileName, int width, int height,
                const std::function<gui::Color(int x, int y)>& colorAt);
    ScopedImage(const std::string& fileName, int width, int height, gui::Color color);

private:
    ScopedResource resource;
};

} // namespace standIn
