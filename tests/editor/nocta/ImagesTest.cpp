#include "core/resources/Resources.h"
#include "tests/gui/drawing/TestBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Some are loaded only when the user asks for them, so opening the editor would not show a bad one.
TEST(BuiltInImages, EveryOneDecodes) {
    gui::DeviceBacking backing;
    int count = 0;
    for (const auto& file : std::filesystem::directory_iterator(NOCTA_RESOURCE_DIR)) {
        if (file.path().extension() != ".png")
            continue;
        const std::string name = file.path().filename().string();
        gui::TestBitmap image(backing);
        EXPECT_NO_THROW(image.readData(*loadResource(name))) << name;
        EXPECT_FALSE(image.isEmpty()) << name;
        ++count;
    }
    EXPECT_GT(count, 0);
}

} // namespace
