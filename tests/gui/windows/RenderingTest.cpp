/*
 * Compares what is really on the screen with a software drawing of the same tree, for GDI and for
 * OpenGL. Further tests make single steps of the OpenGL setup fail, let the render thread run into
 * trouble, and measure whether repeated opening leaves handles or threads behind. Screen tests go
 * through the `Rendering` fixture: the window is opened, often lifted out of its host, and polled
 * until it matches. The tree and frame-synced timers are shared with the render thread and are
 * changed under a `RootLock`. The last tests need no window and check frame rhythm, driver choice
 * and text.
 */
#include "gui/platform/Timer.h"
#include "gui/windows/UIWindow.h"
#include "gui/windows/WindowsText.h"
#include "gui/windows/opengl/AcceleratedRenderer.h"
#include "gui/windows/opengl/FramePacer.h"
#include "tests/gui/windows/Gallery.h"
#include "tests/gui/windows/HostWindow.h"

#include <atomic>

#include <tlhelp32.h>

// The program's import table, through which its calls reach the driver.
extern void* importedChoosePixelFormat asm("__imp_ChoosePixelFormat");
// The asm name binds the variable to the slot that holds the imported function's address. Calls
// from this program go through that slot, so writing to it redirects them; other modules have
// slots of their own.
extern void* importedSetPixelFormat asm("__imp_SetPixelFormat");
extern void* importedCreateContext asm("__imp_wglCreateContext");
extern void* importedMakeCurrent asm("__imp_wglMakeCurrent");
extern void* importedGetProcAddress asm("__imp_wglGetProcAddress");
extern void* importedGetString asm("__imp_glGetString");

namespace gui {
namespace {

/// Replaces one of the driver's functions for a scope. The replacement ignores the arguments.
class DriverFault {
public:
    using Replacement = const void* (*)();

    DriverFault(void*& importEntry, Replacement replacement) : entry(importEntry) {
        DWORD protection = 0;
        // Import slots usually lie in read-only memory. The page stays writable afterwards, which
        // the destructor needs to put the original back.
        VirtualProtect(&entry, sizeof entry, PAGE_READWRITE, &protection);
        original = std::exchange(entry, reinterpret_cast<void*>(replacement));
    }
    DriverFault(const DriverFault&) = delete;
    ~DriverFault() { entry = original; }

private:
    // Refers to the slot itself, so that the constructor and the destructor change the program's
    // import table and not a copy.
    void*& entry;
    void* original = nullptr;
};

// One replacement serves for all: the null pointer reads as format 0, FALSE, no context, no
// function or no string, depending on the caller.
const void* refuse() {
    return nullptr;
}

using Screenshot = std::vector<Pixel>;

/// The number of pixels with a channel that differs by more than the tolerance.
int countDifferences(const Screenshot& a, const Screenshot& b, int tolerance) {
    // A picture of another size counts as entirely different. This happens while a resize is under
    // way, and it keeps the loop below within both pictures.
    if (a.size() != b.size())
        return static_cast<int>(std::max(a.size(), b.size()));
    int count = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto differs = [&](int channel) {
            return std::abs(channelOf(a[i], channel) - channelOf(b[i], channel)) > tolerance;
        };
        // A pixel counts once, however many channels differ. Alpha is not compared.
        count += differs(redChannel) || differs(greenChannel) || differs(blueChannel) ? 1 : 0;
    }
    return count;
}

/// New handles take the lowest free places, so the highest of a batch rises with every leak.
struct Usage {
    Usage() {
        std::vector<KernelHandle> events;
        std::vector<UniqueHandle<HBRUSH, DeleteObject>> brushes;
        // All 500 of each kind are held until the constructor ends, so they fill the gaps in the
        // tables before they take higher places.
        for (int i = 0; i < 500; ++i) {
            const auto indexOf = [](const auto& handle) {
                // The low word of a GDI handle is its place in the table. For kernel handles,
                // which are small numbers, it grows with the place as well.
                return static_cast<int>(LOWORD(reinterpret_cast<std::uintptr_t>(handle.get())));
            };
            highestHandle =
                std::max(highestHandle, indexOf(events.emplace_back(CreateEventW(nullptr, TRUE, FALSE, nullptr))));
            highestGdiObject = std::max(highestGdiObject, indexOf(brushes.emplace_back(CreateSolidBrush(0))));
        }
        // The snapshot lists the threads of the whole system, so they are filtered by process
        // below.
        const KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
        THREADENTRY32 thread{};
        // `Thread32First` fails unless the size is filled in.
        thread.dwSize = sizeof thread;
        for (BOOL more = Thread32First(snapshot.get(), &thread); more; more = Thread32Next(snapshot.get(), &thread))
            threads += thread.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    }

