/*
 * Forms the C interface through which a host drives a plug-in instance. createEffect makes the
 * adapter and hands out its descriptor, and the functions from makeDescriptor find the adapter
 * again through `object`. Requests pass through dispatch, which stops exceptions, and then serve,
 * which handles those that act and leaves the editor's to serveEditor and the questions to answer.
 * Parameter and audio calls go straight to the adapter. The instance lives until the host sends
 * the close request.
 */
#include "hosts/vst2/Vst2Dispatcher.h"

#include "core/platform/Module.h"
#include "core/version/VersionInfo.h"
#include "hosts/ModuleVariant.h"
#include "hosts/vst2/Vst2PluginAdapter.h"
#include "hosts/vst2/Vst2PluginEditor.h"
#include "product/NoctaPlugin.h"

#include <exception>

namespace vst2 {
namespace {

/// The interface names no size that a parameter's texts would fit, and hosts leave ample room.
constexpr std::size_t wholeText = std::string_view::npos;

/// One call of the dispatcher.
struct Request {
    EffectOpcode opcode;
    std::int32_t index;
    std::intptr_t value;
    void* pointer;
    float option;

    const char* text() const { return pointer ? static_cast<const char*>(pointer) : ""; }

    /// Cuts the text to fit a buffer of `size` bytes with its terminating zero.
    bool answerText(std::string_view answer, std::size_t size) const {
        // copy returns the number of characters written, which is where the zero belongs. With a
        // size of 8, a text of 12 characters is cut to 7 and the zero goes to position 7. With
        // wholeText nothing is cut.
        if (auto* buffer = static_cast<char*>(pointer))
            buffer[answer.copy(buffer, size - 1)] = '\0';
        return pointer != nullptr;
    }

