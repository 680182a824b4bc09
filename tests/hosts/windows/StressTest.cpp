// A hostile host: everything at once and from every thread, against the built module. `scripts/stress` runs it for
// long.
//
// The seed fixes what each thread does, but not how the threads interleave.

#include "tests/hosts/windows/Sandbox.h"

#include "core/settings/SettingSerializer.h"
#include "core/text/NumberText.h"
#include "tools/host/Player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <random>
#include <sstream>

#include <malloc.h>
#include <psapi.h>
#include <tlhelp32.h>

namespace {

using Api = HostedPlugin::Api;
using Limits = std::numeric_limits<float>;

constexpr int longestBlock = 4096;
constexpr int normalWidth = 620;
constexpr POINT expertButton{310, 286};

int environmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text ? parseInt(text).value_or(fallback) : fallback;
}

class Dice {
public:
    explicit Dice(unsigned seed) : engine(seed) {}

    Dice split() { return Dice(engine()); }
    int below(std::size_t limit) { return static_cast<int>(engine() % limit); }
    bool oneIn(int chances) { return below(chances) == 0; }
    float fraction() { return std::uniform_real_distribution<float>()(engine); }
    template <typename Value>
    Value pick(std::initializer_list<Value> values) {
        return values.begin()[below(values.size())];
    }

private:
    std::minstd_rand engine;
};

/// Those after `denormal` are not sound, and may spoil the output for a while.
enum class Input { silence, noise, fullScale, denormal, huge, infinite, notANumber };

float nextSample(Input input, Dice& dice) {
    const std::array levels{
        0.0f, dice.fraction() / 4, 1.0f, Limits::min() / 4, Limits::max(), Limits::infinity(), Limits::quiet_NaN()};
    return levels[static_cast<int>(input)] * dice.pick({-1.0f, 1.0f});
}

/// One instance with its audio buffers and its editor.
class Track {
public:
    Track(Api api, int numChannels)
        : api(api), plugin(Sandbox::load(api, numChannels)), firstState(plugin->saveState()) {
        for (int channel = 0; channel < plugin->numInputs(); ++channel)
            inputs.push_back(buffers[channel].data());
        for (int channel = 0; channel < plugin->numOutputs(); ++channel)
            outputs.push_back(buffers[inputs.size() + channel].data());
        plugin->start(sampleRate, maxFrames);
    }

    ~Track() {
        window.reset();
        plugin->stop();
    }

    /// The audio thread's step.
    void playBlock(Dice& dice) {
        const std::lock_guard guard(audioMutex);
        const int frames = dice.pick({0, 1, dice.below(maxFrames + 1), maxFrames, maxFrames});
        if (input > Input::denormal || dice.oneIn(30))
            input = dice.oneIn(20) ? dice.pick({Input::huge, Input::infinite, Input::notANumber})
                                   : dice.pick({Input::silence, Input::noise, Input::fullScale, Input::denormal});
        for (float* channel : inputs)
            std::generate_n(channel, frames, [&] { return nextSample(input, dice); });
        const std::array midi{randomMidi(dice, frames)};
        const bool inPlace = dice.oneIn(2);
        const auto results = inPlace ? std::span(inputs).first(outputs.size()) : std::span(outputs);
        {
            const Sandbox::AudioScope audioThread;
            if (dice.oneIn(4))
                automate(dice, frames);
            plugin->process(inputs, results, frames, std::span(midi).first(dice.below(2)));
        }

        if (input > Input::denormal) {
            cleanSeconds = 0;
            return;
        }
        const auto isFinite = [&](float* channel) {
            return std::all_of(channel, channel + frames, [](float x) { return std::isfinite(x); });
        };
        if (cleanSeconds >= 1) {
            const bool finite = std::ranges::all_of(results, isFinite);
            ++(finite ? finiteBlocks : spoiltBlocks);
            if (!finite && firstSpoilt.empty())
                firstSpoilt = describe(results, frames, inPlace);
        }
        cleanSeconds += frames / sampleRate;
    }