    int highestHandle = 0;
    int highestGdiObject = 0;
    int threads = 0;
};

class Rendering : public HostWindow {
protected:
    /// Some versions of Wine never show an OpenGL child window.
    void liftOutOfHost() const {
        SetWindowLongPtrW(window(), GWL_STYLE, (GetWindowLongPtrW(window(), GWL_STYLE) & ~WS_CHILD) | WS_POPUP);
        SetParent(window(), nullptr);
        // Topmost, so that no other window covers the area that `screenshot` copies. The position
        // (40, 30) is expected again by the test of size changes.
        SetWindowPos(window(), HWND_TOPMOST, 40, 30, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    }

    // Copies from the screen and not from the window, so it gets what the user would see,
    // whichever back end drew it.
    Screenshot screenshot() const {
        const PixelRect place = windowRectOf(window());
        DeviceBacking unscaled;
        WindowsBitmap picture(unscaled);
        picture.resizePixels(place.width(), place.height());
        // Declared after the bitmap and so destroyed first, which means the bitmap is no longer
        // selected when it is deleted.
        const MemoryContext context;
        context.select(picture.handle());
        BitBlt(context.get(), 0, 0, place.width(), place.height(), WindowContext(nullptr).get(), place.left, place.top,
               SRCCOPY);
        // GDI collects drawing calls. Without the flush the pixels might be read before the copy
        // has been made.
        GdiFlush();
        return {picture.pixels().all().begin(), picture.pixels().all().end()};
    }

    /// What software drawing makes of the whole tree.
    Screenshot softwarePicture() const {
        // Keeps the render thread away from the tree while this thread paints it.
        const RootLock lock(root());
        const auto picture = ui->createBitmap();
        picture->setSize(root().width(), root().height());
        root().paintTree(picture->canvas());
        return {picture->pixels().all().begin(), picture->pixels().all().end()};
    }

    /// Rounding may differ anywhere; anti-aliasing differs a little along lines.
    void expectScreenToShowTree(GraphicsAccelerationMode mode) const {
        // Drawn once, while the screenshot is taken anew in every round, so the tree must not
        // change during the wait.
        const Screenshot expected = softwarePicture();
        Screenshot shown;
        const auto matches = [&] {
            shown = screenshot();
            // GDI shows the result of the same software drawing, so not one pixel may differ.
            if (mode == graphicsMode::gdi)
                return countDifferences(shown, expected, 0) == 0;
            // At scale 1 the picture has 401 * 240 = 96240 pixels: fewer than 3208 may differ by
            // more than 6, and fewer than 20 by more than 96. The second limit catches a small
            // part that is missing or misplaced.
            return countDifferences(shown, expected, 6) < std::ssize(expected) / 30 &&
                   countDifferences(shown, expected, 96) < 20;
        };
        EXPECT_TRUE(pumpUntil(matches)) << countDifferences(shown, expected, 6) << " pixels differ, "
                                        << countDifferences(shown, expected, 96) << " of them strongly";
    }

    /// Waits until the render thread has been through this many frames.
    void awaitFrames(int count) const {
        // Counted on the render thread and read on this one.
        std::atomic<int> frames = 0;
        auto timer = ui->createTimer();
        const Callback counter(timer->fired, [&] { ++frames; });
        {
            const RootLock lock(root());
            timer->frameSynced = true;
            timer->running = true;
        }
        // One firing more than `count`, because the first may come from a frame that was already
        // under way.
        EXPECT_TRUE(pumpUntil([&] { return frames > count; }));
        const RootLock lock(root());
        // The callback is declared after the timer and would be destroyed before it. Ending the
        // timer here, under the lock, keeps a late frame from calling it.
        timer.reset();
    }
};

TEST_F(Rendering, BothBackEndsShowTheSamePictureAlsoAfterSmallChanges) {
    for (const float scale : {1.0f, 1.5f, 2.0f}) {
        for (const auto mode : {graphicsMode::gdi, graphicsMode::openGl60Hz}) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " at scale " << scale);
            ASSERT_NO_FATAL_FAILURE(open(mode, scale));
            const Gallery gallery(*ui);
            liftOutOfHost();
            // The width is odd, so scale 1.5 gives 601.5 pixels and tests the rounding. The
            // logical width must stay 401 all the same.
            EXPECT_EQ(windowRectOf(window()).width(), snapToPixel(401, scale));
            EXPECT_EQ(root().width(), 401.0f);
            // Lets the window draw several frames first, so that the changes below meet a picture
            // that is already there.
            if (mode == graphicsMode::openGl60Hz)
                awaitFrames(3);
            expectScreenToShowTree(mode);
            {
                const RootLock lock(root());
                gallery.light->on = true;
                gallery.knob->value = 3000;
            }
            expectScreenToShowTree(mode);
            {
                // More separate changes than a texture keeps track of.
                const RootLock lock(root());
                // Four separate squares of 7 units with gaps of 12 between them. They are drawn
                // into the bitmap directly, and `invalidate` then asks for the repaint.
                for (const Point corner : {Point{7, 7}, {26, 7}, {7, 26}, {26, 26}})
                    gallery.sketch->stripes->fillRect(Rect::fromSize(corner, 7, 7), {0, 0, 255, 255});
                gallery.sketch->invalidate({251, 3, 365, 57});
            }
            expectScreenToShowTree(mode);
        }
    }
}

