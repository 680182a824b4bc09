#pragma once

#include "core/platform/Desktop.h"
#include "core/platform/Module.h"
#include "core/settings/SettingSerializer.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The controls of the platform that the portable tests run on. Each test starts with a fresh one.
namespace standIn {

/// What the module and the desktop answer, and what they were asked to do.
struct Machine {
    std::string modulePath = R"(C:\Plug-ins\Nocta.dll)";
    std::string hostProgramPath = R"(C:\Host\Host.exe)";
    std::map<VersionField, std::string> versionBlock;
    bool threadsShowWindows = true;
    bool eventQueuesAreFull = false; ///< Every post to an `AsyncEventQueue` is lost.
    MonitorSize largestMonitor{1920, 1080};
    std::vector<std::string> shellOpened;
};

Machine& machine();

/// The millisecond counter moves only when a test moves it.
void advanceClock(std::uint32_t milliseconds);

/// Delivers what was posted to the event queues that this thread made, as a message loop would.
void dispatchEvents();

/// A folder of the test's own, with a trailing separator. The user's special folders lie inside it.
std::string scratchFolder();

/// Writes settings below either root; the product itself only writes the current user's.
std::unique_ptr<SettingSerializer> settingsWriter(const std::string& keyPath, RegistryRoot root);

/// Forgets the settings, removes the scratch folder and restores `machine` and the display preferences.
void reset();

void clearSettings();
void removeScratchFolder();

} // namespace standIn
