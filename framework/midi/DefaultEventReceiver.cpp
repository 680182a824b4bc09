/*
 * Keeps the owned receiver entered in the table under the selected channel, and moves it when that
 * property changes.
 */
#include "framework/midi/DefaultEventReceiver.h"

#include "framework/midi/DefaultChannelEventReceiver.h"

DefaultEventReceiver::DefaultEventReceiver(GenericPluginProcessor& processor) {
    DefaultEventReceiver::setChannelReceiver(std::make_unique<DefaultChannelEventReceiver>(processor));
}

void DefaultEventReceiver::setChannelReceiver(std::unique_ptr<AbstractChannelEventReceiver> receiver) {
    channelReceiver = std::move(receiver);
    channelReceivers[channel.get()] = channelReceiver.get();
}

void DefaultEventReceiver::propertyChanged(AbstractProperty&) {
    // The property already holds the new channel, so the old one comes from `previousChannel`.
    channelReceivers[previousChannel] = nullptr;
    previousChannel = channel;
    channelReceivers[previousChannel] = channelReceiver.get();
}
