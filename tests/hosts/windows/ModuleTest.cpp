/*
 * Loads the built VST 2 and VST 3 modules as a host does and checks them from outside: their
 * headers, names, installed presets, sound, saved state, latency and what they leave behind. Most
 * tests get an instance from load, set it up by parameter name or index, start it and render
 * blocks through it. Image reads the headers of a mapped module, and the two counting helpers
 * compare the process before and after many loads. Tests on EitherHost run once for each
 * interface. The preset test deletes the product's registry key and documents folder, so it alters
 * the account it runs in.
 */
#include "core/resources/Paths.h"
#include "core/text/Strings.h"
#include "hosts/vst2/Vst2Interface.h"
#include "tests/product/GateRig.h"
#include "tests/support/NativePath.h"
#include "tests/support/TestFiles.h"
#include "tools/host/EditorWindow.h"
#include "tools/host/Player.h"

#include <pluginterfaces/base/ipluginbase.h>

#include <gtest/gtest.h>

#include <set>

#include <tlhelp32.h>

namespace {

using Api = HostedPlugin::Api;
using namespace std::chrono_literals;

constexpr float rate = 48000;

std::unique_ptr<HostedPlugin> load(Api api, int numChannels = 2) {
    return HostedPlugin::load(api, HostedPlugin::modulePath(NOCTA_DIST_DIR, api, numChannels), numChannels);
}

/// Reads a loaded module's headers.
struct Image {
    // Offsets in a loaded image count from its base, and a module handle is that base address.
    template <typename T>
    const T* at(DWORD offset) const {
        return reinterpret_cast<const T*>(reinterpret_cast<const char*>(module) + offset);
    }

    // Goes from the DOS header through e_lfanew to the NT headers, and from their table to the
    // directory wanted.
    template <typename T>
    const T* directory(int index) const {
        const auto* headers = at<IMAGE_NT_HEADERS>(at<IMAGE_DOS_HEADER>(0)->e_lfanew);
        return at<T>(headers->OptionalHeader.DataDirectory[index].VirtualAddress);
    }

    // Not owned: the plugin it came from must outlive the Image, or the pointers lead into
    // unmapped memory.
    HMODULE module;
};

/// Wine does not count a process's handles, but it gives out the lowest free one, so they lie close together.
int countHandles() {
    int count = 0;
    // Handle values are multiples of 4, so this tries the 2047 from 4 to 0x1ffc. The call fails
    // for a value that is no open handle.
    for (std::uintptr_t value = 4; value < 0x2000; value += 4) {
        DWORD flags = 0;
        count += GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags) ? 1 : 0;
    }
    return count;
}

int countThreads() {
    // The snapshot holds the threads of the whole system, hence the comparison of owners below.
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 thread{};
    // Thread32First fails unless the size is set.
    thread.dwSize = sizeof thread;
    int count = 0;
    for (bool more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread))
        count += thread.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    // Left open, it would show up as one more handle in the last test, which counts handles both
    // before and after calling this.
    CloseHandle(snapshot);
    return count;
}

TEST(Module, ExportsItsEntryPointsAndImportsOnlyWindows) {
    const auto plugin = load(Api::vst2);
    const Image image{plugin->module()};

    const auto* exports = image.directory<IMAGE_EXPORT_DIRECTORY>(IMAGE_DIRECTORY_ENTRY_EXPORT);
    std::set<std::string> exported;
    // The table holds offsets of the names, not pointers, so each goes through at() again.
    for (const DWORD name : std::span(image.at<DWORD>(exports->AddressOfNames), exports->NumberOfNames))
        exported.insert(image.at<char>(name));
    // Compares whole sets, so an additional export fails as much as a lacking one.
    EXPECT_EQ(exported, (std::set<std::string>{"GetPluginFactory", "VSTPluginMain"}));

    const std::set<std::string> system{"advapi32", "comdlg32", "gdi32",  "kernel32", "msvcrt", "ole32",
                                       "opengl32", "shell32",  "user32", "version",  "winmm"};
    // An entry whose Name is 0 ends the import table.
    for (const auto* import = image.directory<IMAGE_IMPORT_DESCRIPTOR>(IMAGE_DIRECTORY_ENTRY_IMPORT); import->Name;
         ++import) {
        // Import names may differ in case and carry an extension: KERNEL32.dll is looked up as
        // kernel32.
        std::string name = stripExtension(image.at<char>(import->Name));
        std::ranges::transform(name, name.begin(), toAsciiLower);
        EXPECT_TRUE(system.contains(name)) << name;
    }
}

