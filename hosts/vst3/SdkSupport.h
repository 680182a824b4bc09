#pragma once

// The SDK's messages, streams and texts in the project's own terms.

#include <pluginterfaces/base/ibstream.h>
#include <public.sdk/source/vst/vstcomponentbase.h>

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>

namespace Vst = Steinberg::Vst;
using Steinberg::tresult;

/// Runs the body of a call from the host, into which no exception may pass.
template <typename Body>
tresult guarded(Body body) noexcept {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        return Steinberg::kOutOfMemory;
    } catch (...) {
        return Steinberg::kInternalError;
    }
}

constexpr tresult toResult(bool succeeded) {
    return succeeded ? Steinberg::kResultOk : Steinberg::kResultFalse;
}

// Messages. Without a peer nothing is sent. The peer may answer before the call returns, so hold no lock.

void sendIntMessage(const Vst::ComponentBase& sender, const char* id, std::int64_t value);
void sendBinaryMessage(const Vst::ComponentBase& sender, const char* id, std::string_view bytes);

std::string_view getMessageId(Vst::IMessage& message);
std::optional<std::int64_t> getMessageInt(Vst::IMessage& message);
/// The bytes belong to the message.
std::optional<std::string_view> getMessageBinary(Vst::IMessage& message);

// State streams

/// From the present position to the end. Empty without a stream, and when fewer bytes arrive than it announced.
std::string readWholeStream(Steinberg::IBStream* stream);
tresult writeWholeStream(std::string_view bytes, Steinberg::IBStream* stream);

// The texts of names and values: ASCII, one byte to a unit, and at most 127 of them.

void copyToHostText(std::string_view text, Vst::String128 hostText);
std::string fromHostText(const Vst::TChar* hostText);
