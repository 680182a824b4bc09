/*
 * Turns the host's raw callback answers into values that the effect can use: texts, quirks, a
 * transport position and whether a resize counts as done. The answers come through the private
 * `call`, and nothing is kept between calls, so each question goes to the host again.
 */
#include "hosts/vst2/Vst2Host.h"

#include "core/platform/Module.h"
#include "core/resources/Paths.h"

#include <cfloat>
#include <cmath>

using vst2::HostOpcode;

namespace {

/// More than the interface allows a host to write, since some do.
constexpr std::size_t hostTextSize = 256;

constexpr std::intptr_t firstWaveLabWithSideChains = 7000;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

/// False for NaN too.
bool fitsFloat(double value) {
    return std::abs(value) <= FLT_MAX;
}

} // namespace

std::string Vst2Host::askForText(HostOpcode opcode) const {
    // Zeroed and one longer than the limit, so a host that fills all 256 characters still leaves a
    // terminator, and one that writes nothing gives an empty text.
    char text[hostTextSize + 1]{};
    call(opcode, 0, 0, text);
    return text;
}

HostQuirks Vst2Host::detectQuirks() const {
    if (contains(fileNameFromPath(getHostProgramPath()), "Adobe Premiere"))
        return {.sideChainOnlyInVariant = true, .needsEachChange = true};

    const std::string vendor = getVendorString();
    const std::string product = askForText(HostOpcode::getProductString);
    if (contains(vendor, "Steinberg") && contains(product, "WaveLab") &&
        call(HostOpcode::getVendorVersion) < firstWaveLabWithSideChains)
        return {.sideChainOnlyInVariant = true};
    if (contains(vendor, "Native Instruments") && contains(product, "Maschine"))
        return {.needsEachChange = true};
    return {};
}

Vst2Host::Transport Vst2Host::getTransport() const {
    constexpr std::int32_t wanted = vst2::TimeInfo::ppqPosValid | vst2::TimeInfo::tempoValid;
    const auto* time = reinterpret_cast<const vst2::TimeInfo*>(call(HostOpcode::getTime, 0, wanted));
    // Both flags must be set, 0x600 together: a host that knows only the tempo gets 120 and 0 too.
    // The range check comes first because converting a double beyond float's range is undefined.
    if (!time || (time->flags & wanted) != wanted || !fitsFloat(time->tempo) || !fitsFloat(time->ppqPos))
        return {};
    return {static_cast<float>(time->tempo), static_cast<float>(time->ppqPos)};
}

bool Vst2Host::sizeWindow(int width, int height) const {
    char ability[] = "sizeWindow";
    // Narrowed so that a -1 which the host returned in 32 bits, 0xFFFFFFFF, still compares equal
    // to `canDoNo`.
    const auto claim = static_cast<std::int32_t>(call(HostOpcode::canDo, 0, 0, ability));
    if (claim == vst2::canDoNo)
        return false;
    // Some hosts that resize report no success, so a claim counts as much.
    return call(HostOpcode::sizeWindow, width, height) != 0 || claim != vst2::canDoUnknown;
}
