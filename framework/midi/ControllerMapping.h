#pragma once

#include "core/object/NotifyEvent.h"
#include "core/object/UpdatedObject.h"
#include "core/platform/CriticalSection.h"

#include <array>
#include <atomic>
#include <string>

class BinaryDataReader;
class BinaryDataWriter;

/// Says what each MIDI controller moves: a parameter, a `ControllerTarget`, or nothing.
///
/// Any thread may call anything. Looking up and writing take no lock, so the audio thread may look up. A change holds
/// `getLock()` until `changed` has fired; hold it too while adding or removing a handler.
class ControllerMapping final : public UpdatedObject, public LockedObject {
public:
    static constexpr int numControllers = 128;
    /// Stands for no controller and for no parameter.
    static constexpr int none = -1;
    /// The index of the owner's first `ControllerTarget`. Parameters lie below it.
    static constexpr int firstTargetIndex = 0x100000;

    ControllerMapping();

    /// `none` also for a number that is no controller. An entry may come from a file, so check it before indexing.
    int getEntry(int controller) const;
    /// The first controller that moves `index`, or `none`.
    int findController(int index) const;

    void setEntry(int controller, int index);

    /// Gives a parameter its one controller. With `none` for either, it only removes the other's assignment.
    void assign(int controller, int index);
    void clearAll();

    /// Writes the "OVCM" block: the tag, the version 1, and 128 indices.
    void write(BinaryDataWriter& writer) const;
    /// False, and nothing changes, unless the reader holds a whole block. The version is not checked.
    [[nodiscard]] bool read(BinaryDataReader& reader);

    /// Fired with the map as its argument, once for each operation that changed something.
    NotifyEvent changed;

private:
    EventForwarder changedForwarder{changed, *this, this};
    std::array<std::atomic<int>, numControllers> entries;
};

[[nodiscard]] bool readControllerMapFile(ControllerMapping& map, const std::string& path);
[[nodiscard]] bool writeControllerMapFile(const ControllerMapping& map, const std::string& path);
