#pragma once

// The part of the VST 2.4 binary interface that the plug-in and its test host use, as laid out on x86-64. Every other
// host depends on these offsets and numbers, and no test of ours would notice a slip: hence the assertions.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vst2 {

/// Packs four characters with the first in the highest byte.
constexpr std::int32_t fourCharacterCode(std::string_view code) {
    std::uint32_t packed = 0;
    for (const char character : code)
        packed = packed << 8 | static_cast<std::uint8_t>(character);
    return static_cast<std::int32_t>(packed);
}

inline constexpr std::int32_t effectMagic = fourCharacterCode("VstP");
inline constexpr std::int32_t interfaceVersion = 2400;

/// What a host asks of an effect. The comments name the dispatcher's arguments.
enum class EffectOpcode : std::int32_t {
    open = 0,
    close = 1, ///< Destroys the effect.
    setProgram = 2,
    getProgram = 3,
    setProgramName = 4,      ///< pointer: text
    getProgramName = 5,      ///< pointer: buffer
    getParameterLabel = 6,   ///< index; pointer: buffer
    getParameterDisplay = 7, ///< index; pointer: buffer
    getParameterName = 8,    ///< index; pointer: buffer
    setSampleRate = 10,      ///< option: Hz
    setBlockSize = 11,       ///< value: frames
    mainsChanged = 12,       ///< value: 0 suspends, 1 resumes
    editGetRect = 13,        ///< pointer: where to store an `EditorRect*`
    editOpen = 14,           ///< pointer: the parent window
    editClose = 15,
    editIdle = 19,
    identify = 22,              ///< Answers `identityCode`.
    processEvents = 25,         ///< pointer: `EventList`
    canBeAutomated = 26,        ///< index
    stringToParameter = 27,     ///< index; pointer: text, or null to ask whether texts are taken
    getProgramNameIndexed = 29, ///< index; pointer: buffer
    getInputProperties = 33,    ///< index; pointer: `PinProperties`
    getOutputProperties = 34,   ///< index; pointer: `PinProperties`
    getPlugCategory = 35,
    getEffectName = 45,    ///< pointer: buffer
    getVendorString = 47,  ///< pointer: buffer
    getProductString = 48, ///< pointer: buffer
    getVendorVersion = 49,
    vendorSpecific = 50,
    canDo = 51, ///< pointer: text
    getVstVersion = 58,
    beginSetProgram = 67,
    endSetProgram = 68,
    startProcess = 71,
    stopProcess = 72
};

/// What an effect asks of its host.
enum class HostOpcode : std::int32_t {
    automate = 0, ///< index; option: the value
    version = 1,
    wantMidi = 6,          ///< value: 1
    getTime = 7,           ///< value: the `TimeInfo` flags wanted; answers a `TimeInfo*` or null
    ioChanged = 13,        ///< The latency or the pins changed.
    sizeWindow = 15,       ///< index: width; value: height
    getVendorString = 32,  ///< pointer: buffer
    getProductString = 33, ///< pointer: buffer
    getVendorVersion = 34,
    vendorSpecific = 35,
    canDo = 37, ///< pointer: text
    updateDisplay = 42,
    beginEdit = 43, ///< index
    endEdit = 44    ///< index
};

enum class PlugCategory : std::int32_t { unknown = 0, effect = 1, synth = 2, analysis = 3, mastering = 4, roomFx = 6 };

/// The answers to either side's `canDo`.
inline constexpr std::intptr_t canDoNo = -1;
inline constexpr std::intptr_t canDoUnknown = 0;
inline constexpr std::intptr_t canDoYes = 1;

inline constexpr std::int32_t identityCode = fourCharacterCode("NvEf");

/// The index and the value of the `vendorSpecific` request whose option is the host's content scale.
inline constexpr std::int32_t contentScaleIndex = fourCharacterCode("PreS");
inline constexpr std::int32_t contentScaleValue = fourCharacterCode("AeCs");

// The sizes of the host's text buffers, with the terminating zero.
inline constexpr std::size_t programNameSize = 24;
inline constexpr std::size_t effectNameSize = 32;
inline constexpr std::size_t vendorStringSize = 64;
inline constexpr std::size_t productStringSize = 64;

struct AEffect;

using HostCallback = std::intptr_t (*)(AEffect* effect, HostOpcode opcode, std::int32_t index, std::intptr_t value,
                                       void* pointer, float option);
using Dispatcher = std::intptr_t (*)(AEffect* effect, EffectOpcode opcode, std::int32_t index, std::intptr_t value,
                                     void* pointer, float option);
