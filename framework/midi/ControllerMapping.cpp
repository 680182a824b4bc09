/*
 * Keeps one atomic index per controller, and saves and loads them all as a tagged block. Changes
 * to the entries go through `setEntry`, which requests the event only when a value differs.
 * Operations on several entries hold a `Burst` around those calls, so bursts nest, and the lock
 * must let its own thread in again.
 */
#include "framework/midi/ControllerMapping.h"

#include "core/streams/BinaryDataReader.h"
#include "core/streams/BinaryDataWriter.h"

#include <algorithm>

namespace {

constexpr char blockTag[] = "OVCM";
constexpr int blockVersion = 1;

bool isController(int number) {
    return number >= 0 && number < ControllerMapping::numControllers;
}

/// Makes several changes one: other threads wait, and the event fires at the end.
class Burst {
public:
    explicit Burst(ControllerMapping& map) : exclusive(map.getLock()), heldBack(map) {}

private:
    // Members are destroyed in reverse order, so the event fires while the lock is still held.
    // Keep this one first.
    ScopedLock exclusive;
    UpdatedObject::Lock heldBack;
};

} // namespace

ControllerMapping::ControllerMapping() {
    // An entry of 0 would mean parameter 0, so the entries must not start at zero.
    for (auto& entry : entries)
        entry = none;
}

int ControllerMapping::getEntry(int controller) const {
    return isController(controller) ? entries[controller].load() : none;
}

int ControllerMapping::findController(int index) const {
    // Without this check, the search would return the first unassigned controller.
    if (index == none)
        return none;
    const auto found = std::ranges::find_if(entries, [index](const auto& entry) { return entry == index; });
    return found == entries.end() ? none : static_cast<int>(found - entries.begin());
}

void ControllerMapping::setEntry(int controller, int index) {
    if (!isController(controller))
        return;
    const Burst burst(*this);
    // Any negative index, such as -5 from a file, is stored as `none`.
    index = std::max(index, none);
    if (entries[controller].exchange(index) != index)
        changedForwarder.request();
}

void ControllerMapping::assign(int controller, int index) {
    if (controller != none && !isController(controller))
        return;
    const Burst burst(*this);
    if (controller != none && getEntry(controller) == index)
        return;
    // The old controller is released first. If parameter 5 moved from controller 20 to 7 in the
    // other order, the search would find 7 and clear the new assignment. Where either number is
    // `none`, `setEntry` ignores it as a controller.
    setEntry(findController(index), none);
    setEntry(controller, index);
}

void ControllerMapping::clearAll() {
    const Burst burst(*this);
    for (int controller = 0; controller < numControllers; ++controller)
        setEntry(controller, none);
}

void ControllerMapping::write(BinaryDataWriter& writer) const {
    writer.writeTag(blockTag, blockVersion);
    for (const auto& entry : entries)
        writer.writeInt(entry);
}

bool ControllerMapping::read(BinaryDataReader& reader) {
    if (reader.readTag() != blockTag)
        return false;
    // The indices are gathered here first, so a block that ends early leaves the map as it was.
    std::array<int, numControllers> stored{};
    for (int& index : stored)
        index = reader.readInt();
    if (!reader.good())
        return false;

    const Burst burst(*this);
    for (int controller = 0; controller < numControllers; ++controller)
        setEntry(controller, stored[controller]);
    return true;
}

bool readControllerMapFile(ControllerMapping& map, const std::string& path) {
    BinaryFileReader reader(path);
    return map.read(reader);
}

bool writeControllerMapFile(const ControllerMapping& map, const std::string& path) {
    BinaryFileWriter writer(path);
    map.write(writer);
    return writer.close();
}
