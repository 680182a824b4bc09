/*
 * Repeats the fuzz targets as ordinary tests, one per table entry. Each sends its seeds, damaged
 * copies of them and the saved corpus files through a single target, in that order, so state
 * carries over as it does in the fuzzer.
 */
#include "tests/fuzz/FuzzTarget.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct Replay : testing::TestWithParam<std::size_t> {
    const FuzzTarget::Entry& entry = FuzzTarget::all()[GetParam()];
    // Must stay below entry, which its initializer uses.
    const std::unique_ptr<FuzzTarget> target = entry.create();
};

// A seed that is refused would leave the fuzzer at the reader's first check.
TEST_P(Replay, AcceptsSeedsAndSurvivesDamageAndCorpus) {
    constexpr std::size_t placesPerSeed = 24;
    for (const std::string& seed : target->makeSeeds()) {
        SCOPED_TRACE(testing::PrintToString(seed.substr(0, 32)));
        EXPECT_TRUE(target->read(seed));
        // A seed of 100 bytes gives steps of 100 / 24 + 1 = 5, thus 20 places. Adding 1 keeps the
        // step above zero for short seeds.
        for (std::size_t place = 0; place < seed.size(); place += seed.size() / placesPerSeed + 1) {
            // The result is ignored, since damaged bytes may be taken or refused; only an
            // exception fails. Place 0 tries the empty input.
            target->read(seed.substr(0, place));
            target->read(std::string(seed).replace(place, 4, "\xFF\xFF\xFF\x7F"));
        }
    }

    const std::filesystem::path folder = std::filesystem::path(NOCTA_CORPUS_DIR) / entry.name;
    if (!exists(folder))
        return;
    for (const std::filesystem::path& file : std::filesystem::directory_iterator(folder))
        EXPECT_NO_THROW(target->read(readWholeFile(file.string()))) << file;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, testing::Range(std::size_t{0}, FuzzTarget::all().size()),
                         [](const auto& test) { return FuzzTarget::all()[test.param].name; });

} // namespace
