// How a model's changes reach the host adapter and the editor, whichever thread they happen on.

#include "framework/model/GenericPlugin.h"

#include "core/platform/AsyncEventQueue.h"
#include "framework/model/Adapter.h"
#include "framework/model/ListenerCall.h"
#include "framework/model/PresetInfo.h"
#include "framework/model/SharedObjects.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <thread>

namespace {

/// In a queued parameter change, in place of an index: all parameters, after a preset or a restored state.
constexpr int allParametersLoaded = -2;

/// A queued program change has the bank above the program.
constexpr int programBits = 8;
constexpr int programMask = (1 << programBits) - 1;

constexpr int detachPollMs = 50;

/// Holds off the closing of the queues while a thread posts to the one it found. Costs two atomic additions.
class QueueUse {
public:
    QueueUse(std::atomic<int>& users, const std::atomic<AsyncEventQueue*>& current) : users(users) {
        // Counted before the queue is read, so that closing, which clears the pointer before it waits for the
        // count, cannot miss a thread that found the queue.
        ++users;
        queue_ = current;
    }

    ~QueueUse() { --users; }

    QueueUse(const QueueUse&) = delete;
    QueueUse& operator=(const QueueUse&) = delete;

    AsyncEventQueue* queue() const { return queue_; }

private:
    std::atomic<int>& users;
    AsyncEventQueue* queue_ = nullptr;
};

} // namespace

void GenericPlugin::parameterChanged(int index, float value, ChangeFlags flags) {
    getParameter(index).applyValue(value);
    onParameterChanged(index);
    presetInfo->setModified(true);

    if (changeBracket != 0) {
        changesPending = true;
        // Another thread may have closed the bracket before it could see the flag.
        if (changeBracket != 0)
            return;
    }
    if (flags != ChangeFlags::fromHost)
        sendToUserInterfaceThread(QueuedEvent::parameterChanged, index);
    postToListener(ListenerEvent::parameterChanged, index);
}

void GenericPlugin::endParameterChange() {
    if (--changeBracket != 0)
        return;

    const bool loaded = presetLoaded.exchange(false);
    if (changesPending.exchange(false)) {
        sendToUserInterfaceThread(QueuedEvent::parameterChanged, loaded ? allParametersLoaded : allParameters);
        postToListener(ListenerEvent::parameterChanged, allParameters);
    }
}

void GenericPlugin::setSampleRate(float rate) {
    if (!std::isfinite(rate) || rate <= 0.0f || std::abs(rate - sampleRate) <= FLT_EPSILON)
        return;
    sampleRate = rate;
    refreshLatency();
}

void GenericPlugin::setLatency(int frames) {
    if (latency.exchange(frames) != frames)
        sendToUserInterfaceThread(QueuedEvent::latencyChanged, 0);
}

void GenericPlugin::processorLatencyChanged() {
    // Always through the queue, also on the user-interface thread: a host that processes there would otherwise be
    // told from inside its own call to process, and may answer by suspending the plug-in in the middle of a block.
    if (const QueueUse use(queueUsers, eventQueue); adapter && use.queue())
        use.queue()->post(static_cast<int>(QueuedEvent::latencyChanged), 0);
}

void GenericPlugin::requestProgramChange(int bank, int program) {
    if (!shared->settings->enableMidiProgramChanges)
        return;
    // Loading a preset reads a file, which the audio thread must not; so it waits for a thread with a queue.
    waitingProgramChange = std::int64_t{bank} << programBits | (program & programMask);
    postWaitingProgramChange();
}

void GenericPlugin::postWaitingProgramChange() {
    // Whichever of the audio thread and a thread that opens a queue comes second posts it, and only once.
    if (const QueueUse use(queueUsers, eventQueue); use.queue()) {
        if (const std::int64_t data = waitingProgramChange.exchange(noProgramChange); data != noProgramChange)
            use.queue()->post(static_cast<int>(QueuedEvent::programChange), data);
    }
}

