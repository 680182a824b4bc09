// What a model keeps for its editor: the window's size and the display data.

#include "framework/model/GenericPlugin.h"

#include "framework/model/DisplayProxies.h"
#include "framework/model/ListenerCall.h"
#include "framework/model/Settings.h"
#include "framework/processor/EditorMidi.h"

#include <algorithm>

// Answers size questions from the product's layouts and the stored settings, and passes display
// data from the processor to the editor. Incoming data enters through `handleProcessorData`, which
// holds the interface lock while the proxies and the MIDI list are filled. The editor empties that
// list with `takeEditorMidiEvent`, which takes no lock itself and relies on the caller's.
int GenericPlugin::getLayoutDimension(int layout, Axis axis) const {
    const auto layouts = getInterfaceLayouts();
    if (layout < 0 || layout >= std::ssize(layouts))
        return 0;
    return axis == Axis::width ? layouts[layout].width : layouts[layout].height;
}

int GenericPlugin::getEditorWidth() const {
    return settings->getSize().width;
}

int GenericPlugin::getEditorHeight() const {
    return settings->getSize().height;
}

int GenericPlugin::getMaxEditorWidth() const {
    // Starts from the current size, so a custom width of 1500 beats layouts of 800 and 1200.
    int widest = getEditorWidth();
    for (const InterfaceSize& layout : getInterfaceLayouts())
        widest = std::max(widest, layout.width);
    return widest;
}

int GenericPlugin::getMaxEditorHeight() const {
    int highest = getEditorHeight();
    for (const InterfaceSize& layout : getInterfaceLayouts())
        highest = std::max(highest, layout.height);
    return highest;
}

InterfaceSize GenericPlugin::getInterfaceSize(InterfaceSize wanted) const {
    // Layout 0 is the minimum, each axis by itself: with 800 x 600, a wish for 700 x 900 gives 800
    // x 900. Without layouts the minimum is 0.
    return {std::max(wanted.width, getLayoutDimension(0, Axis::width)),
            std::max(wanted.height, getLayoutDimension(0, Axis::height))};
}

void GenericPlugin::setInterfaceSize(InterfaceSize size) {
    if (isResizable() && size != InterfaceSize{getEditorWidth(), getEditorHeight()})
        settings->setSize(size);
}

void GenericPlugin::setChannelCount(int count) {
    if (count < 1 || count > maxChannels || count == getNumChannels())
        return;
    {
        // Keeps the editor from seeing the new count with the old proxies. The lock is released
        // before the listener is told.
        const InterfaceLock hold(*this);
        storeNumChannels(count);
        displayProxies->setChannelCount(count);
    }
    postToListener(ListenerEvent::channelCountChanged);
}

CombinedLevelSource& GenericPlugin::getCombinedLevelSource(int source) {
    return displayProxies->getCombinedLevel(source);
}

std::optional<MidiEvent> GenericPlugin::takeEditorMidiEvent() {
    if (editorMidiEvents.empty())
        return std::nullopt;
    // Copied, since `pop_front` destroys the element.
    const MidiEvent oldest = editorMidiEvents.front();
    editorMidiEvents.pop_front();
    return oldest;
}

void GenericPlugin::writeLevelResetRequests(BinaryDataWriter& writer) {
    const InterfaceLock hold(*this);
    displayProxies->writeLevelResetRequests(writer);
}

void GenericPlugin::handleProcessorData(BinaryDataReader& reader) {
    const InterfaceLock hold(*this);
    readDisplayData(reader);
}

void GenericPlugin::readDisplayData(BinaryDataReader& reader) {
    displayProxies->read(reader);
    // What has piled up while no editor was open is stale.
    const bool isStale = discardEditorMidi.exchange(false);
    if (!getFeatures().editorMidiEnabled)
        return;
    // Read even when stale, so that the reader moves past the events; only the storing is skipped.
    const std::vector<MidiEvent> events = readEditorMidi(reader);
    if (!isStale)
        editorMidiEvents.insert(editorMidiEvents.end(), events.begin(), events.end());
}
