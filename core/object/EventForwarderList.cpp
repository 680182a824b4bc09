/*
 * Queues entries and hands their values to listeners from `update`. Posting an entry again before
 * its delivery only replaces the value.
 */
#include "core/object/EventForwarderList.h"

void EventForwarderList::Entry::deliver() {
    listener.valueDelivered(value);
    pending = false;
}

EventForwarderList::Entry& EventForwarderList::addEntry(Listener& listener) {
    entries.push_back(std::make_unique<Entry>(Entry{listener}));
    // An entry is queued at most once at a time, so this capacity spares `post` any reallocation.
    pendingEntries.reserve(entries.capacity());
    return *entries.back();
}

void EventForwarderList::post(Entry& entry, std::int32_t value) {
    entry.value = value;
    if (!entry.pending) {
        entry.pending = true;
        pendingEntries.push_back(&entry);
    }
    requestUpdate();
}

void EventForwarderList::update() {
    // A listener may post further entries meanwhile.
    while (!pendingEntries.empty()) {
        Entry* entry = pendingEntries.front();
        pendingEntries.erase(pendingEntries.begin());
        entry->deliver();
    }
}