    /// The step of a thread that is neither the audio thread nor the user interface's.
    void meddle(Dice& dice) {
        if (dice.oneIn(40))
            savedState = plugin->saveState();
        else if (dice.oneIn(40))
            restore(savedState);
        else
            automate(dice, 1);
    }

    /// The user-interface thread's step.
    void operate(Dice& dice) {
        plugin->idle();
        plugin->parameterText(dice.below(plugin->numParameters()));
        if (dice.oneIn(40))
            restart(dice.pick({8000.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0}),
                    dice.pick({17, 64, 512, longestBlock, longestBlock}));
        if (dice.oneIn(40))
            restore(plugin->saveState());
        if (dice.oneIn(30))
            plugin->setEditorScale(dice.pick({1.0f, 1.25f, 2.0f}));
        if (window && dice.oneIn(12))
            window.reset();
        else if (window)
            useEditor(dice);
        else if (dice.oneIn(25))
            openEditor();
    }

    void openEditor() { window = std::make_unique<EditorWindow>(*plugin); }

    /// Back to how it began, where it must let a loud signal through again. No other thread may be at work.
    void expectToRecover() {
        constexpr int rate = 48000;
        constexpr float level = 0.5f;
        window.reset();
        // A restart hands the processor its waiting changes, and the answers to those are changes again.
        for (int exchange = 0; exchange < 2; ++exchange) {
            restart(rate, longestBlock);
            dispatchMessages();
            plugin->idle();
        }
        restore(firstState);
        std::vector<float> tone(rate + longestBlock);
        for (std::size_t frame = 0; frame < tone.size(); ++frame)
            tone[frame] = level * std::sin(static_cast<float>(frame) / 8);
        for (const auto& channel : render(*plugin, Channels(outputs.size(), tone), longestBlock))
            EXPECT_NEAR(*std::max_element(channel.begin() + rate, channel.end()), level, 0.01f);
        EXPECT_EQ(std::exchange(spoiltBlocks, 0), 0)
            << "blocks were not finite after a second of clean input; the first:\n"
            << std::exchange(firstSpoilt, {});
    }

    int finiteBlocks = 0;

private:
    static HostedPlugin::MidiMessage randomMidi(Dice& dice, int frames) {
        constexpr int numDataValues = 128;
        const auto data = [&] { return static_cast<std::uint8_t>(dice.below(numDataValues)); };
        return {dice.below(frames + 1), dice.pick<std::uint8_t>({0x80, 0x90, 0xb0, 0xb0, 0xc0, 0xe0, 0xff}), data(),
                data()};
    }

    void automate(Dice& dice, int frames) {
        const int index = dice.below(plugin->numParameters());
        const float value = dice.oneIn(50) ? dice.pick({-1.0f, 2.0f, Limits::infinity(), Limits::quiet_NaN()})
                                           : dice.pick({0.0f, 1.0f, dice.fraction(), dice.fraction()});
        const int offset = dice.below(std::max(frames, 1));
        plugin->setParameter(index, value, offset);
        const std::lock_guard guard(historyMutex);
        recentAutomation[automationCount++ % recentAutomation.size()] = {index, value, offset};
    }

    /// What a failure needs to be traced: the block, the latest automation and every parameter's text.
    std::string describe(std::span<float* const> results, int frames, bool inPlace) const {
        std::ostringstream text;
        text << (api == Api::vst2 ? "VST 2" : "VST 3") << ", " << results.size() << " channels at " << sampleRate
             << " Hz, a block of " << frames << " frames" << (inPlace ? " in place" : "") << ", " << cleanSeconds
             << " s after the input was last unsound\n";
        for (std::size_t channel = 0; channel < results.size(); ++channel) {
            const auto bad =
                std::find_if(results[channel], results[channel] + frames, [](float x) { return !std::isfinite(x); });
            if (bad != results[channel] + frames)
                text << "channel " << channel << ": " << *bad << " first at frame " << bad - results[channel] << "\n";
        }
        {
            const std::lock_guard guard(historyMutex);
            text << "the latest automation, newest last:";
            for (int i = std::max(automationCount - static_cast<int>(recentAutomation.size()), 0); i < automationCount;
                 ++i) {
                const Automation& automation = recentAutomation[i % recentAutomation.size()];
                text << " " << automation.index << "=" << automation.value << "@" << automation.offset;
            }
        }
        text << "\n";
        for (int index = 0; index < plugin->numParameters(); ++index)
            text << plugin->parameterName(index) << " = " << plugin->parameterText(index) << "; ";
        return text.str();
    }

