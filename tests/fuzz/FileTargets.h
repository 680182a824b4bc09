/*
 * Feeds fuzzed bytes to the readers of presets, preset maps, controller maps, setup archives,
 * algorithms and PNG images. Each target builds seeds, and its read method hands the bytes to the
 * real reader, returning false when they are refused and true when they are accepted. Several
 * targets then play what was accepted, and require checks what must hold. Plugins and rigs live as
 * long as their target, so a read starts from the state that the previous one left.
 */
#pragma once

// The readers of files and resources.

#include "core/resources/Resources.h"
#include "core/streams/BinaryDataWriter.h"
#include "framework/midi/ControllerMapping.h"
#include "framework/presets/CustomPresetLoader.h"
#include "framework/presets/PresetEntry.h"
#include "framework/presets/PresetPreloader.h"
#include "framework/presets/SetupArchiveFormat.h"
#include "framework/presets/SetupArchiveReader.h"
#include "gui/drawing/Bitmap.h"
#include "gui/drawing/images/BitmapFiler.h"
#include "hosts/vst3/exchange/ByteBlocks.h"
#include "hosts/vst3/exchange/Messages.h"
#include "product/NoctaPlugin.h"
#include "tests/dynamics/EngineRig.h"
#include "tests/fuzz/FuzzTarget.h"
#include "tests/fuzz/Promises.h"
#include "tests/product/GateRig.h"
#include "tests/support/NativePath.h"
#include "tests/support/StandInPlatform.h"
#include "tests/support/TestFiles.h"
#include "tools/presets/ArchiveWriter.h"

#include <filesystem>

inline std::string resourceBytes(const std::string& name) {
    std::ostringstream bytes;
    // Copying the stream buffer keeps white space and zero bytes, which formatted reading would
    // not.
    bytes << loadResource(name)->rdbuf();
    return std::move(bytes).str();
}

inline std::string writePreset(const ParameterList& parameters, int version) {
    return writeBlock([&](BinaryDataWriter& writer) {
        require(parameters.writePresetData(writer, version), "a preset can be written");
    });
}

/// A preset is loaded, shown and played.
class PresetTarget final : public FuzzTarget {
public:
    std::vector<std::string> makeSeeds() override {
        std::vector<std::string> seeds{writePreset(plugin.getParameters(), plugin.getPresetVersion())};
        // The second seed has each parameter at 0.7 of its range, so that values away from the
        // defaults are written too.
        for (AbstractPluginParameter* parameter : plugin.getParameters())
            parameter->setValue(parameter->denormalize(0.7f), ChangeFlags::none);
        seeds.push_back(writePreset(plugin.getParameters(), plugin.getPresetVersion()));
        return seeds;
    }

    bool read(const std::string& bytes) override {
        // The plugin loads a preset from an entry on disk, so the input goes through a file that
        // each read overwrites.
        writeWholeFile(file.getPath(), bytes);
        if (!loadWholeOrNothing(plugin.getParameters(), [&] { return plugin.loadPreset(file); }))
            return false;
        for (const AbstractPluginParameter* parameter : plugin.getParameters())
            require(!parameter->valueToString(parameter->getValue()).empty(), "every value has a text");
        // A separate gate plays the preset. Values are passed by position, so both parameter lists
        // must agree in their order.
        rig.gate.getParameters().setValues(plugin.getParameters().getValues(), ChangeFlags::fromHost);
        requireFinite(rig.render(sound, sound));
        return true;
    }

private:
    const PresetEntry file{standIn::scratchFolder() + "Input.ovp"};
    const Signal sound = noise(64);
    NoctaPlugin plugin{2};
    GateRig rig;
};

