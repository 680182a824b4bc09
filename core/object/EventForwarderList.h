#pragma once

#include "core/object/UpdatedObject.h"

#include <cstdint>
#include <memory>
#include <vector>

/// Delivers values to listeners once the list is unlocked: each pending entry once, in the order they became pending.
///
/// Only `addEntry` allocates, so the audio thread may post and deliver.
class EventForwarderList final : public UpdatedObject {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void valueDelivered(std::int32_t value) = 0;
    };

    struct Entry {
        void deliver();

        Listener& listener;
        bool pending = false;
        std::int32_t value = 0;
    };

    /// The entry lives as long as the list.
    Entry& addEntry(Listener& listener);

    /// Gives the entry a value, marks it pending and requests the update.
    void post(Entry& entry, std::int32_t value);

private:
    void update() override;

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<Entry*> pendingEntries;
};
