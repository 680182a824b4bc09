#pragma once

#include "gui/widgets/MultiLabel.h"
#include "gui/widgets/ValueControl.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gui {
class PopupButton;
class Timer;
} // namespace gui

class AbstractPluginParameter;
class GenericPluginInterface;

/// The floating label that shows the name and value of the parameter under the pointer, and takes a typed value.
///
/// Line 0 is the name. Items count from 1, so that item k is on line k.
class ParameterValueDisplay final : public gui::MultiLabel {
public:
    /// Gives the items their meaning. `ValueDisplayPresenter` is the usual one.
    class Listener {
    public:
        virtual void setItemValue(ParameterValueDisplay& display, int item, float value) = 0;
        virtual bool isItemEditable(const ParameterValueDisplay& display, int item) const = 0;
        /// Nothing refuses the text.
        virtual std::optional<float> parseItemText(const ParameterValueDisplay& display, int item,
                                                   const std::string& text) const = 0;
        /// Time to write the value lines and place the display.
        virtual void itemsChanged(ParameterValueDisplay& display) = 0;

    protected:
        ~Listener() = default;
    };

    struct DisplayItem {
        AbstractPluginParameter* parameter = nullptr;
        float value = 0.0f;
        /// During a gesture the item shows the gesture's values, not the host's echoes.
        bool active = false;
    };

    static constexpr int maxLines = 5;

    explicit ParameterValueDisplay(GenericPluginInterface& editor);
    ~ParameterValueDisplay() override;

    int itemCount() const { return static_cast<int>(items.size()); }
    /// `item` runs from 1 to the count.
    const DisplayItem& itemAt(int item) const { return items[static_cast<std::size_t>(item - 1)]; }
    /// Null also when there is no such item.
    AbstractPluginParameter* parameterOf(int item) const;

    /// Whether it has a subject. It stays transparent all the same while that lies behind `currentPopup`.
    bool isActive() const { return showing; }
    bool isTyping() const { return editingLine().has_value(); }
    gui::PopupButton* currentPopup() const { return currentPopup_.get(); }

    /// Joins the items on show, or replaces those that are on their way out. Ignored while a value is typed.
    void addItem(Listener& itemListener, AbstractPluginParameter* parameter);
    /// Adds the parameter that a gesture on the control would move.
    void showFor(Listener& itemListener, gui::ValueControl& control);
    /// Fades out; while a value is typed, a second after that is over.
    void dismiss();

    void gestureStep(gui::ChangePhase phase, int index, float value);
    /// `index` may be `GenericPlugin::allParameters`.
    void parameterChanged(int index);

    void startEditing(int item);
    /// The button's panel stays as it is while a value is typed.
    void registerPopup(gui::PopupButton& popup);

    void mouseDown(gui::MouseButton button, gui::Point point, gui::Modifiers modifiers) override;
    void mouseEnter() override;
    void mouseExit() override;

private:
    void textEntered() override;
    void editingEnded() override;
    bool canEditLine(int index) const override;

    void refreshVisibility(bool evenForPopup = false);
    void fadeIn();
    void fadeOut();
    void cancelHiding();
    void timerFired();

    GenericPluginInterface& editor;
    std::unique_ptr<gui::Timer> hideTimer;
    std::vector<gui::SafePointer<gui::PopupButton>> popups;
    gui::SafePointer<gui::PopupButton> currentPopup_;
    Listener* listener = nullptr;
    std::vector<DisplayItem> items;
    bool showing = false;
    /// It was dismissed while a value was typed.
    bool keep = false;
    /// The last fade was a fade in.
    bool shown = false;
};
