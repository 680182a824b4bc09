// The effect's life, and what it tells a host about itself.

#include "hosts/vst2/Vst2PluginAdapter.h"

#include "core/version/VersionInfo.h"
#include "dsp/math/Decibels.h"
#include "hosts/ModuleVariant.h"
#include "hosts/vst2/Vst2Dispatcher.h"
#include "hosts/vst2/Vst2PluginEditor.h"
#include "product/NoctaPlugin.h"
#include "product/NoctaProcessor.h"

#include <cstring>

using vst2::AEffect;
using vst2::PinProperties;
using vst2::PlugCategory;

namespace {

constexpr int defaultBlockSize = 1024;

/// The answer that hosts which ask "hasCockosViewAsConfig" take for a yes.
constexpr std::intptr_t viewAsConfigAnswer = 0xBEEF0000;

/// The value of the `vendorSpecific` requests that the maker's own tools make; their index is a `MakerQuery`.
constexpr std::int32_t makerQueryCode = vst2::fourCharacterCode("Orve");

// The numbers 0 to 3 follow from the order here and arrive as the request's index, so reordering
// the names would change what the tools get.
enum class MakerQuery : std::int32_t { settingsKey, gainAtFrequency, tableEntry, outputLevel };

/// Display data that is a table of three values and takes no input.
constexpr auto displayTableKind = static_cast<GenericPlugin::DisplayDataKind>(2);
constexpr int displayTableSize = 3;

std::optional<float> displayValue(const GenericPlugin& plugin, GenericPlugin::DisplayDataKind kind, float input) {
    float output = 0.0f;
    return plugin.getDisplayData(kind, {&input, 1}, {&output, 1}) ? std::optional(output) : std::nullopt;
}

// Empty when the product has no such data or the number matches no case, as any integer can arrive
// here. `settingsKey` also lands in the default, since its answer is a text.
std::optional<float> makerValue(const GenericPlugin& plugin, MakerQuery query, float option) {
    switch (query) {
    case MakerQuery::gainAtFrequency:
        if (const auto gainDb = displayValue(plugin, GenericPlugin::DisplayDataKind::frequencyResponse, option))
            return dbToGain(*gainDb);
        return std::nullopt;
    case MakerQuery::tableEntry: {
        std::array<float, displayTableSize> table{};
        // The cast drops the fraction, so 1.9 reads entry 1 and -0.5 reads entry 0, while 3.0 is
        // refused. NaN fails both comparisons and so never reaches the cast.
        if (option > -1.0f && option < displayTableSize && plugin.getDisplayData(displayTableKind, {}, table))
            return table[static_cast<std::size_t>(option)];
        return std::nullopt;
    }
    case MakerQuery::outputLevel:
        return displayValue(plugin, GenericPlugin::DisplayDataKind::transferCurve, option);
    default:
        return std::nullopt;
    }
}

// Each pin of a pair gets the same description, with the width of the whole group: both channels
// of a stereo output are "Stereo Out". `copy` writes no terminator, so at most 63 characters go
// into the zeroed label and its last byte stays zero.
PinProperties describePin(int numChannels, const std::string& role) {
    const bool isStereo = numChannels > 1;
    PinProperties pin;
    pin.flags = PinProperties::isActive | (isStereo ? PinProperties::isStereo : 0);
    pin.arrangement = isStereo ? PinProperties::Arrangement::stereo : PinProperties::Arrangement::mono;
    ((isStereo ? "Stereo " : "Mono ") + role).copy(pin.label, sizeof pin.label - 1);
    return pin;
}

} // namespace

// `descriptor_` and `host_` are declared before `quirks` and so exist by the time `detectQuirks`
// calls the host, which is handed the descriptor's address with every call.
Vst2PluginAdapter::Vst2PluginAdapter(vst2::HostCallback callback, VariantFlags variant)
    : descriptor_(vst2::makeDescriptor()), host_(callback, descriptor_), variant(variant),
      quirks(host_.detectQuirks()) {
    createPlugin(variant & monoVariant ? 1 : 2);
    setUpPins();
    // `process` advances by the length of the scratch buffers, so they must not be empty: with 0
    // frames a piece its loop would never end. This covers a host that names no block size before
    // it sends audio.
    setBlockSize(defaultBlockSize);

    parameterMap_ = std::make_unique<HostParameterMap>(plugin(), &processor());
    // Atomics can be neither copied nor moved, so the vector cannot grow later; it is built at its
    // full size, one flag for each host parameter, and moved in whole.
    setByHost = std::vector<std::atomic<bool>>(static_cast<std::size_t>(parameterMap_->size()));

    if (plugin().hasEditor()) {
        editor_ = std::make_unique<Vst2PluginEditor>(*this);
        descriptor_.flags |= AEffect::hasEditor;
    }
    descriptor_.flags |= AEffect::canReplacing;
    descriptor_.numPrograms = 1;
    descriptor_.numParams = parameterMap_->size();
    descriptor_.uniqueId = makeVariantUniqueId(plugin().getStateMagic(), variant);
    descriptor_.version = 1;
    descriptor_.initialDelay = plugin().getLatency();
    // Comes last: while `object` is null the descriptor's functions do nothing, so a host that
    // calls back during construction cannot reach a half-built adapter.
    descriptor_.object = this;
}

