// From a resource's name to pixels at the backing scale.

#include "core/resources/Resources.h"
#include "gui/drawing/Bitmap.h"
#include "gui/drawing/images/PNGFiler.h"
#include "gui/drawing/images/Rescaling.h"

#include <array>
#include <istream>

namespace gui {

std::span<const BitmapFilerFactory* const> bitmapFilerFactories() {
    // Both objects are static because the returned span points into the array, and the array at
    // `png`.
    static const PNGFilerFactory png;
    static const std::array<const BitmapFilerFactory*, 1> factories{&png};
    return factories;
}

void Bitmap::loadResource(const std::string& fileName) {
    // A copy, since reloading passes the bitmap's own name, which a resize clears.
    std::string plainName = fileName;
    const std::string doubleName = highResolutionName(plainName);
    // The plain image is preferred only at scale 1. At other scales the double one wins if it
    // exists, and at 1 it replaces a missing plain one.
    const bool plainFits = backing.scale() == 1.0f && resourceExists(plainName);
    const bool useDouble = !plainFits && resourceExists(doubleName);
    const auto stream = ::loadResource(useDouble ? doubleName : plainName);

    const Lock hold(*this);
    readData(*stream);
    rescaleToBacking(useDouble ? 2.0f : 1.0f);
    // Comes last, because `readData` clears the name.
    name_ = std::move(plainName);
}

void Bitmap::readData(std::istream& stream) {
    const auto start = stream.tellg();
    for (const BitmapFilerFactory* factory : bitmapFilerFactories()) {
        const auto filer = factory->createFiler(*this, stream);
        // Probing may leave the fail bit set, and `seekg` does not move a failed stream, so the
        // state is cleared first.
        stream.clear();
        stream.seekg(start);
        if (filer) {
            const Lock hold(*this);
            name_.clear();
            requestUpdate();
            filer->read(stream);
            return;
        }
    }
    throw EBitmap("Unknown file format");
}

void Bitmap::rescaleToBacking(float imageScale) {
    constexpr float fourToThree = 0.75f;
    // A double image gives 1.5 / 2 = 0.75 at scale 1.5 and 0.5 at scale 1. A plain one at 1.5
    // gives 1.5 and is enlarged by nearest neighbour.
    const float ratio = backing.scale() / imageScale;
    if (ratio == 1.0f || isEmpty())
        return;

    const ConstPixelView source = pixels();
    const Point sourceSize{static_cast<float>(source.width), static_cast<float>(source.height)};
    const PixelPoint size = snapToPixels(sourceSize, ratio);
    // Keeps the old pixels alive, since `source` still points into them.
    const PixelBuffer sourceBuffer = replacePixels(size.x, size.y, sourceSize * (1.0f / imageScale));
    if (ratio == fourToThree)
        resampleFourToThree(writablePixels(), source);
    else if (source.width == 2 * size.x && source.height == 2 * size.y)
        halve(writablePixels(), source);
    else
        resampleNearest(writablePixels(), source);
    requestUpdate();
}

} // namespace gui
