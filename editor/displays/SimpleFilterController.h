#pragma once

#include "gui/controls/Control.h"
#include "gui/drawing/Bitmap.h"

#include <memory>
#include <string>

class AbstractPluginParameter;
class GenericPluginInterface;

/// A pass band as a track with a handle at each end. The handles never cross: one pushes the other along.
///
/// A drag on the band between them moves both, and an Alt-click there resets both.
class SimpleFilterController final : public gui::Control {
public:
    class FilterButton;

    /// Names of built-in images.
    struct Images {
        /// The lit track, which shows between the handles. May be empty.
        std::string track;
        std::string leftNormal;
        std::string leftActive;
        std::string rightNormal;
        std::string rightActive;
    };

    explicit SimpleFilterController(GenericPluginInterface& owner);
    ~SimpleFilterController() override;

    /// Scales a drag with the fine modifier.
    Property<float> fineFactor{0.1f};

    /// The controller takes the handles' height.
    void setImages(const Images& images);
    /// The two must share a range.
    void bindParameters(AbstractPluginParameter& left, AbstractPluginParameter& right);

    FilterButton& leftHandle() const { return *leftHandle_; }
    FilterButton& rightHandle() const { return *rightHandle_; }

    /// How far a handle can travel.
    float trackLength() const;
    /// Between a share of the range and the x of a handle's left edge. Both clamp.
    float fractionToPosition(float fraction) const;
    float positionToFraction(float x) const;

    void paint(gui::Canvas& canvas) override;
    void resized() override;
    void mouseDown(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) override;
    void mouseMove(gui::Point point, gui::Modifiers modifiers) override;
    void mouseUp(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) override;
    void mouseExit() override;

private:
    void layoutHandles();
    bool isOnBand(gui::Point point) const;
    void highlightHandles(bool highlighted);
    void resetHandles();

    GenericPluginInterface& editor;
    std::unique_ptr<gui::Bitmap> trackImage;
    std::unique_ptr<FilterButton> leftHandle_;
    std::unique_ptr<FilterButton> rightHandle_;
    /// A press on the band is being passed on to the left handle, which takes the right one along.
    bool draggingBand = false;
};
