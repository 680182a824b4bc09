#pragma once

#include "gui/drawing/images/BitmapFiler.h"

namespace gui {

/// Decodes the kinds of PNG that the built-in images use: 8-bit RGB and RGBA, not interlaced. It refuses all others.
///
/// Damaged data is safe. After a failure the bitmap holds the rows read so far.
class PNGFiler : public BitmapFiler {
public:
    explicit PNGFiler(Bitmap& target) : bitmap(target) {}

    /// Multiplies the gamma exponent of every image that the process decodes from now on. It starts at 1.
    static void setGammaFactor(float factor);

    void read(std::istream& stream) override;

private:
    Bitmap& bitmap;
};

class PNGFilerFactory : public BitmapFilerFactory {
public:
    std::unique_ptr<BitmapFiler> createFiler(Bitmap& bitmap, std::istream& stream) const override;
};

} // namespace gui
