// compile_style BLOCK STYLE...
//
// Reads the style texts in order and writes the algorithm block that they make for the gate's engine.

#include "dynamics/GateLayout.h"
#include "tools/algorithms/StyleCompiler.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <span>

namespace {

void compile(const std::string& blockPath, std::span<char*> stylePaths) {
    StyleCompiler compiler{gateLayout};
    for (const std::string path : stylePaths) {
        std::ifstream text{path};
        if (!text)
            throw std::runtime_error("Cannot read " + path);
        compiler.read(text, path);
    }

    std::ofstream block{blockPath, std::ios::binary};
    if (!compiler.writeBlock(block))
        throw std::runtime_error("Cannot write " + blockPath);
}

} // namespace

int main(int argc, char** argv) {
    const std::span arguments{argv, static_cast<std::size_t>(argc)};
    if (arguments.size() < 3) {
        std::cerr << "Usage: compile_style BLOCK STYLE...\n";
        return EXIT_FAILURE;
    }
    try {
        compile(arguments[1], arguments.subspan(2));
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}
