#pragma once

#include "gui/windows/opengl/OpenGLContext.h"

#include <atomic>
#include <functional>

namespace gui {

class AcceleratedRenderer;
class FramePacer;
class RootControl;

/// The thread that draws one window's frames. All calls come from the user-interface thread, and those that wait for
/// the render thread must come without the root lock.
class RenderThread {
public:
    /// Called under the root lock with the context current. It draws if anything is dirty, or if the last frame that
    /// it drew was never shown, and returns whether it did.
    using RenderFrame = std::function<bool(bool lastFrameWasLost)>;

    enum class Command { run, stopKeepingTextures, close };

    RenderThread(RootControl& rootControl, const OpenGLContext& openGLContext, AcceleratedRenderer& frameRenderer,
                 RenderFrame render);

    /// False if the system had no events to spare.
    bool isUsable() const { return wake && frameDone; }
    bool isRunning() const { return thread != nullptr; }

    void start(HWND target);

    /// Waits for the thread to end. Required before destruction.
    void stop(Command how);

    /// Has the thread start its next frame without sleeping. Under the root lock.
    void requestFrame();

    /// Waits until the requested frame has been drawn, or has failed.
    void waitForFrame();

private:
    static unsigned __stdcall entry(void* self);
    void run();
    void runPass(FramePacer& pacer, HDC surface);
    bool drawFrame();

    RootControl& root;
    const OpenGLContext& context;
    AcceleratedRenderer& renderer;
    RenderFrame renderFrame;

    KernelHandle wake;
    KernelHandle frameDone;
    KernelHandle thread;
    std::atomic<Command> command = Command::run;

    // The render thread's, while it runs.
    HWND window = nullptr;
    bool isSwapDue = false;
};

} // namespace gui