    void restore(const std::string& state) { EXPECT_TRUE(plugin->loadState(state)); }

    void restart(double newRate, int newMaxFrames) {
        const std::lock_guard guard(audioMutex);
        plugin->stop();
        plugin->start(sampleRate = newRate, maxFrames = newMaxFrames);
    }

    void useEditor(Dice& dice) {
        const SIZE size = window->clientSize();
        const auto anywhere = [&] { return POINT{dice.below(size.cx), dice.below(size.cy)}; };
        const POINT resizer{expertButton.x * size.cx / normalWidth, expertButton.y * size.cx / normalWidth};
        const POINT from = dice.oneIn(8) ? resizer : anywhere();
        Sandbox::drag(*window, from, dice.oneIn(3) ? anywhere() : from);
    }

    const Api api;
    const std::unique_ptr<HostedPlugin> plugin;
    const std::string firstState;
    std::string savedState = firstState;
    std::unique_ptr<EditorWindow> window;

    struct Automation {
        int index = 0;
        float value = 0.0f;
        int offset = 0;
    };
    mutable std::mutex historyMutex; ///< Guards the automation's history, which every thread adds to.
    std::array<Automation, 8> recentAutomation{};
    int automationCount = 0;

    std::mutex audioMutex; ///< Guards all below.
    double sampleRate = 44100;
    int maxFrames = longestBlock;
    Channels buffers = Channels(plugin->numInputs() + plugin->numOutputs(), std::vector<float>(longestBlock));
    std::vector<float*> inputs;
    std::vector<float*> outputs;
    Input input = Input::noise;
    double cleanSeconds = 0;
    int spoiltBlocks = 0;
    std::string firstSpoilt;
};

using Tracks = std::vector<std::unique_ptr<Track>>;

Tracks makeTracks() {
    Tracks tracks;
    for (const Api api : {Api::vst2, Api::vst3}) {
        for (const int numChannels : {2, 2, 1})
            tracks.push_back(std::make_unique<Track>(api, numChannels));
    }
    return tracks;
}

/// A bounded share of the waiting messages: on a slow machine the other threads post them faster than they go.
void dispatchSomeMessages() {
    constexpr int most = 200;
    MSG message;
    for (int count = 0; count < most && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++count)
        DispatchMessageW(&message);
}

void storm(const Tracks& tracks, Dice& dice, std::chrono::seconds length) {
    constexpr DWORD pauseMs = 5;
    std::vector<std::jthread> threads;
    for (const auto& track : tracks) {
        for (const auto step : {&Track::playBlock, &Track::meddle}) {
            threads.emplace_back([&track, step, own = dice.split()](const std::stop_token& stop) mutable {
                for (; !stop.stop_requested(); Sleep(pauseMs))
                    (*track.*step)(own);
            });
        }
    }
    for (const auto end = std::chrono::steady_clock::now() + length; std::chrono::steady_clock::now() < end;
         Sleep(pauseMs)) {
        tracks[dice.below(tracks.size())]->operate(dice);
        if (dice.oneIn(200))
            Track(dice.pick({Api::vst2, Api::vst3}), 2).openEditor(); // one that comes and goes meanwhile
        dispatchSomeMessages();
    }
}

