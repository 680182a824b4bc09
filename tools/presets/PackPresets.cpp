// Packs the factory presets' sources into the archive that the plug-in installs them from.

#include "core/streams/BinaryDataWriter.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "framework/presets/SetupArchiveFormat.h"
#include "product/NoctaPlugin.h"
#include "tools/common/DetachedParameters.h"
#include "tools/presets/ArchiveWriter.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <list>
#include <sstream>

namespace {

/// The source whose presets lie at the top, outside any folder.
constexpr char topLevelSource[] = "Default";

// One preset being read. Parameters that its source doesn't mention keep the values
// `DetachedParameters` starts with.
struct Preset {
    explicit Preset(std::string_view name) : name(name) {}

    // Takes the first parameter whose name matches exactly. An unknown name or unreadable text
    // throws, so a misspelt line stops the packing.
    void set(std::string_view parameterName, std::string_view text) {
        for (AbstractPluginParameter* parameter : values.getParameters()) {
            if (parameter->getName() != parameterName)
                continue;
            const auto value = parameter->textToValue(text);
            if (!value)
                throw std::runtime_error("cannot read the value '" + std::string(text) + "'");
            parameter->setValue(*value, ChangeFlags::none);
            return;
        }
        throw std::runtime_error("there is no parameter '" + std::string(parameterName) + "'");
    }

    // The magic is set before writing, so that the data is written with the plug-in's own.
    std::string toFile() {
        std::ostringstream bytes;
        BinaryDataWriter writer(bytes);
        values.getParameters().setPresetMagic(NoctaPlugin::stateMagic);
        if (!values.getParameters().writePresetData(writer, NoctaPlugin::presetFormatVersion))
            throw std::runtime_error("cannot write the preset " + name);
        return std::move(bytes).str();
    }

    std::string name;
    DetachedParameters values;
};

// Expects a trimmed line. "[Kick]" starts a preset named "Kick", and later assignments go to the
// newest preset. The bracket test comes first, so "[A=B]" is a name too. Assignments split at the
// first equals sign: "A = b=c" gives "A" the text "b=c".
void readLine(std::string_view line, std::list<Preset>& presets) {
    if (line.empty() || line.starts_with('#'))
        return;
    if (line.starts_with('[') && line.ends_with(']'))
        presets.emplace_back(line.substr(1, line.size() - 2));
    else if (const auto equals = line.find('='); equals != std::string_view::npos && !presets.empty())
        presets.back().set(trim(line.substr(0, equals)), trim(line.substr(equals + 1)));
    else
        throw std::runtime_error("expected [name], or 'parameter = value' below one");
}

std::list<Preset> readSource(const std::filesystem::path& path) {
    std::ifstream source(path);
    if (!source)
        throw std::runtime_error("cannot read " + path.string());

    std::list<Preset> presets;
    std::string line;
    // Counts blank lines and comments too, so the number in an error matches the one an editor
    // shows.
    for (int number = 1; std::getline(source, line); ++number) {
        try {
            readLine(trim(line), presets);
        } catch (const std::runtime_error& error) {
            // Puts the place before the message, as in "Drums.txt:12: there is no parameter 'X'".
            throw std::runtime_error(path.string() + ":" + formatInt(number) + ": " + error.what());
        }
    }
    return presets;
}

void pack(const char* archivePath, std::span<char*> sourcePaths) {
    ArchiveWriter archive;
    // Added by itself, so the archive has this folder even though no preset goes into it.
    archive.addFolder(setupArchive::dataFolder);
    for (const std::filesystem::path path : sourcePaths) {
        std::string folder = std::string(setupArchive::presetsFolder) + "/";
        // A source "Drums.txt" puts its presets into the folder "Drums". Sources with the same
        // stem share a folder, where a repeated preset name throws.
        if (path.stem() != topLevelSource)
            folder += path.stem().string() + "/";
        for (Preset& preset : readSource(path))
            archive.addFile(folder + preset.name + ".ovp", preset.toFile());
    }
    // Comes after all sources are read, so an error in one leaves an existing archive untouched.
    // The flush makes a failed write show in the stream's state before it is tested.
    if (!(std::ofstream(archivePath, std::ios::binary) << archive.build() << std::flush))
        throw std::runtime_error(std::string("cannot write ") + archivePath);
}

} // namespace

int main(int argc, char** argv) {
    // Needs the archive and at least one source. Wrong usage returns 2, a failed run 1.
    if (argc < 3) {
        std::cerr << "Usage: pack_presets ARCHIVE SOURCE...\n";
        return 2;
    }
    try {
        pack(argv[1], {argv + 2, argv + argc});
    } catch (const std::exception& error) {
        // Also reports the `std::invalid_argument` that the archive throws for bad or repeated
        // names, which `readSource` never sees.
        std::cerr << error.what() << '\n';
        return 1;
    }
}