/// A preset of the first version is loaded through the map.
class PresetMapTarget final : public FuzzTarget {
public:
    /// The old version stores one value that is no longer used, and lacks the last parameter.
    std::vector<std::string> makeSeeds() override {
        return {writeBlock([&](BinaryDataWriter& writer) {
            const int count = plugin.getNumParameters();
            writer.writeTag("PMap", 0);
            writer.writeInt(count);
            writer.writeInt(count);
            writer.writeInt(CustomPresetLoader::PresetMap::unused);
            for (int index = 0; index < count; ++index)
                writer.writeInt(index);
        })};
    }

    bool read(const std::string& bytes) override {
        CustomPresetLoader loader(plugin, plugin.getStateMagic(), plugin.getPresetVersion());
        // The input is the map and not the preset: while this object lives, the bytes stand in for
        // the map resource of the old version. The loader is made anew for each input, and the
        // preset it reads stays the same.
        const ScopedResource map(loader.getPresetMapName(oldVersion), bytes);
        BlockReader reader(oldPreset);
        return loadWholeOrNothing(plugin.getParameters(), [&] { return readPresetData(loader, reader); });
    }

private:
    static constexpr int oldVersion = 1;

    NoctaPlugin plugin{2};
    // Written before any input is read, from the plugin declared above it, which must therefore
    // exist first.
    const std::string oldPreset = writePreset(plugin.getParameters(), oldVersion);
};

/// Every controller of an accepted map is moved.
class ControllerMapTarget final : public FuzzTarget {
public:
    std::vector<std::string> makeSeeds() override {
        ControllerMapping map;
        for (int index = 0; index < rig.gate.getNumParameters(); ++index)
            map.assign(index, index);
        return {writeControllerMapping(map), writeControllerMapping(ControllerMapping())};
    }

    bool read(const std::string& bytes) override {
        ControllerMapping& map = rig.gate.getControllerMap();
        // The written form of the map serves to compare its state before and after a refusal.
        const std::string before = writeControllerMapping(map);
        BlockReader reader(bytes);
        if (!map.read(reader)) {
            require(writeControllerMapping(map) == before, "a refusal changes nothing");
            return false;
        }

        // The previous map may have turned MIDI off.
        rig.gate.getParameters().setValues(firstValues, ChangeFlags::fromHost);
        // The 8-bit counter needs numControllers to be 255 or less, or the loop would not end.
        // Each controller is sent its own number as its value.
        for (std::uint8_t controller = 0; controller < ControllerMapping::numControllers; ++controller)
            rig.gate.queueMidiEvent({controlChange, controller, controller});
        requireFinite(rig.render(sound));
        requireInRange(rig.gate.getParameters());
        return true;
    }

private:
    static constexpr std::uint8_t controlChange = 0xB0;

    const Signal sound = noise(16);
    GateRig rig;
    // Taken from the rig before the first input, so the rig has to be declared first.
    const std::vector<float> firstValues = rig.gate.getParameters().getValues();
};

class ArchiveTarget final : public FuzzTarget {
public:
    std::vector<std::string> makeSeeds() override {
        const std::string folder = setupArchive::presetsFolder;
        ArchiveWriter archive;
        archive.addFolder(setupArchive::dataFolder);
        // The seed holds a folder entry, an empty file and a file one folder deeper.
        archive.addFile(folder + "/Empty.ovp", "");
        archive.addFile(folder + "/Drums/Kick.ovp", "kick, kick, kick");
        return {archive.build()};
    }

    bool read(const std::string& bytes) override {
        std::istringstream stream(bytes);
        const bool whole =
            SetupArchiveReader(stream).extractSetupArchiveFolder(setupArchive::presetsFolder, destination);
        // The destination is removed before the check, so whatever remains in the scratch folder
        // was written elsewhere. This also runs for a refused archive, since unpacking may have
        // begun before the refusal.
        removePath(destination);
        require(std::filesystem::is_empty(toNativePath(standIn::scratchFolder())),
                "nothing lands outside the destination");
        return whole;
    }

private:
    const std::string destination = standIn::scratchFolder() + "Unpacked";
};