/// The memory committed for the process's own use, in bytes. Wine reports no private bytes, so its regions are summed.
std::size_t committedPrivateBytes() {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    std::size_t total = 0;
    MEMORY_BASIC_INFORMATION region{};
    for (const char* address = nullptr;
         address < system.lpMaximumApplicationAddress && VirtualQuery(address, &region, sizeof region) != 0;
         address = static_cast<const char*>(region.BaseAddress) + region.RegionSize)
        total += region.State == MEM_COMMIT && region.Type == MEM_PRIVATE ? region.RegionSize : 0;
    return total;
}

/// The module and offset of a thread's start routine, or "?" where they cannot be told.
std::string whereThreadBegan(DWORD threadId) {
    using Query = LONG(WINAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    constexpr int startAddressClass = 9; // ThreadQuerySetWin32StartAddress
    static const auto query = reinterpret_cast<Query>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread")));
    const HANDLE thread = OpenThread(THREAD_QUERY_INFORMATION, FALSE, threadId);
    void* start = nullptr;
    const bool known = thread && query && query(thread, startAddressClass, &start, sizeof start, nullptr) >= 0;
    if (thread)
        CloseHandle(thread);
    HMODULE module = nullptr;
    if (!known ||
        !GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<const wchar_t*>(start), &module))
        return "?";
    std::array<char, MAX_PATH> path{};
    GetModuleFileNameA(module, path.data(), path.size());
    const std::string name(path.data());
    std::ostringstream text;
    text << name.substr(name.find_last_of("\\/") + 1) << "+0x" << std::hex
         << (static_cast<const char*>(start) - reinterpret_cast<const char*>(module));
    return text.str();
}

/// The C runtime's heap, which the modules share with this host. Blocks too large for it come from the system
/// directly, and count in neither figure.
struct RuntimeHeap {
    RuntimeHeap() {
        const auto heap = reinterpret_cast<HANDLE>(_get_heap_handle());
        PROCESS_HEAP_ENTRY entry{};
        HeapLock(heap);
        while (HeapWalk(heap, &entry)) {
            if ((entry.wFlags & PROCESS_HEAP_REGION) != 0)
                committedBytes += entry.Region.dwCommittedSize;
            else if ((entry.wFlags & (PROCESS_HEAP_ENTRY_BUSY | PROCESS_HEAP_UNCOMMITTED_RANGE)) == 0)
                freeBytes += entry.cbData;
        }
        HeapUnlock(heap);
    }

    std::size_t committedBytes = 0;
    std::size_t freeBytes = 0; ///< Committed but in no block: what fragmentation costs.
};

/// What the process holds. Wine's own counts of handles and GDI objects are always 0, so each value is tried instead.
struct Usage {
    explicit Usage(const Sandbox& sandbox) : heapBlocks(sandbox.heapBlocks), heapBytes(sandbox.heapBytes) {
        constexpr ULONG_PTR handleStep = 4;
        constexpr ULONG_PTR numValues = 4096;
        for (ULONG_PTR value = 1; value < numValues; ++value) {
            DWORD flags = 0;
            handles += GetHandleInformation(reinterpret_cast<HANDLE>(value * handleStep), &flags) ? 1 : 0;
            gdiObjects += GetObjectType(reinterpret_cast<HGDIOBJ>(value)) != 0 ? 1 : 0;
        }
        EnumThreadWindows(
            GetCurrentThreadId(), [](HWND, LPARAM count) { return ++*reinterpret_cast<int*>(count); },
            reinterpret_cast<LPARAM>(&windows));

        const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        THREADENTRY32 thread{};
        thread.dwSize = sizeof thread;
        for (BOOL found = Thread32First(snapshot, &thread); found; found = Thread32Next(snapshot, &thread)) {
            if (thread.th32OwnerProcessID != GetCurrentProcessId())
                continue;
            ++threads;
            if (thread.th32ThreadID != GetCurrentThreadId())
                otherThreads += " " + whereThreadBegan(thread.th32ThreadID);
        }
        CloseHandle(snapshot);
        GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    }

