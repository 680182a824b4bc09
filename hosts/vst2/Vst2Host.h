#pragma once

#include "hosts/vst2/Vst2Interface.h"

#include <string>

/// What some hosts need done differently.
struct HostQuirks {
    /// The host misroutes further inputs, so only the variants named for a side chain get one.
    bool sideChainOnlyInVariant = false;
    /// The host does not read the values again when asked, so each one that changed is sent as automation.
    bool needsEachChange = false;
};

/// The calls that an effect makes to its host. The host may call back into the effect during any of them.
class Vst2Host {
public:
    struct Transport {
        float tempoBpm = 120.0f;
        float positionBeats = 0.0f;
    };

    Vst2Host(vst2::HostCallback callback, vst2::AEffect& effect) : callback(callback), effect(effect) {}

    std::string getVendorString() const { return askForText(vst2::HostOpcode::getVendorString); }
    HostQuirks detectQuirks() const;

    /// The defaults, unless the host knows both values. For the audio thread.
    Transport getTransport() const;
    void wantEvents() const { call(vst2::HostOpcode::wantMidi, 0, 1); }

    void beginEdit(int hostIndex) const { call(vst2::HostOpcode::beginEdit, hostIndex); }
    void automate(int hostIndex, float value) const { call(vst2::HostOpcode::automate, hostIndex, 0, nullptr, value); }
    void endEdit(int hostIndex) const { call(vst2::HostOpcode::endEdit, hostIndex); }

    /// Has the host read the latency and the pins again.
    void ioChanged() const { call(vst2::HostOpcode::ioChanged); }
    /// Has the host read all parameters and the program name again.
    void updateDisplay() const { call(vst2::HostOpcode::updateDisplay); }
    /// The maker's own host shows its options.
    void vendorSpecific() const { call(vst2::HostOpcode::vendorSpecific); }

    /// In pixels. False when the host leaves the resizing to the plug-in.
    [[nodiscard]] bool sizeWindow(int width, int height) const;

private:
    std::intptr_t call(vst2::HostOpcode opcode, std::int32_t index = 0, std::intptr_t value = 0,
                       void* pointer = nullptr, float option = 0.0f) const {
        return callback(&effect, opcode, index, value, pointer, option);
    }

    std::string askForText(vst2::HostOpcode opcode) const;

    vst2::HostCallback callback;
    vst2::AEffect& effect;
};