template <typename Sample>
using Process = void (*)(AEffect* effect, Sample** inputs, Sample** outputs, std::int32_t frames);

/// The type of the module's export "VSTPluginMain".
using EntryPoint = AEffect* (*)(HostCallback host);

/// The effect descriptor: all that a host holds of an effect.
struct AEffect {
    static constexpr std::int32_t hasEditor = 0x1;
    static constexpr std::int32_t canReplacing = 0x10;
    static constexpr std::int32_t isSynth = 0x100;

    std::int32_t magic = effectMagic;
    Dispatcher dispatcher = nullptr;
    Process<float> process = nullptr; ///< Adds to the outputs.
    void (*setParameter)(AEffect* effect, std::int32_t index, float value) = nullptr;
    float (*getParameter)(AEffect* effect, std::int32_t index) = nullptr;
    std::int32_t numPrograms = 0;
    std::int32_t numParams = 0;
    std::int32_t numInputs = 0;
    std::int32_t numOutputs = 0;
    std::int32_t flags = 0;
    std::intptr_t reservedForHost[2]{};
    std::int32_t initialDelay = 0; ///< The latency in frames.
    std::int32_t unused[2]{};
    float ioRatio = 1.0f;
    void* object = nullptr; ///< The effect's own.
    void* user = nullptr;   ///< The host's own.
    std::int32_t uniqueId = 0;
    std::int32_t version = 0;
    Process<float> processReplacing = nullptr;
    Process<double> processDoubleReplacing = nullptr;
    char future[56]{};
};

static_assert(sizeof(AEffect) == 192);
static_assert(offsetof(AEffect, numPrograms) == 40 && offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, initialDelay) == 80 && offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, uniqueId) == 112 && offsetof(AEffect, processReplacing) == 120);

/// In pixels.
struct EditorRect {
    std::int16_t top = 0;
    std::int16_t left = 0;
    std::int16_t bottom = 0;
    std::int16_t right = 0;
};

static_assert(sizeof(EditorRect) == 8);

/// Events of every type begin like this one, which is a MIDI message.
struct Event {
    static constexpr std::int32_t midiType = 1;

    std::int32_t type = midiType;
    std::int32_t byteSize = sizeof(Event);
    std::int32_t deltaFrames = 0; ///< From the start of the coming block.
    std::int32_t flags = 0;
    std::int32_t noteLength = 0;
    std::int32_t noteOffset = 0;
    std::uint8_t midiData[4]{};
    std::int8_t detune = 0;
    std::uint8_t noteOffVelocity = 0;
    std::uint8_t reserved[2]{};
};

static_assert(sizeof(Event) == 32 && offsetof(Event, midiData) == 24);

/// The head of a list of events. `numEvents` pointers to `Event` follow it in memory.
struct EventList {
    std::int32_t numEvents = 0;
    std::intptr_t reserved = 0;

    const Event* const* events() const { return reinterpret_cast<const Event* const*>(this + 1); }
};

static_assert(sizeof(EventList) == 16);

/// A list as a host lays it out.
template <std::size_t capacity>
struct EventBuffer {
    EventList head;
    const Event* events[capacity]{};
};

struct TimeInfo {
    static constexpr std::int32_t transportPlaying = 0x2;
    static constexpr std::int32_t ppqPosValid = 0x200;
    static constexpr std::int32_t tempoValid = 0x400;

    double samplePos = 0.0;
    double sampleRate = 0.0;
    double nanoSeconds = 0.0;
    double ppqPos = 0.0; ///< In quarter notes.
    double tempo = 0.0;  ///< In beats per minute.
    double barStartPos = 0.0;
    double cycleStartPos = 0.0;
    double cycleEndPos = 0.0;
    std::int32_t timeSigNumerator = 0;
    std::int32_t timeSigDenominator = 0;
    std::int32_t smpteOffset = 0;
    std::int32_t smpteFrameRate = 0;
    std::int32_t samplesToNextClock = 0;
    std::int32_t flags = 0;
};

static_assert(sizeof(TimeInfo) == 88 && offsetof(TimeInfo, ppqPos) == 24 && offsetof(TimeInfo, flags) == 84);

struct PinProperties {
    static constexpr std::int32_t isActive = 0x1;
    static constexpr std::int32_t isStereo = 0x2;

    enum class Arrangement : std::int32_t { mono = 0, stereo = 1 };

    char label[64]{};
    std::int32_t flags = 0;
    Arrangement arrangement = Arrangement::mono;
    char shortLabel[8]{};
    char future[48]{};
};

static_assert(sizeof(PinProperties) == 128 && offsetof(PinProperties, flags) == 64);

} // namespace vst2
