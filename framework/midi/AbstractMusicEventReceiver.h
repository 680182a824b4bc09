#pragma once

#include "core/object/Property.h"

#include <array>

class AbstractChannelEventReceiver;

/// Says where a `MidiDecoder` sends what it decodes. It owns none of the receivers that it names.
class AbstractMusicEventReceiver {
public:
    class SystemReceiver {
    public:
        virtual ~SystemReceiver() = default;

        /// The System Reset message.
        virtual void reset() = 0;
    };

    static constexpr int anyChannel = 0;
    static constexpr int numEntries = 17;

    virtual ~AbstractMusicEventReceiver() = default;

    Property<SystemReceiver*> systemReceiver;
    /// The entry `anyChannel`, then those of channels 1 to 16.
    std::array<Property<AbstractChannelEventReceiver*>, numEntries> channelReceivers;
};
