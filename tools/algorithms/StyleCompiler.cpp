/*
 * Turns lines of style text into engine parameter values and writes those out as a block. readLine
 * sends a setting to one parameter and a slot line to the next free modulation slot. The results
 * live only in the engine, so a later setting of the same parameter replaces an earlier one. The
 * helpers report mistakes as std::invalid_argument, and read turns these into an Error that names
 * the place.
 */
#include "tools/algorithms/StyleCompiler.h"

#include "core/streams/BinaryDataWriter.h"
#include "core/text/NumberText.h"
#include "core/text/Strings.h"
#include "dynamics/parameters/Parameters.h"

#include <charconv>
#include <istream>
#include <optional>
#include <utility>

namespace {

[[noreturn]] void refuse(std::string_view reason, std::string_view subject) {
    throw std::invalid_argument(std::string{reason} + " \"" + std::string{subject} + '"');
}

/// What stands before and after the first separator, without white space.
std::optional<std::pair<std::string_view, std::string_view>> split(std::string_view text, std::string_view separator) {
    // Only the first separator counts: "a = b = c" gives "a" and "b = c". Both halves are views
    // into the text, which must outlive them.
    const std::size_t position = text.find(separator);
    if (position == std::string_view::npos)
        return std::nullopt;
    return std::pair{trim(text.substr(0, position)), trim(text.substr(position + separator.size()))};
}

float parseChoice(const AbstractPluginParameter& parameter, std::string_view text) {
    for (int position = static_cast<int>(parameter.getMin()); position <= static_cast<int>(parameter.getMax());
         ++position) {
        // Compares with the parameter's own wording of each whole position, letter for letter. If
        // two positions read alike, the lower one wins.
        if (parameter.valueToString(static_cast<float>(position)) == text)
            return static_cast<float>(position);
    }
    refuse(parameter.getBaseName() + " cannot be", text);
}

float parseNumber(const AbstractPluginParameter& parameter, std::string_view text) {
    float value = 0.0f;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Having to reach the end rules out trailing text, such as the unit in "3 dB". The range test
    // is negated so that NaN, which from_chars can produce and which fails every comparison, is
    // refused too.
    if (error != std::errc{} || stop != end || !(value >= parameter.getMin() && value <= parameter.getMax()))
        refuse(parameter.getBaseName() + " cannot be", text);
    return value;
}

void set(AbstractPluginParameter& parameter, std::string_view text) {
    const bool isStepped = parameter.getKind() == AbstractPluginParameter::Kind::indexed;
    parameter.setValue(isStepped ? parseChoice(parameter, text) : parseNumber(parameter, text), ChangeFlags::none);
}

void setOption(ModulationSlotParameterSet& slot, std::string_view option) {
    constexpr std::string_view levelWord = "level ";
    if (option == "inverted")
        slot.invert.setRawValue(true);
    else if (option == "bypassed")
        slot.bypass.setRawValue(true);
    else if (option.starts_with(levelWord))
        set(slot.level, trim(option.substr(levelWord.size())));
    else
        refuse("a slot has no option", option);
}

} // namespace

// matrixOwner is declared before engine, so it exists by the time the engine receives it.
StyleCompiler::StyleCompiler(const DynamicsEngine::Layout& layout) : engine(layout, matrixOwner) {}

void StyleCompiler::read(std::istream& text, const std::string& name) {
    std::string line;
    for (int number = 1; std::getline(text, line); ++number) {
        try {
            readLine(trim(std::string_view{line}.substr(0, line.find('#'))));
        } catch (const std::invalid_argument& mistake) {
            throw Error(name + ':' + formatInt(number) + ": " + mistake.what());
        }
    }
}

void StyleCompiler::readLine(std::string_view line) {
    // The equals sign is tried first, so a slot line that contains one is taken for a setting.
    // Blank and comment-only lines arrive empty and pass.
    if (const auto setting = split(line, "="))
        set(findParameter(setting->first), setting->second);
    else if (const auto slot = split(line, ":"))
        readSlot(slot->first, slot->second);
    else if (!line.empty())
        refuse("expected a setting or a slot, not", line);
}

void StyleCompiler::readSlot(std::string_view label, std::string_view route) {
    // Slots modulate each other by number, so a line that is lost or moved must not go unnoticed.
    ModulationSlotParameterSetList& slots = engine.parameterSets().slots;
    // The count doubles as the index of the next free set: with 2 slots in use, index is 2 and the
    // label must be "Slot 3".
    const int index = slots.getNumActive();
    if (index == slots.getNumSets())
        refuse("there is no room for", label);
    if (const std::string next = "Slot " + formatInt(index + 1); label != next)
        refuse("expected " + next + ", not", label);

    const std::vector<std::string> parts = splitAtCommas(route);
    // ends holds views into the first part, so parts has to stay alive until source and target are
    // set.
    const auto ends = split(parts.front(), "->");
    if (!ends)
        refuse("expected SOURCE -> TARGET, not", parts.front());

    ModulationSlotParameterSet& slot = slots.getSet(index);
    set(slot.source, ends->first);
    set(slot.target, ends->second);
    for (const std::string& option : std::span{parts}.subspan(1))
        setOption(slot, trim(option));
    // Counted last, so that a line refused halfway does not become an active slot.
    slots.numActive().setRawValue(index + 1);
}

AbstractPluginParameter& StyleCompiler::findParameter(std::string_view name) const {
    for (int index = 0; index < engine.getNumParameters(); ++index) {
        if (engine.getParameter(index).getName() == name)
            return engine.getParameter(index);
    }
    refuse("the engine has no parameter", name);
}

bool StyleCompiler::writeBlock(std::ostream& stream) const {
    BinaryDataWriter writer{stream};
    writer.writeTag(DynamicsEngine::identity, DynamicsEngine::algorithmVersion);
    // The count comes first, then each parameter in index order, including those that no style has
    // touched.
    writer.writeInt(engine.getNumParameters());
    for (int index = 0; index < engine.getNumParameters(); ++index)
        writer.writeFloat(engine.getParameter(index).getValue());
    return writer.flush();
}