TEST_F(Rendering, FallsBackToGdiWhicheverStepOfOpenGLFails) {
    struct Case {
        const char* name;
        // A reference to the import slot, so that the fault changes the slot itself.
        void*& entry;
        DriverFault::Replacement replacement = refuse;
    };
    for (const auto& [name, entry, replacement] : {
             Case{"no format", importedChoosePixelFormat},
             {"driver throws", importedChoosePixelFormat, []() -> const void* { throw 0; }},
             {"format refused", importedSetPixelFormat},
             {"no context", importedCreateContext},
             {"context unusable", importedMakeCurrent},
             {"no extensions", importedGetProcAddress},
             {"old version", importedGetString, []() -> const void* { return "1.1"; }},
         }) {
        SCOPED_TRACE(name);
        const DriverFault fault(entry, replacement);
        // Not `open`, which would fail the test when OpenGL is missing. Here that is the expected
        // outcome.
        ASSERT_NO_FATAL_FAILURE(openAnyBackEnd(graphicsMode::openGl60Hz));
        // Without a frame clock the GDI back end is in use.
        ASSERT_FALSE(ui->frameClock);
        // First and last sibling are the same only if the host has a single child. A window
        // remaining from the failed attempt would make them differ.
        EXPECT_EQ(GetWindow(window(), GW_HWNDFIRST), GetWindow(window(), GW_HWNDLAST)) << "the failed window is left";
        const Gallery gallery(*ui);
        expectScreenToShowTree(graphicsMode::gdi);
        gallery.light->on = true;
        expectScreenToShowTree(graphicsMode::gdi);
    }
}

TEST_F(Rendering, FollowsChangesOfSizeScaleAndScreenMode) {
    for (const auto mode : {graphicsMode::gdi, graphicsMode::openGl60Hz}) {
        SCOPED_TRACE(mode);
        ASSERT_NO_FATAL_FAILURE(open(mode));
        auto& label = root().add<Label>();
        label.line().text = "Wide";
        label.setBounds(300, 10, 90, 20);
        liftOutOfHost();
        pumpMessages();
        {
            const RootLock lock(root());
            root().setSize(420, 100);
            ui->backing().setScale(2.0f);
        }
        // 420 by 100 units at scale 2 are 840 by 200 pixels. Starting from (40, 30) the window
        // ends at (880, 230).
        EXPECT_EQ(windowRectOf(window()), (PixelRect{40, 30, 880, 230}));
        expectScreenToShowTree(mode);

        // Full-screen mode uses a second window. The first is kept, must return as the same handle
        // with its old size, and the second must then be destroyed.
        const HWND child = window();
        {
            const RootLock lock(root());
            root().fullScreen = true;
        }
        const HWND popup = window();
        // The root fills the screen, whose pixels are halved into logical units at scale 2.
        EXPECT_EQ(root().height(), static_cast<float>(GetSystemMetrics(SM_CYSCREEN)) / 2);
        if (mode == graphicsMode::openGl60Hz)
            awaitFrames(2);
        SendMessageW(popup, WM_KEYDOWN, VK_ESCAPE, 0);
        EXPECT_EQ(window(), child);
        EXPECT_FALSE(IsWindow(popup));
        EXPECT_EQ(root().width(), 420.0f);
        expectScreenToShowTree(mode);
    }
}

