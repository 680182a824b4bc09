/*
 * Moves values between the SDK's messages, streams and 16-bit texts and the project's integers,
 * byte strings and narrow strings. A message carries one payload under a single attribute name
 * that the senders and the getters share, so both ends have to go through these functions. Streams
 * are read and written in a loop that puts up with short transfers, and the byte count, not the
 * stream's result code, decides whether the whole arrived.
 */
#include "hosts/vst3/SdkSupport.h"

#include <algorithm>
#include <limits>

using namespace Steinberg;

namespace {

constexpr char payloadAttribute[] = "OV_Attr_Data";
// `String128` has 128 units, and one is kept for the closing zero, which leaves 127.
constexpr std::size_t maxHostTextLength = std::extent_v<Vst::String128> - 1;

template <typename SetPayload>
void send(const Vst::ComponentBase& sender, const char* id, SetPayload setPayload) {
    // A reference of our own, since the host may disconnect the peer while it is being called.
    const IPtr<Vst::IConnectionPoint> peer = sender.getPeer();
    // `owned` takes over the reference that `allocateMessage` hands out without adding another, so
    // the message is released on every way out.
    const IPtr<Vst::IMessage> message = owned(peer ? sender.allocateMessage() : nullptr);
    if (!message || !message->getAttributes())
        return;
    message->setMessageID(id);
    setPayload(*message->getAttributes());
    peer->notify(message);
}

/// Calls `move` (bytes done, bytes left, out bytes moved) until all `size` have moved or a call moves none, and
/// returns how many did. A stream may move fewer than it was asked to, yet more in its next call.
template <typename Move>
std::size_t moveWhole(std::size_t size, Move move) {
    std::size_t done = 0;
    while (done < size) {
        // The SDK counts in `int32`, so a larger block goes in pieces: 3,000,000,000 bytes are
        // asked for as 2,147,483,647 and then 852,516,353.
        const auto left = static_cast<int32>(std::min<std::size_t>(size - done, std::numeric_limits<int32>::max()));
        int32 numMoved = 0;
        move(done, left, numMoved);
        // `numMoved` stays 0 if the call fails without setting it, which ends the loop. A count
        // above what was asked for is refused too, so `done` never passes `size`.
        if (numMoved <= 0 || numMoved > left)
            break;
        done += static_cast<std::size_t>(numMoved);
    }
    return done;
}

} // namespace

void sendIntMessage(const Vst::ComponentBase& sender, const char* id, std::int64_t value) {
    send(sender, id, [&](Vst::IAttributeList& attributes) { attributes.setInt(payloadAttribute, value); });
}

void sendBinaryMessage(const Vst::ComponentBase& sender, const char* id, std::string_view bytes) {
    send(sender, id, [&](Vst::IAttributeList& attributes) {
        attributes.setBinary(payloadAttribute, bytes.data(), static_cast<uint32>(bytes.size()));
    });
}

std::string_view getMessageId(Vst::IMessage& message) {
    const char* id = message.getMessageID();
    return id ? id : "";
}

std::optional<std::int64_t> getMessageInt(Vst::IMessage& message) {
    Vst::IAttributeList* attributes = message.getAttributes();
    int64 value = 0;
    if (!attributes || attributes->getInt(payloadAttribute, value) != kResultOk)
        return std::nullopt;
    return value;
}

std::optional<std::string_view> getMessageBinary(Vst::IMessage& message) {
    Vst::IAttributeList* attributes = message.getAttributes();
    const void* data = nullptr;
    uint32 size = 0;
    if (!attributes || attributes->getBinary(payloadAttribute, data, size) != kResultOk)
        return std::nullopt;
    // A payload without data is an empty view and not `nullopt`, which is kept for a missing or
    // unreadable attribute.
    return data ? std::string_view(static_cast<const char*>(data), size) : std::string_view();
}

std::string readWholeStream(IBStream* stream) {
    int64 start = 0;
    int64 end = 0;
    // The length is found by seeking to the end and back. A stream of 116 bytes standing at 16
    // gives 100, and reading then starts at 16 again.
    if (!stream || stream->tell(&start) != kResultOk || stream->seek(0, IBStream::kIBSeekEnd) != kResultOk ||
        stream->tell(&end) != kResultOk || stream->seek(start, IBStream::kIBSeekSet) != kResultOk)
        return {};
    // A stream with nothing left gives the same empty string as a failed one, so callers cannot
    // tell the two apart.
    if (start < 0 || end <= start || end - start > std::numeric_limits<int32>::max())
        return {};

    std::string bytes(static_cast<std::size_t>(end - start), '\0');
    const std::size_t numRead = moveWhole(bytes.size(), [&](std::size_t done, int32 size, int32& numMoved) {
        stream->read(bytes.data() + done, size, &numMoved);
    });
    return numRead == bytes.size() ? bytes : std::string();
}

tresult writeWholeStream(std::string_view bytes, IBStream* stream) {
    if (!stream)
        return kInvalidArgument;
    // Empty `bytes` never reach the stream and count as a success.
    const std::size_t numWritten = moveWhole(bytes.size(), [&](std::size_t done, int32 size, int32& numMoved) {
        stream->write(const_cast<char*>(bytes.data() + done), size, &numMoved); // which only reads them
    });
    return toResult(numWritten == bytes.size());
}

void copyToHostText(std::string_view text, Vst::String128 hostText) {
    // Widening by way of `unsigned char` keeps a byte such as 0xE9 at 0x00E9. A signed `char`
    // would be extended to 0xFFE9.
    const auto widen = [](char byte) { return static_cast<Vst::TChar>(static_cast<unsigned char>(byte)); };
    *std::ranges::transform(text.substr(0, maxHostTextLength), hostText, widen).out = 0;
}

std::string fromHostText(const Vst::TChar* hostText) {
    std::string text;
    while (text.size() < maxHostTextLength && *hostText != 0)
        text += static_cast<char>(*hostText++);
    return text;
}
