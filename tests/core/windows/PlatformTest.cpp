/*
 * Exercises the Windows side of the core library against the real system: the current user's
 * registry, the module's own resources and version data, files in the documents folder, and window
 * messages. Settings are written through one object and read back through another, with raw
 * registry calls to check or prepare the stored form. Events posted from a worker thread arrive
 * only once the creating thread dispatches its messages.
 */
#include "core/platform/AsyncEventQueue.h"
#include "core/platform/FileEnumerator.h"
#include "core/platform/Files.h"
#include "core/platform/Module.h"
#include "core/platform/Threads.h"
#include "core/resources/Paths.h"
#include "core/resources/Resources.h"
#include "core/settings/SettingSerializer.h"
#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"
#include "core/version/VersionInfo.h"
#include "core/windows/WindowsModule.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>

namespace {

constexpr wchar_t productKey[] = LR"(Software\Orvendale\Nocta\1.0)";

void dispatchMessages() {
    // Drains the messages for all windows of this thread and returns when none is left, where
    // GetMessageW would wait.
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
        DispatchMessageW(&message);
}

bool queueClassIsRegistered() {
    WNDCLASSW windowClass;
    return GetClassInfoW(getModuleHandle(), L"OV_QueueWindow", &windowClass);
}

std::set<std::string> namesIn(const std::string& pattern, FileEnumerator::Mode mode) {
    std::set<std::string> names;
    const auto entries = createFileEnumerator(pattern, mode);
    while (entries->next())
        names.insert(entries->getName());
    EXPECT_FALSE(entries->next());
    return names;
}

struct EventLog {
    // The event arrives as members of the queue, which the next event replaces, so it is copied
    // during the call.
    void receive(void* sender) {
        const auto& queue = *static_cast<AsyncEventQueue*>(sender);
        events.emplace_back(queue.code, queue.data);
        threads.insert(getCurrentThreadId());
    }

    std::vector<std::pair<int, std::int64_t>> events;
    std::set<ThreadId> threads;
};

class Registry : public testing::Test {
protected:
    // Members are initialized before this body runs, so reader and writer already exist when the
    // key is deleted and must not depend on its being there. keyPath is declared first because
    // both are built from it.
    Registry() { RegDeleteTreeW(HKEY_CURRENT_USER, productKey); }
    ~Registry() override { RegDeleteTreeW(HKEY_CURRENT_USER, productKey); }

    const std::string keyPath = VersionInfo("Nocta").getRegistryKeyPath();
    const std::unique_ptr<SettingSerializer> reader = createRegistryReader(keyPath);
    const std::unique_ptr<SettingSerializer> writer = createRegistryWriter(keyPath);
};

TEST_F(Registry, SettingsRoundTrip) {
    EXPECT_EQ(reader->serializeInt("count", 0, 7), 7);

    std::vector<std::uint8_t> bytes{1, 0, 2, 3, 4};
    writer->serializeInt("count", -5, 0);
    writer->serializeBool("flag", true, false);
    writer->serializeDouble("ratio", 0.1, 0);
    writer->serializeString("folder", "Präsets 夜", "");
    writer->serializeBinary("bytes", bytes);

    std::vector<std::uint8_t> readBytes{9};
    reader->serializeBinary("bytes", readBytes);
    EXPECT_EQ(readBytes, bytes);
    EXPECT_EQ(reader->serializeInt("count", 0, 0), -5);
    EXPECT_TRUE(reader->serializeBool("flag", false, false));
    EXPECT_EQ(reader->serializeDouble("ratio", 0, 0), 0.1);
    EXPECT_EQ(reader->serializeString("folder", "", ""), "Präsets 夜");

    // Doubles are stored as text, so "ratio" is a string value and an integer read falls back to
    // the default, 7.
    EXPECT_EQ(reader->serializeInt("ratio", 0, 7), 7) << "a value of another type counts as missing";
    EXPECT_EQ(reader->serializeDouble("folder", 0, 2.5), 2.5);

    wchar_t stored[16] = {};
    DWORD size = sizeof stored;
    RegGetValueW(HKEY_CURRENT_USER, productKey, L"ratio", RRF_RT_REG_SZ, nullptr, stored, &size);
    EXPECT_STREQ(stored, L"0.1");
}

TEST_F(Registry, TextsEndAtTheirStoredLength) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, productKey, &key), ERROR_SUCCESS);
    // Three of the six characters are stored, without a terminator, so the reader must go by the
    // stored length. The empty value below has zero bytes, yet it exists and so does not yield the
    // default.
    RegSetValueExW(key, L"unterminated", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"abcdef"), 3 * sizeof(wchar_t));
    RegSetValueExW(key, L"empty", 0, REG_SZ, nullptr, 0);
    RegCloseKey(key);
    EXPECT_EQ(reader->serializeString("unterminated", "", "default"), "abc");
    EXPECT_EQ(reader->serializeString("empty", "", "default"), "");
}