TEST_F(Rendering, NoFailureOfTheRenderThreadHangsOrEndsTheHost) {
    struct Broken : Control {
        using Control::Control;
        // Throws on the render thread, where an exception that nobody catches would end the
        // process.
        void paint(Canvas& /*canvas*/) override { throw std::runtime_error("cannot paint"); }
    };
    ASSERT_NO_FATAL_FAILURE(open(graphicsMode::openGl60Hz));
    awaitFrames(1);
    {
        const RootLock lock(root());
        root().add<Broken>().setBounds(0, 0, 10, 10);
        root().setSize(300, 200);
    }
    // Frames must go on coming although the tree can no longer be painted without an exception.
    awaitFrames(1);

    // A resize from the render thread itself.
    auto timer = ui->createTimer();
    // The window belongs to this thread, so resizing it from another one needs messages handled
    // here.
    const Callback resize(timer->fired, [&] { root().setSize(250, 150); });
    {
        const RootLock lock(root());
        timer->frameSynced = true;
        timer->running = true;
    }
    // Waits by pumping and without the lock. Holding it here would leave both threads waiting for
    // each other.
    EXPECT_TRUE(pumpUntil([&] { return windowRectOf(window()).width() == 250; }));

    // The host takes its window away first.
    const int threadsWhileDrawing = Usage().threads;
    // Destroys the editor's window along with its parent. The render thread must have ended by the
    // time this returns, as the next line counts the threads at once.
    DestroyWindow(host);
    EXPECT_LT(Usage().threads, threadsWhileDrawing);
    const RootLock lock(root());
    timer.reset();
    // The tree outlives its window and must still accept a new size.
    root().setSize(200, 100);
}

TEST_F(Rendering, OpeningAndClosingLeavesNothingBehind) {
    const auto cycle = [&](int times) {
        // An assertion in here leaves only the lambda, so the loop checks for failures itself and
        // stops at the first one.
        for (int i = 0; i < times && !HasFailure(); ++i) {
            ASSERT_NO_FATAL_FAILURE(open(i % 2 == 0 ? graphicsMode::openGl60Hz : graphicsMode::gdi));
            auto& label = root().add<Label>();
            label.line().text = "Text";
            label.setBounds(0, 0, 50, 20);
            pumpMessages();
            root().shutdown();
            // Asks for a repaint between shutdown and destruction, when the window still exists
            // but its root is finished. `close` then shuts down once more.
            RedrawWindow(window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            close();
        }
    };
    // Two rounds with each back end, so that whatever is loaded once and kept is already there
    // when the first measurement is taken.
    cycle(4);
    const Usage before;
    cycle(200);
    // A hundred rounds with each back end lie between the measurements, so even one handle lost
    // per round moves the highest place clearly.
    const Usage after;
    EXPECT_LE(after.highestHandle, before.highestHandle);
    EXPECT_LE(after.highestGdiObject, before.highestGdiObject);
    EXPECT_LE(after.threads, before.threads);
    WNDCLASSW windowClass{};
    // The window class must be unregistered once the last window is gone.
    EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), L"OV_UIWindow", &windowClass));
    // Without a host window no interface is made, and the caller gets null.
    EXPECT_EQ(createUserInterface(nullptr, {0, 0, 10, 10}, 0.0f), nullptr);
}

TEST(OpenGL, DrawsOnEveryNthRefresh) {
    struct Case {
        GraphicsAccelerationMode mode;
        double refreshHz;
        int passesPerFrame;
    };
    // The number of refreshes per frame is the refresh rate over the wanted rate, rounded: 59.94 /
    // 20 gives 3 and 144 / 60 = 2.4 gives 2. It is at least 1, as for 24 Hz, where 0.4 would round
    // to 0.
    for (const auto [mode, refreshHz, passesPerFrame] : {Case{graphicsMode::openGl60Hz, 60, 1},
                                                         {graphicsMode::openGl30Hz, 60, 2},
                                                         {graphicsMode::openGl20Hz, 59.94, 3},
                                                         {graphicsMode::openGl60Hz, 120, 2},
                                                         {graphicsMode::openGl60Hz, 144, 2},
                                                         {graphicsMode::openGl60Hz, 24, 1}})
        EXPECT_EQ(FrameRhythm::choose(mode, 1000 / refreshHz).passesPerFrame, passesPerFrame)
            << mode << " at " << refreshHz;
    // With an unknown refresh rate the period follows from the mode alone, 1000 / 30 = 33.3 ms,
    // and the vendor bit must not disturb the choice.
    EXPECT_NEAR(FrameRhythm::choose(graphicsMode::anyVendorBit | graphicsMode::openGl30Hz, std::nullopt).passPeriodMs,
                33.3, 0.1);
}

