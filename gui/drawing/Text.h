#pragma once

#include "core/object/NotifyEvent.h"
#include "core/object/Property.h"
#include "core/object/UpdatedObject.h"
#include "gui/Color.h"

#include <string>

namespace gui {

class Bitmap;

/// A styled piece of UTF-8 text that can be measured, and drawn with `Canvas::drawText`. Made by
/// `UserInterface::createText`; the platform measures and renders it on demand.
class Text : public UpdatedObject, public PropertyOwner {
public:
    /// What happens to a line longer than `maxWidth`.
    enum class LineStyle { singleLine, ellipsis, wordWrap };

    Property<bool> bold{false, this};
    Property<Color> color{Color{0, 0, 0, fullOpacity}, this};
    /// Empty for the default face.
    Property<std::string> fontName{{}, this};
    Property<bool> italic{false, this};
    Property<LineStyle> lineStyle{LineStyle::singleLine, this};
    /// In logical units; 0 or less for no limit.
    Property<float> maxWidth{0.0f, this};
    /// In points.
    Property<float> size{8.0f, this};
    Property<std::string> text{{}, this};
    Property<bool> underline{false, this};

    /// Fired after any property changed.
    NotifyEvent changed;

    /// Copies every property, with one update at most.
    void assign(const Text& other);

    virtual const Bitmap& bitmap() const = 0;

    /// In logical units.
    virtual float width() const = 0;
    virtual float height() const = 0;

    /// Added to the position at which the bitmap is drawn.
    virtual float yOffset() const { return 0.0f; }

protected:
    void update() override;

private:
    void propertyChanged(AbstractProperty& property) override;
};

} // namespace gui