TEST(Module, ServesItsResourcesAndVersionBlock) {
    EXPECT_EQ(findResource("Greeting.txt"), "hello");
    EXPECT_FALSE(resourceExists("Farewell.txt"));
    EXPECT_EQ(readModuleVersionString(VersionField::companyName), "Orvendale");
    EXPECT_EQ(readModuleVersionString(VersionField::comments), "");
    EXPECT_EQ(readModuleVersionString(VersionField::companyName, R"(C:\missing.dll)"), "");
    EXPECT_TRUE(VersionInfo("Nocta").getLegalNotice().starts_with("Copyright ©"));
}

TEST(Files, WorkUnderANonAsciiPath) {
    const std::string folder = getDocumentsFolder("Zoë 夜");
    ASSERT_TRUE(createFolders(folder + "Gruppe ü"));
    BinaryFileWriter writer(folder + "größe.ovp");
    writer.writeInt(42);
    ASSERT_TRUE(writer.close());

    EXPECT_EQ(BinaryFileReader(folder + "größe.ovp").readInt(), 42);
    EXPECT_FALSE(fileExists(folder + "Gruppe ü"));
    EXPECT_EQ(namesIn(folder + "*", FileEnumerator::Mode::files), std::set<std::string>{"größe.ovp"});
    // Folder mode reports "." and ".." too, so a caller that descends must skip them.
    EXPECT_EQ(namesIn(folder + "*", FileEnumerator::Mode::folders), (std::set<std::string>{".", "..", "Gruppe ü"}));
    EXPECT_TRUE(namesIn(folder + "*.none", FileEnumerator::Mode::files).empty());
    removePath(folder);
}

TEST(AsyncEventQueue, DeliversInOrderOnTheCreatingThread) {
    EventLog log;
    auto queue = createAsyncEventQueue();
    auto other = createAsyncEventQueue();
    queue->received.addHandler(&log, &EventLog::receive);

    const decltype(log.events) events{{2, -1}, {-7, 1LL << 40}, {0, 0}};
    // join() makes sure that all three events are posted before dispatching starts. 1LL << 40 does
    // not fit in 32 bits, so the data must travel in full width.
    std::thread([&] {
        for (const auto& [code, data] : events)
            queue->post(code, data);
    }).join();
    dispatchMessages();
    EXPECT_EQ(log.events, events);
    EXPECT_EQ(log.threads, std::set{getCurrentThreadId()});

    queue.reset();
    // Queues share one window class, which goes with the last of them.
    EXPECT_TRUE(queueClassIsRegistered());
    other.reset();
    EXPECT_FALSE(queueClassIsRegistered());
}

TEST(AsyncEventQueue, DestroyedOnAnotherThreadItDeliversNothingMore) {
    EventLog log;
    auto queue = createAsyncEventQueue();
    queue->received.addHandler(&log, &EventLog::receive);
    queue->post(1, 1);
    // Windows lets only the creating thread destroy a window, so this one can close only when that
    // thread dispatches again. The event still waiting must not reach the handler.
    std::thread([&] { queue.reset(); }).join();
    dispatchMessages();
    EXPECT_TRUE(log.events.empty());
    // UnregisterClassW fails while a window of the class exists, so success shows that the window
    // is gone.
    EXPECT_TRUE(UnregisterClassW(L"OV_QueueWindow", getModuleHandle())) << "the window has closed itself";
}

} // namespace