TEST(Module, TakesItsVst2VariantFromItsName) {
    struct Case {
        std::string suffix;
        int numOutputs;
        const char* id;
    };
    for (const auto& [suffix, numOutputs, id] :
         {Case{"", 2, "ONcr"}, {" (Mono)", 1, "ONc2"}, {" (Mono SC)", 1, "ONc3"}, {" (SC)", 2, "ONc4"}}) {
        // Nothing but the file's name tells the variants apart here, as no channel count is
        // passed.
        const auto plugin = HostedPlugin::load(Api::vst2, NOCTA_DIST_DIR "/Nocta" + suffix + ".dll");
        EXPECT_EQ(plugin->name(), "Orvendale Nocta" + suffix);
        EXPECT_EQ(plugin->numParameters(), 35);
        // Each output has two inputs, the second for the side chain: a mono variant has 2 inputs
        // and 1 output.
        EXPECT_EQ(plugin->numInputs(), 2 * numOutputs);
        EXPECT_EQ(plugin->numOutputs(), numOutputs);
        EXPECT_EQ(plugin->uniqueId(), vst2::fourCharacterCode(id));
    }
}

TEST(Module, InstallsItsPresetsAndKeepsAnEditedOne) {
    const std::string folder = getDocumentsFolder("Nocta");
    // Without its registry key the next load counts as a first run. The instance is a temporary,
    // so it is gone again when this returns.
    const auto runForTheFirstTime = [] {
        RegDeleteTreeW(HKEY_CURRENT_USER, LR"(Software\Orvendale)");
        load(Api::vst2);
    };
    removePath(folder);
    runForTheFirstTime();
    EXPECT_EQ(
        std::ranges::count_if(std::filesystem::recursive_directory_iterator(toNativePath(folder)),
                              [](const auto& entry) { return entry.is_regular_file() && entry.file_size() == 148; }),
        57);

    const std::string edited = folder + R"(Drums\Kick Tight.ovp)";
    // Four bytes in place of 148, so a preset written over by the second run would be noticed.
    writeWholeFile(edited, "mine");
    runForTheFirstTime();
    EXPECT_EQ(readWholeFile(edited), "mine");
    removePath(folder);
}

TEST(Vst3, HasTwoClassesAndAllItsParameters) {
    const auto plugin = load(Api::vst3);
    EXPECT_EQ(plugin->numParameters(), 169);
    const auto getFactory = reinterpret_cast<void*>(GetProcAddress(plugin->module(), "GetPluginFactory"));
    Steinberg::IPluginFactory* factory = reinterpret_cast<GetFactoryProc>(getFactory)();
    EXPECT_EQ(factory->countClasses(), 2);
    // GetPluginFactory hands out a reference that the caller has to release.
    factory->release();
}

TEST(Vst3, AppliesChangesOnTheirSamples) {
    const auto plugin = load(Api::vst3);
    plugin->setByName("Lookahead Enabled", "Disabled");
    plugin->start(rate, 512);
    const Channels loud(2, Signal(512, 0.5f));
    // One second at the same level lets the gate settle, so that the output of the next block is
    // flat until the first change.
    render(*plugin, Channels(2, Signal(48000, 0.5f)), 512);

    const int outputLevel = plugin->findParameter("Output Level").value();
    plugin->setParameter(outputLevel, 0.0f, 100);
    plugin->setParameter(outputLevel, 0.6f, 300);
    const Signal output = render(*plugin, loud, 512)[0];
    EXPECT_EQ(output[100], output[0]);
    EXPECT_LT(output[101], output[100]);
    // The level glides: it falls from sample 101 to 300 and then rises. min_element gives the
    // first of equal minima, so a level that jumped at once would give 101.
    EXPECT_EQ(std::ranges::min_element(output) - output.begin(), 300);
}

TEST(Vst3, ReportsItsGainReduction) {
    const auto plugin = load(Api::vst3);
    plugin->start(rate, 512);
    // A tenth of a second at 0.001, which is -60 dB.
    render(*plugin, Channels(2, Signal(4800, 0.001f)), 512);
    EXPECT_NEAR(plugin->reportedGainReduction(), 0.1667, 1e-4);
}

class EitherHost : public testing::TestWithParam<Api> {};

INSTANTIATE_TEST_SUITE_P(Module, EitherHost, testing::Values(Api::vst2, Api::vst3),
                         [](const auto& api) { return api.param == Api::vst2 ? "Vst2" : "Vst3"; });

