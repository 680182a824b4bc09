/*
 * Plays the host for the VST 2 effect in tests. The constructor creates the effect with a static
 * callback, the small helpers send it opcodes, texts and parameter values, and the destructor
 * closes it. The callback answers the effect's questions from identity and time and notes the
 * other calls, which a test collects with takeCalls. The callback finds its host through one
 * static pointer, which the latest instance takes over.
 */
#pragma once

#include "hosts/vst2/Vst2Dispatcher.h"
#include "hosts/vst2/Vst2PluginAdapter.h"
#include "product/NoctaPlugin.h"
#include "product/NoctaProcessor.h"

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

/// A VST 2.4 host that answers as it is told, and notes what the effect tells it. One at a time.
class ScriptedHost {
public:
    // Keeps the index and the option only. The defaults let a test write just the opcode, and the
    // comparison of option is exact.
    struct Call {
        vst2::HostOpcode opcode;
        int index = 0;
        float option = 0.0f;

        bool operator==(const Call&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const Call& call) {
            return out << "opcode " << static_cast<int>(call.opcode) << " (" << call.index << ", " << call.option
                       << ")";
        }
    };
    using Calls = std::vector<Call>;

    struct Identity {
        std::string vendor = "Somebody";
        std::string product = "Studio";
        int version = 1;
    };

    // The pointer must be set before createEffect, since the effect already questions its host
    // while being created and effect is still null then.
    explicit ScriptedHost(Identity hostIdentity) : identity(std::move(hostIdentity)) {
        current = this;
        calls.reserve(callCapacity);
        effect = vst2::createEffect(callback);
    }
    ScriptedHost() : ScriptedHost(Identity()) {}
    // A copy would close the same effect a second time.
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;
    ~ScriptedHost() { ask(vst2::EffectOpcode::close); }

    std::intptr_t ask(vst2::EffectOpcode opcode, int index = 0, std::intptr_t value = 0, void* pointer = nullptr,
                      float option = 0.0f) const {
        return effect->dispatcher(effect, opcode, index, value, pointer, option);
    }

    // Takes the text by value, so the effect gets a writable, terminated buffer that lasts until
    // the call returns.
    std::intptr_t tell(vst2::EffectOpcode opcode, int index, std::string text) const {
        return ask(opcode, index, 0, text.data());
    }

    std::string askText(vst2::EffectOpcode opcode, int index = 0) const {
        // The question mark shows when the effect wrote nothing: the result is then "?" and not an
        // empty text.
        std::array<char, 64> buffer{'?'};
        ask(opcode, index, 0, buffer.data());
        return buffer.data();
    }

    void set(int hostIndex, float value) const { effect->setParameter(effect, hostIndex, value); }
    float get(int hostIndex) const { return effect->getParameter(effect, hostIndex); }

    Vst2PluginAdapter& adapter() const { return *static_cast<Vst2PluginAdapter*>(effect->object); }
    NoctaPlugin& model() const { return adapter().plugin(); }
    NoctaProcessor& processor() const { return adapter().processor(); }

    /// What the effect has told the host since the last time.
    Calls takeCalls() {
        // Copies and clears instead of moving, because clear keeps the reserved capacity and later
        // calls are noted without allocating.
        Calls taken = calls;
        calls.clear();
        return taken;
    }

    vst2::AEffect* effect = nullptr;
    const vst2::TimeInfo* time = nullptr;
    /// Runs inside each call that is noted.
    std::function<void(const Call&)> duringCall;

private:
    /// So that noting a call allocates nothing on the audio thread.
    static constexpr std::size_t callCapacity = 256;

    static std::intptr_t callback(vst2::AEffect*, vst2::HostOpcode opcode, std::int32_t index, std::intptr_t,
                                  void* pointer, float option) {
        using enum vst2::HostOpcode;
        switch (opcode) {
        case version:
            return vst2::interfaceVersion;
        case getVendorString:
            // copy writes no terminator, so this counts on a buffer that the effect has zeroed.
            // The last byte is left alone for that.
            return current->identity.vendor.copy(static_cast<char*>(pointer), vst2::vendorStringSize - 1) > 0;
        case getProductString:
            return current->identity.product.copy(static_cast<char*>(pointer), vst2::productStringSize - 1) > 0;
        case getVendorVersion:
            return current->identity.version;
        case getTime:
            return reinterpret_cast<std::intptr_t>(current->time);
        case canDo:
        case wantMidi:
            return 0;
        default:
            current->calls.push_back({opcode, index, option});
            // Runs after the call is noted, so calls that it provokes follow in order. It gets a
            // Call of its own, as a reference into calls could dangle once nested calls make the
            // list grow.
            if (current->duringCall)
                current->duringCall({opcode, index, option});
            return 0;
        }
    }

    static inline ScriptedHost* current = nullptr;
    Identity identity;
    Calls calls;
};
