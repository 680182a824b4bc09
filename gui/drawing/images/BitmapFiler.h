#pragma once

#include <iosfwd>
#include <memory>
#include <span>
#include <stdexcept>

namespace gui {

class Bitmap;

/// An image that cannot be decoded.
class EBitmap : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Reads one image into the bitmap it was made for.
class BitmapFiler {
public:
    virtual ~BitmapFiler() = default;

    /// Throws `EBitmap`.
    virtual void read(std::istream& stream) = 0;
};

/// Recognises one file format.
class BitmapFilerFactory {
public:
    virtual ~BitmapFilerFactory() = default;

    /// Null for another format. May move the stream; the caller puts it back.
    virtual std::unique_ptr<BitmapFiler> createFiler(Bitmap& bitmap, std::istream& stream) const = 0;
};

/// Every known format, in the order in which they are tried.
std::span<const BitmapFilerFactory* const> bitmapFilerFactories();

} // namespace gui
