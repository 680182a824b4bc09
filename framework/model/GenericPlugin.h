#pragma once

#include "core/platform/Threads.h"
#include "dsp/wave/Environment.h"
#include "framework/midi/MidiMessageReceiver.h"
#include "framework/processor/GenericPluginBase.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class AsyncEventQueue;
class BinaryDataReader;
class CombinedLevelSource;
class ControllerMapping;
class DisplayProxies;
class PresetEntry;
class PresetManager;
class SettingSerializer;
class VersionInfo;
struct ComponentGroup;
struct SharedObjects;

/// In logical pixels.
struct InterfaceSize {
    int width = 0;
    int height = 0;

    bool operator==(const InterfaceSize&) const = default;
};

/// The half of a plug-in that the host and the editor talk to: parameter values, the current preset, undo and A/B,
/// settings and display data. It processes no audio.
///
/// It belongs to one user-interface thread, and its functions run there unless they say otherwise. Parameters may be
/// set on any thread, the audio thread included: that road neither allocates nor locks.
///
/// A product's constructor builds its parameters, calls `initialize`, and ends with `loadDefaultPreset`. Its
/// destructor calls `shutDown`.
class GenericPlugin : public GenericPluginBase, public MidiMessageReceiver {
public:
    class Adapter;
    class Listener;
    class PresetInfo;
    class SettingsBase;
    class Settings;
    class SharedSettings;
    struct StateRecord;
    class StateList;
    class UndoHistory;
    class CompareStates;

    /// What the listener is told. The numbers are negative, which leaves the others to the editor.
    enum class ListenerEvent : std::int32_t {
        parameterChanged = -1025, ///< With the index, or `allParameters`.
        presetChanged = -1026,    ///< The current preset's name or file.
        midiReceived = -1027,     ///< With the code of a processor event. Posted by the host adapter.
        stateRestored = -1028,    ///< By undo, redo or A/B.
        controllerMapChanged = -1029,
        channelCountChanged = -1030
    };

    enum class PluginType { effect, instrument, filter, delay, dynamics, equalizer, distortion, analyzer, reverb };

    /// What a host may ask `getDisplayData` for. It may also name kinds that are not listed.
    enum class DisplayDataKind { frequencyResponse = 0, transferCurve = 3 };

    enum class Axis { width, height };

    /// As the kind of a preset manager: the one for whole presets.
    static constexpr int mainPresets = -1;
    /// As the length for `setPresetName`.
    static constexpr int wholeName = -1;

    ~GenericPlugin() override;

    // The product

    /// The four characters that begin its presets and name it to hosts.
    virtual std::string getStateMagic() const = 0;
    virtual PluginType getPluginType() const;
    /// Maps each input to an output. False, and nothing is written, for a kind that the product does not serve.
    virtual bool getDisplayData(DisplayDataKind kind, std::span<const float> input, std::span<float> output) const;

    // What all models of the process share

    const VersionInfo& getVersionInfo() const;
    SharedSettings& getSharedSettings() const;
    /// Written into presets, and the newest version that is read.
    int getPresetVersion() const;
    /// Empty when no help is installed.
    const std::string& getHelpFileName() const;
    /// The user wants a side-chain input only from the VST 2 variants that are named for it.
    bool defaultsToNoSideChain() const;
    /// Stores all settings and the preset root.
    void writeProductSettings();

    ControllerMapping& getControllerMap() const;
    /// False, and the map stays, when the user has saved none or it is damaged.
    virtual bool loadControllerMap();
    virtual bool saveControllerMap();
    virtual void loadFactoryControllerMap();

    // The host

    /// Waits until no other instance is telling the old adapter of a change of the controller map.
    void setAdapter(Adapter* newAdapter);
    Adapter* getAdapter() const { return adapter; }
    /// For an adapter that is about to go, on any thread: forgets it, closes the event queue for good, and waits for
    /// an event that the user-interface thread is still delivering.
    void leaveHost();

    /// The thread that made the model, or that last attached a listener. Any thread may ask.
    bool isUserInterfaceThread() const { return uiThread == getCurrentThreadId(); }
    /// Whether the user-interface thread is known to dispatch messages. Any thread.
    bool hasEventQueue() const { return eventQueue != nullptr; }

    float getSampleRate() const { return sampleRate; }
    /// Refreshes the latency after a change. A rate that is not finite and positive is ignored. Any thread.
    void setSampleRate(float rate);

    /// In frames. Any thread.
    int getLatency() const { return latency; }
    /// A product with latency works it out again here, and calls `setLatency`.
    virtual void refreshLatency() {}
    /// Has the user-interface thread tell the host of the latency that the processor plays now. Safe on the audio
    /// thread. While the model knows of no thread that runs a message loop, it can tell nothing from there.
    void processorLatencyChanged();