TEST_P(EitherHost, GivesTheSamplesOfTheProcessorCalledDirectly) {
    Channels sound = makeDemonstration(rate);
    for (Signal& channel : sound)
        channel.resize(40000);

    for (const int numChannels : {1, 2}) {
        for (const char* style : {"Vocal", "Ducking"}) {
            SCOPED_TRACE(testing::Message() << style << " with " << numChannels);
            const auto plugin = load(GetParam(), numChannels);
            GateRig direct{rate, numChannels};
            const std::pair<AbstractPluginParameter&, const char*> settings[] = {
                {direct.gate.style, style}, {direct.gate.threshold, "-30 dB"}, {direct.gate.oversampling, "2x"}};
            // Each text goes to both the direct processor and the hosted one, so the two start
            // from equal settings.
            for (const auto& [parameter, text] : settings) {
                setByText(parameter, text);
                plugin->setByName(parameter.getBaseName(), text);
            }
            plugin->start(rate, direct.blockFrames);

            // The rig works in place, and the host does not.
            const Channels hosted = render(*plugin, {sound.begin(), sound.begin() + numChannels}, direct.blockFrames);
            const GateRig::Stereo expected = direct.render({sound[0], sound[1]});
            // Compares as many channels as the host rendered, sample for sample and without
            // tolerance.
            EXPECT_TRUE(std::equal(hosted.begin(), hosted.end(), expected.begin()));
        }
    }
}

TEST_P(EitherHost, RestoresEveryValueInANewInstance) {
    constexpr int numVisible = 35;
    const auto original = load(GetParam());
    for (int index = 0; index < numVisible; ++index)
        original->setParameter(index, original->getParameter(index) > 0.5f ? 0.0f : 1.0f);
    original->start(rate, 512);

    const auto restored = load(GetParam());
    ASSERT_TRUE(restored->loadState(original->saveState()));
    for (int index = 0; index < numVisible; ++index) {
        // Ducking has overruled the first Style parameter.
        if (original->parameterName(index) != "Style") {
            EXPECT_EQ(restored->parameterText(index), original->parameterText(index)) << index;
        }
    }
}

TEST_P(EitherHost, HearsOfANewLatency) {
    const auto plugin = load(GetParam());
    plugin->start(44100, 512);
    dispatchMessages();
    EXPECT_EQ(plugin->latency(), 444);

    // Counted before the change, because starting may already have reported a latency.
    const int changesBefore = plugin->numLatencyChanges();
    // The host hears of it once the processor plays it.
    std::jthread([&, index = plugin->findParameter("Oversampling").value()] {
        plugin->setParameter(index, 1.0f);
        render(*plugin, Channels(2, Signal(512, 0.5f)), 512);
    }).join();
    EXPECT_TRUE(runUntil(*plugin, 60s, [&] { return plugin->numLatencyChanges() > changesBefore; }));
    // Full oversampling adds 65 frames to the 444 at 44.1 kHz.
    EXPECT_EQ(plugin->latency(), 509);
}

TEST_P(EitherHost, LeavesNothingBehindAfterAHundredLoads) {
    HMODULE module = nullptr;
    const auto loadRunAndUnload = [&] {
        const auto plugin = load(GetParam());
        module = plugin->module();
        plugin->start(rate, 256);
        render(*plugin, Channels(2, Signal(256, 0.5f)), 256);
        plugin->stop();
    };
    // The system's own libraries keep a few things from their first use.
    const auto otherFile = load(GetParam() == Api::vst2 ? Api::vst3 : Api::vst2);
    loadRunAndUnload();

    // Counted after one full round, so that what the first use leaves for good is already
    // included.
    const int handles = countHandles();
    const int threads = countThreads();
    for (int round = 0; round < 100; ++round)
        loadRunAndUnload();
    EXPECT_LE(countHandles(), handles);
    EXPECT_LE(countThreads(), threads);

    WNDCLASSW windowClass;
    // The class belongs to the module's handle, and must have been unregistered before the module
    // went.
    EXPECT_FALSE(GetClassInfoW(module, L"OV_QueueWindow", &windowClass));
    wchar_t path[MAX_PATH];
    // The handle is stale by now, and a length of 0 means that no loaded module has it.
    EXPECT_EQ(GetModuleFileNameW(module, path, MAX_PATH), 0u) << "the module is still loaded";
}

} // namespace