/// An accepted algorithm is played, by an engine that builds a module of every kind. Free wiring can amplify without
/// bound, so the samples may be anything.
class AlgorithmTarget final : public FuzzTarget {
public:
    std::vector<std::string> makeSeeds() override {
        return {resourceBytes("algo1"), resourceBytes("algo3"), resourceBytes("algo5"), resourceBytes("algo6")};
    }

    bool read(const std::string& bytes) override {
        BlockReader reader(bytes);
        if (!readPresetData(algorithm, reader, DynamicsEngine::algorithmVersion))
            return false;
        {
            // The engine queues the new values, so they are applied here, within the bracket,
            // before the environment is reset and the sound is run.
            const ParameterChangeBracket bracket(rig.engine);
            algorithm.applyValues();
            rig.engine.applyQueuedParameterChanges();
        }
        rig.environment.reset();
        rig.run(sound);
        return true;
    }

private:
    // Works on a copy, so gateLayout keeps its own counts. Each kind listed gets exactly one
    // module, whatever its count was.
    static DynamicsEngine::Layout withEveryKind(DynamicsEngine::Layout layout) {
        for (const ModuleKind kind : {ModuleKind::saturator, ModuleKind::crossover, ModuleKind::converter,
                                      ModuleKind::averagingFilter, ModuleKind::convolver, ModuleKind::delay})
            layout.numModules[kind] = 1;
        return layout;
    }

    const Signal sound = noise(300);
    EngineRig rig{withEveryKind(gateLayout)};
    PresetPreloader algorithm{rig.engine, std::string(DynamicsEngine::identity)};
};

class PngTarget final : public FuzzTarget {
public:
    /// Two rows of two pixels: RGBA, and RGB with a gamma. They are stored unpacked, so a changed byte is still read.
    std::vector<std::string> makeSeeds() override {
        using namespace std::string_literals;
        // The s suffix keeps the zero bytes in the header strings; as plain literals they would
        // end at the first zero.
        const std::string start = "\x89PNG\r\n\x1A\n"s, size = number(2) + number(2), end = chunk("IEND", "");
        // Each row starts with its filter number, so two RGBA pixels take 1 + 2 * 4 = 9 bytes and
        // two RGB pixels take 7. Between them the two images use the filters 1 to 4.
        return {start + chunk("IHDR", size + "\x08\x06\0\0\0"s) + pixels("\1rgbargba\4RGBARGBA") + end,
                start + chunk("IHDR", size + "\x08\x02\0\0\0"s) + chunk("gAMA", number(45455)) +
                    pixels("\2rgbrgb\3RGBRGB") + end};
    }

    bool read(const std::string& bytes) override {
        std::istringstream stream(bytes);
        try {
            Image(backing).readData(stream);
            return true;
        } catch (const gui::EBitmap&) {
            // Only this exception counts as a refusal; any other leaves the method.
            return false;
        }
    }

private:
    struct Image final : gui::Bitmap {
        explicit Image(gui::DeviceBacking& backing) : Bitmap(backing) {}
    };

    static std::string number(std::size_t value) {
        // PNG stores numbers with the high byte first: 45455, or 0xB18F, becomes 00 00 B1 8F.
        return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
                static_cast<char>(value)};
    }

    /// The decoder skips checksums.
    static std::string chunk(const char* type, const std::string& content) {
        // The length counts the content alone, without the type and the checksum.
        return number(content.size()) + type + content + number(0);
    }

    /// The start of a zlib stream whose first block is stored.
    static std::string pixels(const std::string& rows) {
        // A stored block gives its length twice, low byte first, the second time with all bits
        // inverted: 18 bytes become 12 00 ED FF in hex. The high byte is fixed at zero, so the
        // rows may hold at most 255 bytes.
        const auto length = static_cast<char>(rows.size());
        return chunk("IDAT",
                     std::string{'\x78', '\x01', '\0', length, '\0', static_cast<char>(~length), '\xFF'} + rows);
    }

    // Lent to each Image, which ends within read and so never outlives it.
    gui::DeviceBacking backing;
};