    /// A count that the product cannot have is ignored.
    void setChannelCount(int count);

    /// Has the user-interface thread load that preset, if the user has enabled program changes. Safe on the audio
    /// thread. While the model knows of no thread that runs a message loop, the newest request waits for one: for
    /// the first editor to attach.
    void requestProgramChange(int bank, int program);

    /// Hands the message to the adapter, for the processor. Any thread.
    void receive(const MidiEvent& message) override;

    // Parameters, on any thread

    /// Changes inside a bracket are reported as one, when the outermost closes.
    void beginParameterChange() override { ++changeBracket; }
    void endParameterChange() override;
    void parameterChanged(int index, float value, ChangeFlags flags) override;

    /// For the product's construction. Sets of one name share an id.
    int registerSet(std::string_view setName) override;
    /// By id. The first is empty, and stands for the parameters outside any set.
    const std::vector<std::string>& getSetNames() const { return setNames; }

    // The editor

    /// Attaches the editor, or detaches it with null, and waits until no call into the old one is running. So the
    /// caller must not hold that editor's interface lock. An editor's thread becomes the user-interface thread.
    void setListener(Listener* newListener);
    /// For comparing only: use `postToListener` to call it. Any thread.
    const Listener* getListener() const { return listener; }
    /// Safe on the audio thread.
    void postToListener(ListenerEvent event, int argument = 0);

    virtual bool hasEditor() const { return false; }
    virtual bool isResizable() const { return false; }
    /// The sizes that the user can choose from, the smallest first.
    virtual std::span<const InterfaceSize> getInterfaceLayouts() const { return {}; }
    /// What each of up to 16 optional panels adds to the editor's size.
    virtual std::span<const InterfaceSize> getInterfacePanels() const { return {}; }
    /// 0 for a layout that does not exist.
    virtual int getLayoutDimension(int layout, Axis axis) const;

    /// The base answers with the current layout or the custom size, and the open panels.
    virtual int getEditorWidth() const;
    virtual int getEditorHeight() const;
    virtual int getMaxEditorWidth() const;
    virtual int getMaxEditorHeight() const;
    /// The size nearest to `wanted` that the editor can take.
    virtual InterfaceSize getInterfaceSize(InterfaceSize wanted) const;
    /// Stores the editor's size as the custom size, if it is resizable.
    void setInterfaceSize(InterfaceSize size);

    Settings& getSettings() const { return *settings; }
    UndoHistory& getUndoHistory() const { return *undoHistory; }
    CompareStates& getCompareStates() const { return *compareStates; }

    /// Leaves the record's label alone.
    void captureState(StateRecord& record) const;
    void restoreState(const StateRecord& record);

    // Display data. The editor uses these under its interface lock.

    DisplayProxies& getDisplayProxies() const { return *displayProxies; }
    /// One of the per-channel level sources, over all the channels that there are at any moment.
    CombinedLevelSource& getCombinedLevelSource(int source);
    /// The oldest MIDI event that the editor has not seen.
    std::optional<MidiEvent> takeEditorMidiEvent();

    // The two ends of the real-time exchange. They take the interface lock, and may run on any but the audio thread.

    void writeLevelResetRequests(BinaryDataWriter& writer);
    void handleProcessorData(BinaryDataReader& reader);

    // Presets

    PresetInfo& getPresetInfo() const { return *presetInfo; }
    /// `kind` is `mainPresets` or the index of a component group.
    virtual PresetManager& getPresetManager(int kind = mainPresets) const;
    virtual std::string getPresetExtension() const { return ".ovp"; }
    virtual std::string getDefaultPresetName() const;
    PresetEntry makeDefaultPresetEntry() const;

    /// False, and nothing changes, when the file cannot be read. Interface parameters keep their values.
    [[nodiscard]] bool loadPreset(const PresetEntry& entry);
    /// Saves everything, or rewrites the parameters in [first, first + count), and makes it the current preset.
    [[nodiscard]] virtual bool savePreset(const PresetEntry& entry, int first = ParameterList::wholeList,
                                          int count = 0);
    [[nodiscard]] bool saveDefaultPreset();

    /// Takes a name from the host, unless it is the current one or a beginning of it at least `length` characters
    /// long, which is all that some hosts keep. The preset's file becomes that of the preset so named, if any.
    /// Reports nothing.
    virtual void setPresetName(const std::string& newName, int length = wholeName);

