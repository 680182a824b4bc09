#pragma once

#include "framework/midi/AbstractChannelEventReceiver.h"
#include "framework/midi/AbstractMusicEventReceiver.h"

#include <memory>

class GenericPluginProcessor;

/// Owns one channel receiver, at first a `DefaultChannelEventReceiver`, and keeps it on the channel that it listens to.
class DefaultEventReceiver : public AbstractMusicEventReceiver, public PropertyOwner {
public:
    explicit DefaultEventReceiver(GenericPluginProcessor& processor);

    virtual void setChannelReceiver(std::unique_ptr<AbstractChannelEventReceiver> receiver);

    /// 1 to 16, or `anyChannel`.
    LimitedProperty<int> channel{anyChannel, anyChannel, numEntries - 1, this};

private:
    void propertyChanged(AbstractProperty& property) override;

    std::unique_ptr<AbstractChannelEventReceiver> channelReceiver;
    int previousChannel = anyChannel;
};