TEST(OpenGL, RefusesDriversThatWillNotDo) {
    const auto accepts = [](const char* version, const char* vendor = "Any",
                            GraphicsAccelerationMode mode = graphicsMode::openGl60Hz) {
        return AcceleratedRenderer::acceptsDriver(version, "GL_A GL_ARB_texture_non_power_of_two", vendor, mode);
    };
    // The parts of a version are whole numbers: "1.10" is minor version 10 and newer than 1.3, not
    // the same as 1.1.
    EXPECT_TRUE(accepts("1.3") && accepts("4.0.2 (Compatibility)") && accepts("1.10"));
    // Refused are a version that is too old, one without a minor number, one that does not begin
    // with a number, and an empty one.
    EXPECT_FALSE(accepts("1.2") || accepts("4") || accepts("4.") || accepts("OpenGL 2.0") || accepts(""));
    // The vendor is recognized by a name within a longer string. `anyVendorBit` lifts this
    // refusal, as the next line shows.
    EXPECT_FALSE(accepts("2.0", "by Matrox Inc."));
    EXPECT_TRUE(accepts("2.0", "by Matrox Inc.", graphicsMode::anyVendorBit | graphicsMode::openGl60Hz));
    // A sufficient version alone is not enough if the texture extension is absent from the list.
    EXPECT_FALSE(AcceleratedRenderer::acceptsDriver("2.0", "GL_A", "Any", graphicsMode::openGl60Hz));
}

TEST(WindowsText, ChoosesItsFontByScale) {
    DeviceBacking backing;
    WindowsText text(backing);
    const auto describe = [&](float scale) {
        LOGFONTW font{};
        // The font lives until the end of this statement, long enough to be read. A negative
        // height is the height of the characters in pixels.
        GetObjectW(WindowsText::createFont(text, scale).get(), sizeof font, &font);
        return font.lfFaceName + std::to_wstring(font.lfHeight);
    };
    EXPECT_EQ(describe(1.0f), L"Tahoma-11");
    // The height is rounded after scaling: 21 and not twice 11. Together with the 16 below this
    // fits a size of about 10.7 units.
    EXPECT_EQ(describe(2.0f), L"Segoe UI-21");
    // A name that is set replaces the choice by scale. A LOGFONTW holds 32 characters with the
    // terminator, so a longer name is cut to 31.
    text.fontName = std::string(500, 'x');
    EXPECT_EQ(describe(1.5f), std::wstring(31, L'x') + L"-16");
}

TEST(WindowsText, MeasuresWrapsAndRendersAfterEachChange) {
    DeviceBacking backing;
    WindowsText text(backing), copy(backing);
    text.text = "several short words";
    text.lineStyle = Text::LineStyle::wordWrap;
    const float lineWidth = text.width(), lineHeight = text.height();
    // A fifth less than the single line needs, so the words must wrap into exactly two lines.
    text.maxWidth = lineWidth * 0.8f;
    EXPECT_EQ(text.height(), 2 * lineHeight);
    text.lineStyle = Text::LineStyle::ellipsis;
    EXPECT_EQ(text.height(), lineHeight);
    EXPECT_LE(text.width(), lineWidth * 0.8f + 1);

    // Zero lifts the limit on the width.
    text.maxWidth = 0;
    text.text = "www.orvendale.example";
    // The last column must be empty. Ink in it would mean that the final letter reaches beyond the
    // measured width.
    for (int y = 0; y < text.bitmap().pixelHeight(); ++y)
        EXPECT_EQ(text.bitmap().pixelAt(text.bitmap().pixelWidth() - 1, y), Color{}) << "the last letter is cut";
    text.text = "several short words";
    EXPECT_GE(text.bitmap().width(), lineWidth);
    // The text is told nothing directly; it must notice the new scale of its backing and render
    // again.
    backing.setScale(2.0f);
    text.color = {255, 0, 0, 255};
    // The tolerance is wide because another font may be chosen at scale 2, so the width does not
    // exactly double.
    EXPECT_NEAR(text.bitmap().pixelWidth(), 2 * lineWidth, 0.3 * lineWidth);
    EXPECT_EQ(text.bitmap().pixelAt(0, 0), Color{});
    // Smoothed edges are only partly red, so this counts the fully coloured insides of the
    // letters.
    EXPECT_GT(std::ranges::count(text.bitmap().pixels().all(), toNativeColor({255, 0, 0, 255})), 20);

    int updates = 0;
    const Callback counter(copy.changed, [&] { ++updates; });
    copy.assign(text);
    // The second assignment brings nothing new and must not report a change.
    copy.assign(text);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(copy.width(), text.width());
}

} // namespace
} // namespace gui