    void print(const std::string& moment) const {
        std::cout << moment << ": heap " << heapBytes << " bytes in " << heapBlocks << " blocks, " << handles
                  << " handles, " << gdiObjects << " GDI objects, " << windows << " windows, " << threads
                  << " threads; working set " << (memory.WorkingSetSize >> 20) << " MB, private "
                  << (privateBytes >> 20) << " MB, runtime heap " << (runtimeHeap.committedBytes >> 20) << " MB with "
                  << (runtimeHeap.freeBytes >> 20) << " MB free" << std::endl;
        if (!otherThreads.empty())
            std::cout << "  The other threads began in:" << otherThreads << std::endl;
    }

    std::int64_t heapBlocks;
    std::int64_t heapBytes;
    int handles = 0;
    int gdiObjects = 0;
    int windows = 0;
    int threads = 0;
    std::string otherThreads; ///< Where each thread but this one began, so that one that stays can be traced.
    PROCESS_MEMORY_COUNTERS memory{};
    std::size_t privateBytes = committedPrivateBytes();
    RuntimeHeap runtimeHeap;
};

/// Takes effect in each module when its next instance is made.
///
/// OpenGL must be asked for, since it can deadlock Xlib under Debian's Wine: child windows cause X errors there, and a
/// render thread that meets one waits for the display that a resizing thread has locked, which waits for it in turn.
void chooseDrawing(bool wantsOpenGl) {
    const bool openGl = wantsOpenGl && environmentNumber("NOCTA_STRESS_OPENGL", 0) != 0;
    createRegistryWriter(Sandbox::settingsKey())->serializeBool("GraphicsAcceleration", openGl, false);
}

TEST(HostileHost, CausesNoCrashLeakOrAllocationOnTheAudioThread) {
    const int seconds = environmentNumber("NOCTA_STRESS_SECONDS", 12);
    const int numRounds = std::max(4, seconds / 60);
    const std::chrono::seconds roundLength(seconds / numRounds);
    Dice dice(environmentNumber("NOCTA_STRESS_SEED", 1));
    Sandbox sandbox;
    sandbox.answerMenu = [&](const auto& items) { return items[dice.below(items.size())].command; };
    createRegistryWriter(Sandbox::settingsKey())->serializeBool("EnableMIDIProgramChanges", true, false);

    // What the modules and the system make once and keep is no leak.
    for (const bool openGl : {false, true}) {
        const Sandbox::AudioScope mustBeNoticed;
        chooseDrawing(openGl);
        for (const auto& track : makeTracks())
            track->openEditor();
    }
    ASSERT_GT(sandbox.audioThreadHeapCalls.exchange(0), 0);
    ASSERT_GT(sandbox.audioThreadLocks.exchange(0), 0);
    const Usage before(sandbox);
    before.print("Before");

    Tracks tracks = makeTracks();
    for (int round = 1; round <= numRounds; ++round) {
        chooseDrawing(round % 2 == 0);
        makeTracks().clear();
        storm(tracks, dice, roundLength);
        int finiteBlocks = 0;
        for (const auto& track : tracks) {
            track->expectToRecover();
            finiteBlocks += track->finiteBlocks;
        }
        Usage(sandbox).print("Round " + std::to_string(round) + ", " + std::to_string(finiteBlocks) +
                             " blocks checked");
    }
    tracks.clear();
    dispatchMessages();

    const Usage after(sandbox);
    after.print("After");
    EXPECT_EQ(sandbox.audioThreadHeapCalls, 0);
    EXPECT_EQ(sandbox.audioThreadLocks, 0);
    EXPECT_LE(after.heapBlocks, before.heapBlocks);
    constexpr int systemCaches = 8; // registry keys that it opens on first use, and clip regions
    EXPECT_LE(after.handles, before.handles + systemCaches);
    EXPECT_LE(after.gdiObjects, before.gdiObjects + systemCaches);
    EXPECT_LE(after.windows, before.windows);
    EXPECT_LE(after.threads, before.threads);
}

} // namespace
