/*
 * Runs the drawing loop on its own thread and lets the user-interface thread stop it or wait for a
 * frame. Two events connect them: wake cuts the pacer's sleeps short, and frameDone reports that a
 * frame was drawn or failed. Painting happens under the root lock, while waiting and swapping
 * happen outside it.
 */
#include "gui/windows/opengl/RenderThread.h"

#include "gui/controls/RootLock.h"
#include "gui/windows/opengl/AcceleratedRenderer.h"
#include "gui/windows/opengl/FramePacer.h"

#include <array>

#include <process.h>

namespace gui {
namespace {

KernelHandle createManualResetEvent() {
    // Manual reset keeps wake set through several waits, until the user-interface thread clears
    // it.
    return KernelHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

} // namespace

RenderThread::RenderThread(RootControl& rootControl, const OpenGLContext& openGLContext,
                           AcceleratedRenderer& frameRenderer, RenderFrame render)
    : root(rootControl), context(openGLContext), renderer(frameRenderer), renderFrame(std::move(render)),
      wake(createManualResetEvent()), frameDone(createManualResetEvent()) {}

void RenderThread::start(HWND target) {
    window = target;
    thread.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, entry, this, 0, nullptr)));
    if (thread)
        SetThreadPriority(thread.get(), THREAD_PRIORITY_ABOVE_NORMAL);
}

void RenderThread::stop(Command how) {
    if (!thread)
        return;
    // Set before the event, so that the woken thread finds the command.
    command = how;
    SetEvent(wake.get());
    WaitForSingleObject(thread.get(), INFINITE);
    thread.reset();
    // A thread started later would otherwise not sleep at all.
    ResetEvent(wake.get());
    command = Command::run;
}

void RenderThread::requestFrame() {
    ResetEvent(frameDone.get());
    SetEvent(wake.get());
}

void RenderThread::waitForFrame() {
    // The thread's handle ends the wait too if the thread exits without drawing.
    const std::array endings{frameDone.get(), thread.get()};
    WaitForMultipleObjects(static_cast<DWORD>(endings.size()), endings.data(), FALSE, INFINITE);
    ResetEvent(wake.get());
}

unsigned __stdcall RenderThread::entry(void* self) {
    static_cast<RenderThread*>(self)->run();
    return 0;
}

void RenderThread::run() {
    const WindowContext surface(window);
    FramePacer pacer(wake.get());
    if (const OpenGLContext::Current current(context, surface.get()); current)
        renderer.findEntryPoints();

    while (command == Command::run) {
        runPass(pacer, surface.get());
        pacer.endPass();
    }

    if (command == Command::close) {
        if (const OpenGLContext::Current current(context, surface.get()); current)
            renderer.deleteTextures();
    }
}

void RenderThread::runPass(FramePacer& pacer, HDC surface) {
    const bool draws = pacer.beginPass();
    // Held for one pass only, so the context is not current during the sleep in endPass.
    const OpenGLContext::Current current(context, surface);
    if (!current) {
        // Without this, waitForFrame would hang when no context can be made current.
        SetEvent(frameDone.get());
        return;
    }
    const bool painted = draws && drawFrame();
    const bool maySwap = pacer.waitForSwap();
    if (painted) {
        // A frame painted but not swapped is reported to the next renderFrame as lost.
        isSwapDue = !maySwap;
        if (maySwap)
            SwapBuffers(surface);
    }
}

bool RenderThread::drawFrame() {
    const RootLock lock(root);
    bool painted = false;
    try {
        painted = renderFrame(isSwapDue);
    } catch (...) { // NOLINT(bugprone-empty-catch)
        // An exception would end the host's process. The frame is dropped and the last one stays on screen.
    }
    // Set while the lock is held and after a failure too, so a waiting resize is released either
    // way.
    SetEvent(frameDone.get());
    return painted;
}

} // namespace gui