    template <typename T>
    bool answerValue(const std::optional<T>& answer) const {
        // This writes through the host's pointer as a T, so T must be the very type that the
        // opcode promises. When the pointer or the answer is missing, nothing is written and the
        // host gets 0.
        if (pointer && answer)
            *static_cast<T*>(pointer) = *answer;
        return pointer && answer;
    }
};

Vst2PluginAdapter* adapterOf(AEffect* effect) {
    // A cast from an untyped pointer adjusts no address, so `object` must have been set from a
    // Vst2PluginAdapter pointer and not from one to a base.
    return effect ? static_cast<Vst2PluginAdapter*>(effect->object) : nullptr;
}

/// For the requests that only ask. Those that are not known get 0.
std::intptr_t answer(const Vst2PluginAdapter& adapter, const Request& request) {
    using enum EffectOpcode;
    switch (request.opcode) {
    case identify:
        return identityCode;
    case getVstVersion:
        return interfaceVersion;
    case getEffectName:
        return request.answerText(adapter.getDisplayName(), effectNameSize);
    case getProductString:
        return request.answerText(adapter.getDisplayName(), productStringSize);
    case getVendorString:
        return request.answerText(adapter.plugin().getVersionInfo().getMakerName(), vendorStringSize);
    case getVendorVersion:
        return adapter.getVendorVersion();
    case getPlugCategory:
        return static_cast<std::intptr_t>(adapter.getPlugCategory());
    case canDo:
        return Vst2PluginAdapter::canDo(request.text());
    case getInputProperties:
        return request.answerValue(adapter.getInputProperties(request.index));
    case getOutputProperties:
        return request.answerValue(adapter.getOutputProperties(request.index));
    case getProgramName:
        return request.answerText(adapter.getProgramName(), programNameSize);
    case getProgramNameIndexed:
        // Only index 0 names a program. Others get 0 and leave the host's buffer as it was.
        return request.index == 0 && request.answerText(adapter.getProgramName(), programNameSize);
    case getParameterName:
        return request.answerText(adapter.parameterMap().getName(request.index), wholeText);
    case getParameterDisplay:
        return request.answerText(adapter.parameterMap().getDisplayText(request.index), wholeText);
    case getParameterLabel:
        return request.answerText("", wholeText); // The unit is part of the display text.
    case canBeAutomated:
        return adapter.canParameterBeAutomated(request.index);
    default:
        return 0;
    }
}

bool serveEditor(Vst2PluginEditor& editor, const Request& request) {
    // The host passes the address of a pointer and receives the address of the editor's own
    // rectangle. It reads that after the call has returned, so the rectangle must stay in place.
    if (request.opcode == EffectOpcode::editGetRect)
        return request.answerValue(std::optional(&editor.getRect()));
    if (request.opcode == EffectOpcode::editOpen)
        return editor.open(request.pointer);
    // serve sends just three opcodes here, so the one left is editClose, which is answered with 0.
    editor.close();
    return false;
}

std::intptr_t serve(Vst2PluginAdapter& adapter, const Request& request) {
    using enum EffectOpcode;
    switch (request.opcode) {
    case close:
        // Ends the ownership that createEffect gave to the host. Neither the adapter nor the
        // descriptor that it handed out may be used afterwards, so the case returns at once.
        delete &adapter;
        return 1;
    case setSampleRate:
        adapter.setSampleRate(request.option);
        return 0;
    case setBlockSize:
        adapter.setBlockSize(request.value);
        return 0;
    case mainsChanged:
        if (request.value != 0)
            adapter.resume();
        return 0;
    case startProcess:
        adapter.startProcess();
        return 0;
    case processEvents:
        if (request.pointer)
            adapter.processEvents(*static_cast<const EventList*>(request.pointer));
        return 1;
    case stringToParameter:
        // Without a text the host asks whether texts are taken at all.
        return !request.pointer || adapter.string2parameter(request.index, request.text());
    case setProgramName:
        if (request.pointer)
            adapter.setProgramName(request.text());
        return 0;
    case beginSetProgram:
        adapter.beginSetProgram();
        return 0;
    case endSetProgram:
        adapter.endSetProgram();
        return 0;
    case vendorSpecific:
        return adapter.vendorSpecific(request.index, request.value, request.pointer, request.option);
    case editGetRect:
    case editOpen:
    case editClose:
        return adapter.editor() && serveEditor(*adapter.editor(), request);
    default:
        return answer(adapter, request);
    }
}

std::intptr_t dispatch(AEffect* effect, EffectOpcode opcode, std::int32_t index, std::intptr_t value, void* pointer,
                       float option) {
    // An exception must not pass into the host, which calls through a plain function pointer. The
    // failed request is answered with 0.
    try {
        Vst2PluginAdapter* adapter = adapterOf(effect);
        return adapter ? serve(*adapter, {opcode, index, value, pointer, option}) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

// These are for the audio thread too, so they allocate nothing and have nothing to throw.

void setParameter(AEffect* effect, std::int32_t index, float value) {
    if (Vst2PluginAdapter* adapter = adapterOf(effect))
        adapter->setParameter(index, value);
}

float getParameter(AEffect* effect, std::int32_t index) {
    const Vst2PluginAdapter* adapter = adapterOf(effect);
    return adapter ? adapter->parameterMap().getCachedValue(index) : 0.0f;
}

void process(AEffect* effect, float** inputs, float** outputs, std::int32_t frames) {
    if (Vst2PluginAdapter* adapter = adapterOf(effect))
        adapter->process(inputs, outputs, frames);
}

void processReplacing(AEffect* effect, float** inputs, float** outputs, std::int32_t frames) {
    if (Vst2PluginAdapter* adapter = adapterOf(effect))
        adapter->processReplacing(inputs, outputs, frames);
}

} // namespace

AEffect makeDescriptor() {
    // The other fields are left for the adapter to fill. While `object` is null, these functions
    // do nothing or return 0.
    return {.dispatcher = dispatch,
            .process = process,
            .setParameter = setParameter,
            .getParameter = getParameter,
            .processReplacing = processReplacing};
}

AEffect* createEffect(HostCallback host) noexcept {
    // No effect exists yet, so the version is asked for with a null one. A host that answers 0 is
    // refused before anything is built.
    if (!host || host(nullptr, HostOpcode::version, 0, 0, nullptr, 0.0f) == 0)
        return nullptr;
    try {
        const VariantFlags variant = parseVariantFromModuleName(getModulePath()).flags;
        // If the constructor throws, make_unique frees the memory and the host gets null.
        // Otherwise release hands the instance to the host.
        return &std::make_unique<Vst2PluginAdapter>(host, variant).release()->descriptor();
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace vst2
