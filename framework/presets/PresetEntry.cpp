/*
 * Takes the name from the path once, and rebuilds the label whenever the numbers are set.
 */
#include "framework/presets/PresetEntry.h"

#include "core/resources/Paths.h"
#include "core/text/NumberText.h"

PresetEntry::PresetEntry(std::string path) : path(std::move(path)), name(fileTitleFromPath(this->path)) {}

void PresetEntry::setMidiNumber(int newBank, int newProgram) {
    bank = newBank;
    program = newProgram;
    label = "(" + formatInt(bank) + "/" + formatInt(program) + ") " + name;
}
