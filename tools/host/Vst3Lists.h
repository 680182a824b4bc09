/*
 * Keeps a block's parameter changes and events in plain containers, which the owner fills directly
 * and the plug-in reads by index through the SDK's interfaces. `Changes` files points under one
 * `Queue` for each parameter ID. Releasing the last reference destroys nothing, so the owner must
 * outlive the plug-in's use of the pointers.
 */
#pragma once

// What a VST 3 host hands to `process`. Debian's copy of the SDK lacks these hosting classes.

#include <pluginterfaces/vst/ivstevents.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <algorithm>
#include <deque>
#include <tuple>
#include <vector>

namespace vst3Host {

using namespace Steinberg;

/// An implementation of the interfaces that its creator owns, and that only counts its references.
template <typename... Interfaces>
struct Borrowed : Interfaces... {
    // Tries the interfaces in turn. The cast picks the matching base's own address, and without a
    // match the pointer stays null.
    tresult PLUGIN_API queryInterface(const TUID id, void** object) override {
        *object = nullptr;
        ((*object = FUnknownPrivate::iidEqual(id, Interfaces::iid) ? static_cast<Interfaces*>(this) : *object), ...);
        references += *object ? 1 : 0;
        return *object ? kResultOk : kNoInterface;
    }
    uint32 PLUGIN_API addRef() override { return ++references; }
    uint32 PLUGIN_API release() override { return --references; }

    // Counts only what others hold, not the owner: one `addRef` and its `release` lead from 0 to 1
    // and back.
    uint32 references = 0;
};

/// Adding a point allocates nothing once its queue exists.
struct Changes final : Borrowed<Vst::IParameterChanges> {
    struct Point {
        Vst::ParamID id;
        int32 offset;
        double value;
    };

    struct Queue final : Borrowed<Vst::IParamValueQueue> {
        // The first 16 points fit without another allocation.
        explicit Queue(Vst::ParamID id) : id(id) { points.reserve(16); }
        Vst::ParamID PLUGIN_API getParameterId() override { return id; }
        int32 PLUGIN_API getPointCount() override { return static_cast<int32>(points.size()); }
        tresult PLUGIN_API getPoint(int32 index, int32& offset, double& value) override {
            std::tie(offset, value) = points.at(index);
            return kResultOk;
        }
        // Appends without sorting, so points read back in the order they were added, and `last`
        // returns the latest addition.
        tresult PLUGIN_API addPoint(int32 offset, double value, int32&) override {
            points.emplace_back(offset, value);
            return kResultOk;
        }

        Vst::ParamID id;
        std::vector<std::pair<int32, double>> points;
    };

    Changes(std::initializer_list<Point> points = {}) {
        for (const Point& point : points)
            queue(point.id).points.emplace_back(point.offset, point.value);
    }

    int32 PLUGIN_API getParameterCount() override { return static_cast<int32>(queues.size()); }
    Vst::IParamValueQueue* PLUGIN_API getParameterData(int32 index) override { return &queues.at(index); }
    Vst::IParamValueQueue* PLUGIN_API addParameterData(const Vst::ParamID& id, int32&) override { return &queue(id); }

    // Adds an empty queue for an unknown ID, so even `last` can raise the parameter count.
    Queue& queue(Vst::ParamID id) {
        const auto found = std::ranges::find(queues, id, &Queue::id);
        return found == queues.end() ? queues.emplace_back(id) : *found;
    }
    /// -1 without a point.
    double last(Vst::ParamID id) { return queue(id).points.empty() ? -1.0 : queue(id).points.back().second; }

    // A deque, because appending leaves pointers to earlier queues valid. A vector could move them
    // while the plug-in holds one.
    std::deque<Queue> queues;
};

struct Events final : Borrowed<Vst::IEventList> {
    int32 PLUGIN_API getEventCount() override { return static_cast<int32>(list.size()); }
    tresult PLUGIN_API getEvent(int32 index, Vst::Event& event) override {
        event = list.at(index);
        return kResultOk;
    }
    tresult PLUGIN_API addEvent(Vst::Event&) override { return kNotImplemented; }

    std::vector<Vst::Event> list;
};

} // namespace vst3Host