    /// Remembers an interface parameter's value for new instances. Any other parameter is ignored.
    void saveInterfaceDefault(const AbstractPluginParameter& parameter);
    const ParameterList& getInterfaceParameters() const { return interfaceParameters; }

    /// Unpacks the factory presets and data, and rescans. False when not every preset could be written.
    [[nodiscard]] bool installFactoryContent(bool overwrite);

    std::span<const std::unique_ptr<ComponentGroup>> getComponentGroups() const { return componentGroups; }

protected:
    explicit GenericPlugin(int numChannels);

    /// The second stage of construction, in which the product's overrides can be called. The first model of the
    /// process also makes the shared objects, and installs the factory content where it is missing.
    void initialize(const std::string& productName);
    void shutDown();

    /// Declares a parameter part of the editor's appearance, which presets leave alone.
    void addInterfaceParameter(AbstractPluginParameter& parameter) { interfaceParameters.appendParameter(parameter); }
    /// After `initialize`. Its presets lie in `folder`, and carry `magic` and `version`.
    ComponentGroup& addComponentGroup(const std::string& folder, const std::string& extension, const std::string& magic,
                                      int version);

    /// Loads the default preset, if there is one, and with it the interface defaults.
    void loadDefaultPreset();

    /// For `createSharedObjects`, after the base's.
    void setPresetVersion(int version);

    /// Reports a change to the adapter, through the event queue when needed. Safe on the audio thread.
    void setLatency(int frames);

    /// Runs on the thread that set the parameter, which may be the audio thread.
    virtual void onParameterChanged(int /*index*/) {}

    /// For the first and the last model of the process, under a lock that all models share.
    virtual void createSharedObjects(const std::string& productName);
    virtual void releaseSharedObjects();
    virtual std::unique_ptr<SharedSettings> createSharedSettings(const VersionInfo& productInfo);
    virtual std::unique_ptr<Settings> createSettings();

    /// Reads the file into the parameters, and does nothing else.
    virtual bool readPreset(const PresetEntry& entry);
    virtual void readDisplayData(BinaryDataReader& reader);

private:
    class ListenerCall;
    class InterfaceLock;

    enum class QueuedEvent { latencyChanged, programChange, parameterChanged };
    static constexpr std::int64_t noProgramChange = -1;

    void startUpFirstModel();
    void readSettings();
    void serializeProductSettings(SettingSerializer& serializer);
    void serializePresetFolder(SettingSerializer& serializer);
    std::string dataFilePath(const std::string& fileName) const;
    void controllerMapChanged();

    void openEventQueue();
    /// Waits for the posts that are under way; later ones find no queue.
    void closeEventQueues();
    void waitForQueueUsers() const;
    void postWaitingProgramChange();
    void handleQueuedEvent(void* queue);
    /// Handles the event now, unless there is a user-interface thread to post it to and this is another.
    void sendToUserInterfaceThread(QueuedEvent event, std::int64_t data);
    void handleEvent(QueuedEvent event, std::int64_t data);

    bool loadValues(const PresetEntry& entry);
    void reportPresetChange();

    SharedObjects* shared = nullptr; ///< Set between `initialize` and `shutDown`.
    std::unique_ptr<Settings> settings;
    std::unique_ptr<PresetInfo> presetInfo;
    std::unique_ptr<UndoHistory> undoHistory;
    std::unique_ptr<CompareStates> compareStates;
    std::unique_ptr<DisplayProxies> displayProxies;
    std::deque<MidiEvent> editorMidiEvents;
    std::vector<std::unique_ptr<ComponentGroup>> componentGroups;
    std::vector<std::string> setNames{std::string()};
    ParameterList interfaceParameters{*this};
    bool loadingDefaults = false;

    /// Those of earlier user-interface threads stay, since another thread may be posting to one.
    std::vector<std::unique_ptr<AsyncEventQueue>> eventQueues;
    std::atomic<AsyncEventQueue*> eventQueue{nullptr};
    std::atomic<int> queueUsers{0}; ///< Threads that are posting to a queue they found.
    std::atomic<ThreadId> uiThread;
    /// A program change as the queue carries it, or `noProgramChange`.
    std::atomic<std::int64_t> waitingProgramChange{noProgramChange};
    std::atomic<Adapter*> adapter{nullptr};
    std::atomic<Listener*> listener{nullptr};
    std::atomic<int> busy{0}; ///< How many calls into the listener are running.
    std::atomic<bool> discardEditorMidi{false};

    std::atomic<int> changeBracket{0};
    std::atomic<bool> changesPending{false};
    std::atomic<bool> presetLoaded{false};
    std::atomic<int> latency{0};
    std::atomic<float> sampleRate{wave::Environment::defaultSampleRate};
};
