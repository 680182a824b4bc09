// The Windows build, and the module itself, under a plain timer: Debian has no Google Benchmark for Windows.
//
//     benchmark.exe MODULE

#include "benchmarks/GateWorkloads.h"
#include "benchmarks/windows/ModuleInstance.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <deque>
#include <iostream>
#include <limits>
#include <thread>

#include <psapi.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int repetitions = 30;
constexpr int slowRepetitions = 5;
constexpr int manyInstances = 100;
constexpr double nanosecondsPerMs = 1e6;
constexpr double bytesPerMb = 1e6;

template <typename Action>
double timeMs(Action action) {
    const Clock::time_point start = Clock::now();
    action();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Whatever else the machine does can only add time, so the fastest repetition is the truest.
template <typename Measure>
double fastest(int count, Measure measure) {
    double best = std::numeric_limits<double>::infinity();
    for (int i = 0; i < count; ++i)
        best = std::min(best, measure());
    return best;
}

double nanosecondsPerFrame(Workload& workload, int count) {
    return fastest(count, [&] { return timeMs([&] { workload.play(); }); }) * nanosecondsPerMs / Workload::signalFrames;
}

/// Instances that take turns at each block, like the tracks of a mix.
struct Tracks final : Workload {
    Tracks() : Workload(usualBlockFrames) {}

    void process(const Inputs& inputs, const Outputs& outputs, int numFrames) override {
        for (ModuleInstance& instance : instances)
            instance.process(inputs, outputs, numFrames);
    }

    std::deque<ModuleInstance> instances;
};

double residentMb() {
    PROCESS_MEMORY_COUNTERS counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    return static_cast<double>(counters.WorkingSetSize) / bytesPerMb;
}

double processorMs() {
    constexpr double ticksPerMs = 1e4;
    FILETIME created, ended, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user);
    const auto ticks = [](FILETIME time) { return static_cast<double>(std::bit_cast<std::uint64_t>(time)); };
    return (ticks(kernel) + ticks(user)) / ticksPerMs;
}

/// One instance that plays no faster than real time, and whose thread serves its editor in between.
struct LiveTrack final : Workload {
    explicit LiveTrack(ModuleInstance& instance) : Workload(usualBlockFrames), instance(instance) {}

    void process(const Inputs& inputs, const Outputs& outputs, int numFrames) override {
        instance.process(inputs, outputs, numFrames);
        instance.idle();
        playedFrames += numFrames;
        std::this_thread::sleep_until(start + std::chrono::duration<double>(playedFrames / sampleRate));
    }

    ModuleInstance& instance;
    Clock::time_point start = Clock::now();
    double playedFrames = 0.0;
};

double percentOfCoreWhilePlaying(ModuleInstance& instance) {
    const double startMs = processorMs();
    const double elapsedMs = timeMs([&] { LiveTrack{instance}.play(); });
    return 100.0 * (processorMs() - startMs) / elapsedMs;
}

void measureEditor(ModuleInstance& instance) {
    constexpr int windowPixels = 1000;
    HWND window = CreateWindowW(L"STATIC", L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, windowPixels,
                                windowPixels, nullptr, nullptr, nullptr, nullptr);
    const auto reopen = [&] {
        instance.closeEditor();
        return timeMs([&] { instance.openEditor(window); });
    };
    instance.openEditor(window);
    reportFigure("module/openMs", fastest(slowRepetitions, reopen));
    reportFigure("module/editorPercent", fastest(2, [&] { return percentOfCoreWhilePlaying(instance); }));
    instance.closeEditor();
    DestroyWindow(window);
}

/// Gives this process settings of its own, which choose GDI: without a graphics card OpenGL would measure the driver.
void usePrivateSettings() {
    const auto create = [](const wchar_t* path) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                            nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("the registry cannot be written");
        return key;
    };
    RegOverridePredefKey(HKEY_CURRENT_USER, create(L"NoctaBenchmark"));
    const DWORD off = 0;
    RegSetKeyValueW(create(L"Software\\Orvendale"), nullptr, L"GraphicsAcceleration", REG_DWORD, &off, sizeof off);
}

void measureModule(vst2::EntryPoint entryPoint) {
    Tracks tracks;
    const auto addInstance = [&] { return timeMs([&] { tracks.instances.emplace_back(entryPoint); }); };

    addInstance();
    reportFigure("module/one", nanosecondsPerFrame(tracks, repetitions));

    const double firstMb = residentMb();
    reportFigure("module/createMs", fastest(manyInstances - 1, addInstance));
    // The first plays of a hundred fresh instances can take several times as long as the later ones, so they are
    // given as many tries as a single instance.
    reportFigure("module/many", nanosecondsPerFrame(tracks, repetitions) / manyInstances);
    reportFigure("module/furtherMb", (residentMb() - firstMb) / (manyInstances - 1));

    measureEditor(tracks.instances.front());
}

} // namespace

int main(int argc, char** argv) try {
    usePrivateSettings();
    HMODULE module = argc == 2 ? LoadLibraryA(argv[1]) : nullptr;
    const FARPROC entry = module != nullptr ? GetProcAddress(module, "VSTPluginMain") : nullptr;
    if (entry == nullptr)
        throw std::runtime_error("the one argument must be the path of Nocta.dll");

    for (const NamedWorkload& workload : gateWorkloads())
        reportFigure("windows/" + workload.name, nanosecondsPerFrame(*workload.make(), repetitions));
    measureModule(reinterpret_cast<vst2::EntryPoint>(reinterpret_cast<void*>(entry)));
} catch (const std::exception& error) {
    std::cerr << "benchmark: " << error.what() << '\n';
    return 1;
}
