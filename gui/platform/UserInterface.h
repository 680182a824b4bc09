#pragma once

#include "core/object/NotifyEvent.h"
#include "core/object/Property.h"
#include "core/platform/IntervalTimer.h"
#include "core/platform/Threads.h"
#include "gui/drawing/DeviceBacking.h"
#include "gui/input/Input.h"
#include "gui/platform/EventHub.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace gui {

class Bitmap;
class Component;
class OpenSaveDialog;
class PopupMenu;
class RootControl;
class SelectFolderDialog;
class Text;
class TextEditor;
class Timer;

enum class MessageKind {
    /// "Information", with OK.
    information,
    /// "Information", with OK and Cancel.
    cancellableInformation,
    /// "Confirmation", with OK and Cancel.
    confirmation
};

enum class MessageResult { ok, cancelled };

/// One editor window: its root control, backing scale, event hub and help delay, the owner of its components, and the
/// factory of everything that the platform provides. See `createUserInterface`.
///
///     auto& style = ui.create<Knob::Style>();          // the window owns it
///     auto& knob = ui.rootControl().add<Knob>(style);  // and this
///     auto timer = ui.createTimer();                   // the caller's, to be destroyed before the window
class UserInterface : private DeviceBacking::BackingScaleListener {
public:
    using Listener = EventHub::Listener;

    virtual ~UserInterface();
    UserInterface(const UserInterface&) = delete;
    UserInterface& operator=(const UserInterface&) = delete;

    /// Fired, with the `UserInterface*`, after the controls have heard of a new backing scale.
    NotifyEvent scaleChanged;
    /// Whether a render thread drives the frame-synced timers.
    Property<bool> frameClock{false};
    /// While false, `setHelpText` and `clearHelpText` do nothing.
    bool helpEnabled = true;

    RootControl& rootControl() const { return *root; }
    DeviceBacking& backing() { return backing_; }
    float scale() const { return backing_.scale(); }

    /// The user-interface thread is the one that made the window.
    bool isUIThread() const { return getCurrentThreadId() == uiThread; }
    bool isShuttingDown() const { return shuttingDown; }

    // Ownership. What the window owns dies with it, the newest first and the root last, without firing events.

    /// Makes a `T(*this, arguments...)` that the window owns.
    template <typename T, typename... Arguments>
    T& create(Arguments&&... arguments) {
        return adopt(std::make_unique<T>(*this, std::forward<Arguments>(arguments)...));
    }

    template <typename T>
    T& adopt(std::unique_ptr<T> component) {
        T& adopted = *component;
        takeOwnership(std::move(component));
        return adopted;
    }

    bool owns(const Component& component) const;

    /// Destroys a component now, if the window owns it.
    void destroy(Component& component);

    // Events.

    const std::shared_ptr<EventHub>& eventHub() const { return hub; }

    /// Has `handlePostedEvent` called at the queue's next drain, unless the component is destroyed first. Any thread
    /// but the audio thread: it locks and allocates.
    void postToUIThread(Component& component, int code, EventQueue queue = EventQueue::uiThread);

    /// Fires the frame-synced timers. Once a frame, under the root lock.
    void tickFrameTimers();

    // Help hints.

    /// Has the listeners show the text in 1.5 s. An empty text hides or cancels the hint.
    void setHelpText(const std::string& text);
    void clearHelpText();
    /// Forgets the text, shown or still waiting for its delay, and tells nobody: the hint has something else to show.
    void dropHelpText();

    // The background.

    /// Loads a built-in image and fits it to the root. A wider window repeats the image's right-hand part.
    void setBackgroundImage(const std::string& fileName);
    const Bitmap* background() const { return background_.get(); }

    // Pop-up menus.

    void noteMenuClosed() { menuStopwatch.emplace(); }
    bool menuClosedWithin(std::uint32_t milliseconds) const;

    // The platform.

    virtual std::unique_ptr<Bitmap> createBitmap() = 0;
    virtual std::unique_ptr<OpenSaveDialog> createOpenDialog() = 0;
    virtual std::unique_ptr<PopupMenu> createPopupMenu() = 0;
    virtual std::unique_ptr<OpenSaveDialog> createSaveDialog() = 0;
    virtual std::unique_ptr<SelectFolderDialog> createSelectFolderDialog() = 0;
    virtual std::unique_ptr<Text> createText() = 0;
    virtual std::unique_ptr<TextEditor> createTextEditor() = 0;
    virtual std::unique_ptr<Timer> createTimer() = 0;

    virtual int doubleClickHeight() const = 0;

    /// In milliseconds.
    virtual int doubleClickTime() const = 0;

    /// Modal. Also `cancelled` if the box could not be shown, or if the host closed the editor meanwhile; a caller that
    /// goes on after `cancelled` checks the root's token first.
    virtual MessageResult showMessageBox(const std::string& text, MessageKind kind) = 0;

    /// "Ctrl", "Shift" or "Alt"; empty for anything else.
    virtual std::string modifierName(Modifiers key) const;

protected:
    UserInterface();

    /// The subclass's constructor calls this once.
    void setRootControl(std::unique_ptr<RootControl> rootControl);

    /// Destroys all that the window owns. The subclass's destructor calls this first.
    void destroyComponents();

private:
    friend class Component;
    friend class Timer;

    void backingScaleChanged() override;
    void takeOwnership(std::unique_ptr<Component> component);
    void unregisterComponent(const Component& component);
    bool addFrameTimer(Timer& timer);
    void removeFrameTimer(Timer& timer);
    void showHelpText();

    const ThreadId uiThread = getCurrentThreadId();
    bool shuttingDown = false;
    DeviceBacking backing_;
    const std::shared_ptr<EventHub> hub = std::make_shared<EventHub>();
    std::unique_ptr<RootControl> root;
    /// Oldest first.
    std::vector<std::unique_ptr<Component>> components;
    std::unique_ptr<Bitmap> background_;
    /// A removed timer leaves a null until the next tick.
    std::vector<Timer*> frameTimers;
    std::string helpText;
    std::unique_ptr<Timer> helpTimer;
    std::optional<IntervalTimer> menuStopwatch;
};

} // namespace gui