Vst2PluginAdapter::~Vst2PluginAdapter() {
    // An editor that the host left open ends its gestures, for which the effect must still be whole.
    if (editor_)
        editor_->close();
    plugin().leaveHost();
    // From here on a call through the descriptor does nothing, while the members are being
    // destroyed.
    descriptor_.object = nullptr;
}

// The side chain's pins follow the main ones, an order that `processPiece` and
// `getInputProperties` rely on. A stereo effect with a side chain has 4 inputs and 2 outputs, a
// mono one 2 and 1.
void Vst2PluginAdapter::setUpPins() {
    NoctaPlugin& model = plugin();
    const int numChannels = model.getNumChannels();
    descriptor_.numOutputs = numChannels;

    if (model.getFeatures().hasAudioInput) {
        // In these two cases the variant alone decides; otherwise the model's own setting stands.
        if (model.defaultsToNoSideChain() || quirks.sideChainOnlyInVariant)
            model.setSideChainEnabled((variant & sideChainVariant) != 0);
        descriptor_.numInputs = numChannels;
    } else {
        descriptor_.flags |= AEffect::isSynth;
    }

    if (model.isSideChainOn())
        descriptor_.numInputs += numChannels;
    processor().setSideChainEnabled(model.isSideChainOn());
}

std::string Vst2PluginAdapter::getDisplayName() const {
    return plugin().getVersionInfo().getFullNameWithVersion().append(getVariantSuffix(variant));
}

int Vst2PluginAdapter::getVendorVersion() const {
    // Hosts read it as decimal digits: 1.2.3 is 1230.
    const VersionNumber& version = plugin().getVersionInfo().getVersion();
    return version.major * 1000 + version.minor * 100 + version.revision * 10;
}

PlugCategory Vst2PluginAdapter::getPlugCategory() const {
    using enum GenericPlugin::PluginType;
    switch (plugin().getPluginType()) {
    case filter:
    case distortion:
        return PlugCategory::effect;
    case delay:
    case reverb:
        return PlugCategory::roomFx;
    case dynamics:
        return PlugCategory::mastering;
    case analyzer:
        return PlugCategory::analysis;
    default:
        // Only a product without an audio input is called a synth; any other type not listed above
        // stays unknown.
        return plugin().getFeatures().hasAudioInput ? PlugCategory::unknown : PlugCategory::synth;
    }
}

// A text that is not recognised gets a plain no, -1, and never the 0 that means unknown.
std::intptr_t Vst2PluginAdapter::canDo(std::string_view ability) {
    // Some hosts ask for events of any kind before they send MIDI, and others for MIDI events.
    if (ability == "receiveVstEvents" || ability == "receiveVstMidiEvent" || ability == "supportsViewDpiScaling")
        return vst2::canDoYes;
    return ability == "hasCockosViewAsConfig" ? viewAsConfigAnswer : vst2::canDoNo;
}

std::optional<PinProperties> Vst2PluginAdapter::getInputProperties(int pin) const {
    if (pin < 0 || pin >= descriptor_.numInputs)
        return std::nullopt;
    const int numChannels = plugin().getNumChannels();
    // With stereo inputs and a side chain, pins 0 and 1 are "Stereo Input", 2 and 3 "Stereo Side
    // Chain". A product without an audio input has no main pins, so there even pin 0 belongs to
    // the side chain.
    const bool isMain = plugin().getFeatures().hasAudioInput && pin < numChannels;
    return describePin(numChannels, isMain ? "Input" : "Side Chain");
}

std::optional<PinProperties> Vst2PluginAdapter::getOutputProperties(int pin) const {
    if (pin < 0 || pin >= descriptor_.numOutputs)
        return std::nullopt;
    return describePin(plugin().getNumChannels(), "Out");
}

bool Vst2PluginAdapter::vendorSpecific(std::int32_t index, std::intptr_t value, void* pointer, float option) {
    if (index == vst2::contentScaleIndex && value == vst2::contentScaleValue) {
        // A product without an editor drops the scale. The answer is false either way.
        if (editor_)
            editor_->setContentScaleFactor(option);
        return false;
    }
    // The pointer is tested before the query is answered, because the answer is written through
    // it.
    return value == makerQueryCode && pointer && answerMakerQuery(index, pointer, option);
}

bool Vst2PluginAdapter::answerMakerQuery(std::int32_t query, void* answer, float option) const {
    if (static_cast<MakerQuery>(query) == MakerQuery::settingsKey) {
        const std::string path = plugin().getVersionInfo().getRegistryKeyPath();
        std::memcpy(answer, path.c_str(), path.size() + 1);
        return true;
    }

    const std::optional<float> value = makerValue(plugin(), static_cast<MakerQuery>(query), option);
    // Without a value the caller's memory stays untouched, and only the false result tells.
    // Copying bytes asks no alignment of the pointer.
    if (value)
        std::memcpy(answer, &*value, sizeof(float));
    return value.has_value();
}