void GenericPlugin::receive(const MidiEvent& message) {
    if (Adapter* host = adapter)
        host->sendMidiMessage(message);
}

void GenericPlugin::setAdapter(Adapter* newAdapter) {
    // Another instance holds this while its change of the map reaches the adapter.
    const ScopedLock hold(shared->controllerMap.getLock());
    adapter = newAdapter;
}

void GenericPlugin::leaveHost() {
    setAdapter(nullptr);
    closeEventQueues();
}

void GenericPlugin::controllerMapChanged() {
    shared->controllerMapIsUnsaved = true;
    if (Adapter* host = adapter)
        host->controllerMapChanged();
    postToListener(ListenerEvent::controllerMapChanged);
}

void GenericPlugin::reportPresetChange() {
    if (Adapter* host = adapter)
        host->presetNameChanged();
    postToListener(ListenerEvent::presetChanged);
}

void GenericPlugin::openEventQueue() {
    AsyncEventQueue& queue = *eventQueues.emplace_back(createAsyncEventQueue());
    queue.received.setPrimaryHandler(this, &GenericPlugin::handleQueuedEvent);
    eventQueue = &queue;
}

void GenericPlugin::closeEventQueues() {
    if (eventQueues.empty())
        return;

    // A thread that found an older queue before the newest was opened may still be posting to it.
    waitForQueueUsers();
    // Each waits for a delivery that another thread is making. The older go first, since they hand on to the newest.
    std::unique_ptr<AsyncEventQueue> newest = std::move(eventQueues.back());
    eventQueues.pop_back();
    for (auto& queue : eventQueues)
        queue.reset();
    eventQueues.clear();

    // Whoever comes now finds no queue, and whoever found it is counted.
    eventQueue = nullptr;
    waitForQueueUsers();
    newest.reset();
}

void GenericPlugin::waitForQueueUsers() const {
    // A post takes a few microseconds, and the audio thread only ever posts, so it never waits for this thread.
    while (queueUsers != 0)
        std::this_thread::yield();
}

void GenericPlugin::sendToUserInterfaceThread(QueuedEvent event, std::int64_t data) {
    if (!adapter && event != QueuedEvent::programChange)
        return;
    if (!isUserInterfaceThread()) {
        if (const QueueUse use(queueUsers, eventQueue); use.queue()) {
            use.queue()->post(static_cast<int>(event), data);
            return;
        }
    }
    // Outside the count: the handler may take long, and closing waits for the count.
    handleEvent(event, data);
}

void GenericPlugin::handleQueuedEvent(void* queue) {
    // The queue may be that of an earlier user-interface thread, which then hands the event on.
    const auto& source = *static_cast<const AsyncEventQueue*>(queue);
    sendToUserInterfaceThread(static_cast<QueuedEvent>(source.code), source.data);
}

void GenericPlugin::handleEvent(QueuedEvent event, std::int64_t data) {
    Adapter* host = adapter;
    const auto number = static_cast<int>(data);
    switch (event) {
    case QueuedEvent::latencyChanged:
        if (host)
            host->latencyChanged();
        break;
    case QueuedEvent::programChange:
        // Nobody is there to be told of a preset that does not load.
        if (const auto preset = getPresetManager().findPresetByProgram(number >> programBits, number & programMask))
            static_cast<void>(loadPreset(*preset));
        break;
    case QueuedEvent::parameterChanged:
        if (host)
            host->parameterChanged(std::max(number, allParameters), number == allParametersLoaded);
        break;
    }
}

void GenericPlugin::setListener(Listener* newListener) {
    if (newListener && (!isUserInterfaceThread() || !eventQueue)) {
        openEventQueue();
        uiThread = getCurrentThreadId();
        postWaitingProgramChange();
    }
    listener = newListener;
    discardEditorMidi = true;
    while (busy != 0)
        sleepMs(detachPollMs);
}

void GenericPlugin::postToListener(ListenerEvent event, int argument) {
    if (const ListenerCall call(*this); call.get())
        call.get()->postEvent(static_cast<std::int32_t>(event), argument);
}
