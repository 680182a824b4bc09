// The libFuzzer program that scripts/fuzz runs. libFuzzer leaves options with two dashes to it:
//
//     fuzzer --seed=FOLDER                   writes each target's seeds into FOLDER/<name>/
//     fuzzer --target=NAME FOLDER | FILE     fuzzes a target, or repeats one input

#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/StandInPlatform.h"
#include "tests/support/TestFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

/// Never destroyed: libFuzzer ends the process with `exit`, which takes the platform away first.
FuzzTarget* target = nullptr;

void writeSeeds(const std::string& folder) {
    for (const auto& [name, create] : FuzzTarget::all()) {
        int number = 0;
        for (const std::string& seed : create()->makeSeeds())
            writeWholeFile(folder + "/" + name + "/seed-" + std::to_string(++number), seed);
        standIn::reset();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(const int* argc, char*** argv) {
    const std::string seedOption = "--seed=";
    const std::string option = *argc > 1 ? (*argv)[1] : "";
    if (option.starts_with(seedOption)) {
        writeSeeds(option.substr(seedOption.size()));
        std::exit(EXIT_SUCCESS);
    }

    for (const auto& [name, create] : FuzzTarget::all()) {
        if (option == std::string("--target=") + name) {
            target = create().release();
            std::atexit(standIn::removeScratchFolder);
            return 0;
        }
    }
    std::fputs("The first option must be --seed=FOLDER or --target=NAME.\n", stderr);
    std::exit(EXIT_FAILURE);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    target->read(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
