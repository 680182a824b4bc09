#pragma once

#include "dynamics/DynamicsEngine.h"
#include "framework/modulation/parameters/ModulationMatrixOwner.h"

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

/// Turns the text of a style into an algorithm block, by setting the parameters of a real engine. Names, ranges,
/// defaults and the order of the values therefore cannot drift from those that the plug-in uses.
///
/// resources/algorithms/common.style describes the language.
class StyleCompiler {
public:
    /// A mistake in a style. Its text begins with "<name>:<line>: ".
    class Error : public std::runtime_error {
    public:
        using runtime_error::runtime_error;
    };

    /// The layout is borrowed.
    explicit StyleCompiler(const DynamicsEngine::Layout& layout);

    /// Applies a text on top of those read before. Throws `Error`.
    void read(std::istream& text, const std::string& name);

    [[nodiscard]] bool writeBlock(std::ostream& stream) const;

private:
    void readLine(std::string_view line);
    void readSlot(std::string_view label, std::string_view route);
    [[nodiscard]] AbstractPluginParameter& findParameter(std::string_view name) const;

    ModulationMatrixOwner matrixOwner;
    DynamicsEngine engine;
};
