#pragma once

#include <string>

/// Names one preset file. It is a value, so a copy outlives any rescan of the tree that it came from.
class PresetEntry {
public:
    static constexpr int unnumbered = -1;

    explicit PresetEntry(std::string path);

    const std::string& getPath() const { return path; }
    /// The file's name without its extension.
    const std::string& getName() const { return name; }
    /// The name behind its MIDI numbers, as in "(0/12) Kick". Empty until it is numbered.
    const std::string& getLabel() const { return label; }
    int getBank() const { return bank; }
    int getProgram() const { return program; }

    void setMidiNumber(int newBank, int newProgram);

private:
    std::string path;
    std::string name;
    std::string label;
    int bank = unnumbered;
    int program = unnumbered;
};
