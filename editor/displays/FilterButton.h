#pragma once

#include "editor/displays/SimpleFilterController.h"
#include "editor/frame/parameters/ParameterValueDisplay.h"
#include "gui/widgets/Button.h"

/// One of the two handles of a `SimpleFilterController`.
///
/// Its gesture begins once the pointer has moved, not at the press. As the value display's listener it keeps a typed
/// value from crossing the other handle.
class SimpleFilterController::FilterButton final : public gui::Button, public ParameterValueDisplay::Listener {
public:
    explicit FilterButton(SimpleFilterController& owner);

    int alphaAt(gui::Point point) const override { return imageAlphaAt(point); }
    void mouseDown(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) override;
    void mouseMove(gui::Point point, gui::Modifiers modifiers) override;
    void mouseUp(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) override;
    void changeValue(gui::ChangePhase phase, int steps) override;
    void setModifiers(gui::Modifiers modifiers) override;

    void setItemValue(ParameterValueDisplay& display, int item, float typedValue) override;
    bool isItemEditable(const ParameterValueDisplay& display, int item) const override;
    std::optional<float> parseItemText(const ParameterValueDisplay& display, int item,
                                       const std::string& text) const override;
    void itemsChanged(ParameterValueDisplay& display) override;

private:
    friend class SimpleFilterController;

    enum class DragState { idle, pressed, dragging };

    void constrainValue(AbstractProperty& property) override;

    void setImages(const std::string& normalName, const std::string& activeName);
    void setParameter(AbstractPluginParameter& newParameter);

    bool isLeft() const { return this == &controller.leftHandle(); }
    FilterButton& other() const { return isLeft() ? controller.rightHandle() : controller.leftHandle(); }
    bool wouldCross(int target) const { return isLeft() ? target > other().value : target < other().value; }

    /// Begins a gesture that leaves the other handle alone.
    void beginAlone();
    void jumpToDefault() { jumpTo(defaultValue); }
    void endChange() { changeValueLinked(gui::ChangePhase::end); }
    void resetToDefault();
    void dragBy(float distance, gui::Modifiers modifiers);
    void pushTo(int target);

    SimpleFilterController& controller;
    AbstractPluginParameter* parameter = nullptr;
    DragState dragState = DragState::idle;
    /// Where the pointer last was, in the controller's coordinates.
    gui::Point dragPoint;
};
