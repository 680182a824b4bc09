/*
 * Maps each target's name to a function that builds it, so that the fuzzer and the replay test can
 * pick a target by name or position.
 */
#include "tests/fuzz/FuzzTarget.h"

#include "tests/fuzz/FileTargets.h"
#include "tests/fuzz/HostTargets.h"

namespace {

// One plain function per type lets the table be constexpr, and no target exists until its entry is
// called.
template <typename Target>
std::unique_ptr<FuzzTarget> create() {
    return std::make_unique<Target>();
}

constexpr FuzzTarget::Entry targets[] = {
    {"preset", create<PresetTarget>},
    {"preset_map", create<PresetMapTarget>},
    {"controller_map", create<ControllerMapTarget>},
    {"archive", create<ArchiveTarget>},
    {"algorithm", create<AlgorithmTarget>},
    {"png", create<PngTarget>},
    {"component_state", create<ComponentStateTarget>},
    {"controller_state", create<ControllerStateTarget>},
    {"message", create<MessageTarget>},
    {"display_data", create<DisplayDataTarget>},
    {"typed_value", create<TypedValueTarget>},
};

} // namespace

std::span<const FuzzTarget::Entry> FuzzTarget::all() {
    return targets;
}
