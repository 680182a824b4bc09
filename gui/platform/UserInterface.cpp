/*
 * Owns a window's components and ties them to its event hub, frame clock, help delay, background
 * and scale changes. Component events go through the hub, while frame-synced timers are fired
 * directly from a list of plain pointers. Code that calls handlers first takes a `SafePointer` to
 * the root, whose loss means that the window is gone. Teardown marks the window as shutting down
 * and closes the hub before it destroys anything.
 */
#include "gui/platform/UserInterface.h"

#include "gui/controls/RootControl.h"
#include "gui/drawing/Bitmap.h"
#include "gui/platform/Timer.h"

#include <algorithm>

namespace gui {

namespace {

constexpr int helpDelayMs = 1500;

} // namespace

UserInterface::UserInterface() {
    backing_.addListener(*this);
}

UserInterface::~UserInterface() {
    // Finds nothing left to destroy if the subclass's destructor has already done this.
    destroyComponents();
}

void UserInterface::setRootControl(std::unique_ptr<RootControl> rootControl) {
    root = std::move(rootControl);
}

void UserInterface::destroyComponents() {
    shuttingDown = true;
    hub->close();
    backing_.clearListeners();
    // Reads the back anew each time, because one destructor may remove further components.
    while (!components.empty())
        destroy(*components.back());
    // The help timer is not in `components`, so it needs its own reset; its destructor still uses
    // this window.
    helpTimer.reset();
    root.reset();
    background_.reset();
}

void UserInterface::takeOwnership(std::unique_ptr<Component> component) {
    components.push_back(std::move(component));
}

bool UserInterface::owns(const Component& component) const {
    return std::ranges::any_of(components, [&](const auto& owned) { return owned.get() == &component; });
}

void UserInterface::destroy(Component& component) {
    const auto found = std::ranges::find_if(components, [&](const auto& owned) { return owned.get() == &component; });
    if (found == components.end())
        return;
    // Out of the list first: its destructor may destroy others.
    const std::unique_ptr<Component> doomed = std::move(*found);
    components.erase(found);
}

void UserInterface::unregisterComponent(const Component& component) {
    hub->cancel(component);
}

void UserInterface::postToUIThread(Component& component, int code, EventQueue queue) {
    hub->post(component, code, queue);
}

bool UserInterface::addFrameTimer(Timer& timer) {
    if (frameClock)
        frameTimers.push_back(&timer);
    return frameClock;
}

void UserInterface::removeFrameTimer(Timer& timer) {
    // Nulls the entry instead of erasing it, so the indices of a tick in progress stay valid.
    std::ranges::replace(frameTimers, &timer, nullptr);
}

void UserInterface::tickFrameTimers() {
    const SafePointer window(root.get());
    // Timers added by a handler lie beyond this count and wait for the next frame. The loop tests
    // `window` before it touches the list, which would be gone with the window.
    const std::size_t dueCount = frameTimers.size();
    for (std::size_t i = 0; window && i < std::min(dueCount, frameTimers.size()); ++i) {
        if (Timer* timer = frameTimers[i])
            timer->fire();
    }
    if (window)
        std::erase(frameTimers, nullptr);
}

void UserInterface::setHelpText(const std::string& text) {
    if (text.empty()) {
        clearHelpText();
        return;
    }
    // The shutdown test keeps a dying component from creating the help timer again.
    if (!helpEnabled || shuttingDown)
        return;
    if (!helpTimer) {
        helpTimer = createTimer();
        helpTimer->interval = helpDelayMs;
        helpTimer->fired.setPrimaryHandler(this, &UserInterface::showHelpText);
    }
    helpText = text;
    // A new text starts the delay over, so only the latest one is shown.
    helpTimer->restart();
}

void UserInterface::clearHelpText() {
    if (!helpTimer || !helpEnabled)
        return;
    helpTimer->stop();
    // Tells the listeners only if there was a text, and forgets it in the same step.
    if (!std::exchange(helpText, {}).empty())
        hub->showHelpHint({});
}

void UserInterface::dropHelpText() {
    if (helpTimer)
        helpTimer->stop();
    helpText.clear();
}

void UserInterface::showHelpText() {
    // The timer would repeat; stopping it here makes it fire once per text.
    helpTimer->stop();
    // Passes a copy, since a listener may lead to `dropHelpText`, which clears the member during
    // the call.
    hub->showHelpHint(std::string(helpText));
}

void UserInterface::backingScaleChanged() {
    const SafePointer window(root.get());
    if (!window)
        return;
    window->backingScaleChanged();
    window->invalidate();
    scaleChanged.fire(this);
    // A `scaleChanged` handler may have destroyed the window.
    if (window)
        window->resized();
}

void UserInterface::setBackgroundImage(const std::string& fileName) {
    if (!background_)
        background_ = createBitmap();
    background_->loadResource(fileName);
    root->invalidate();
    // An image that already has the root's size, or an empty one, needs no fitting.
    if (propertyValuesEqual(background_->bounds(), root->localBounds()) || background_->isEmpty())
        return;

    const std::unique_ptr<Bitmap> image = createBitmap();
    // Keeps the original pixels, as the background itself is resized and drawn over.
    image->assign(*background_);
    background_->setSize(root->width(), root->height());
    // Clears what the image would leave uncovered or let show through.
    if (image->hasTransparency || image->height() < root->height())
        background_->clear();

    Canvas& canvas = background_->canvas();
    canvas.drawBitmapAt(*image, {});
    // With a root 1000 wide and an image 400 wide, the strip at 400 is 400 wide and starts at 0 in
    // the image; the one at 800 is 200 wide and starts at 200, so the image's right edge meets the
    // window's.
    for (float left = image->width(); left < root->width(); left += image->width()) {
        const float stripWidth = std::min(root->width() - left, image->width());
        canvas.drawBitmap(*image, Rect::fromSize({left, 0.0f}, stripWidth, image->height()),
                          {image->width() - stripWidth, 0.0f});
    }
}

bool UserInterface::menuClosedWithin(std::uint32_t milliseconds) const {
    // False if no menu has closed yet.
    return menuStopwatch && menuStopwatch->getElapsed() < milliseconds;
}

// Expects a single key; a combination of modifiers gets the empty name.
std::string UserInterface::modifierName(Modifiers key) const {
    switch (key) {
    case modifier::control:
        return "Ctrl";
    case modifier::shift:
        return "Shift";
    case modifier::alt:
        return "Alt";
    default:
        return {};
    }
}

} // namespace gui
