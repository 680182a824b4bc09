/*
 * Checks the expander styles from compiled resource to sound: the exact bytes of their blocks, the
 * gain a steady level settles at, switching between styles, and the refusal of damaged blocks and
 * faulty style text. StyleRig loads the blocks in the order of Style, so one number picks a style
 * in the engine, its resource and its checksum. The engine tests select a style first, then set
 * parameters or play signals.
 */
#include "core/resources/Resources.h"
#include "tests/dynamics/EngineRig.h"
#include "tests/support/AllocationCounter.h"
#include "tools/algorithms/StyleCompiler.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <sstream>

namespace {

enum Style { classic, clean, vocal, guitar, upward, ducking, numStyles };

// Resource names count from one and Style from zero, so classic is algo1.expander and ducking
// algo6.expander.
std::string blockName(int style) {
    return "algo" + std::to_string(style + 1) + ".expander";
}

std::string blockBytes(int style) {
    std::ostringstream bytes;
    bytes << loadResource(blockName(style))->rdbuf();
    return bytes.str();
}

struct StyleRig : EngineRig {
    StyleRig() {
        for (int style = 0; style < numStyles; ++style)
            EXPECT_EQ(engine.loadAlgorithm(blockName(style)), style);
    }

    void select(int style) {
        engine.applyAlgorithm(style);
        host.reset();
    }
};

TEST(Styles, CompileToTheKnownBlocks) {
    // In the order of Style. Any changed byte alters the CRC-32, so an intended change to a style
    // or to the block format needs new values here.
    constexpr uLong checksums[]{0x19f72e73, 0x2a1d6a5e, 0xc4538d64, 0x5ce90d12, 0x876cf3f5, 0x70794479};
    for (int style = 0; style < numStyles; ++style) {
        const std::string bytes = blockBytes(style);
        EXPECT_EQ(bytes.size(), 2956U);
        EXPECT_EQ(crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()), checksums[style]) << style;
    }
}

TEST(Styles, SettleAtTheirGains) {
    struct Case {
        Style style;
        float levelDb;
        float gainDb;
    };
    // Below the threshold, guitar at -20 dB is 2 dB under -18, and ratio 8 gives 2 * (1 - 8) = -14
    // dB. Ducking at -16 dB is 2 dB over and gets the same. Upward at -2 dB is 4 dB over -6, and
    // ratio 1.5 gives 4 * 0.5 = 2 dB.
    for (const auto [style, levelDb, gainDb] : {
             Case{classic, -60, -30},
             {clean, -60, -29.65f},
             {vocal, -60, -30},
             {guitar, -60, -30},
             {classic, -20, -6},
             {clean, -20, -9.6f},
             {guitar, -20, -14},
             {classic, -10, 0},
             {upward, -2, 2},
             {ducking, -16, -14},
         }) {
        StyleRig rig;
        rig.select(style);
        rig.set("Main Threshold", style == upward ? "-6" : "-18");
        rig.set("Main Ratio", style == upward ? "1.5" : "8");
        rig.set("Main Release", "5");
        rig.set("Custom 2", "0");
        rig.set("Detector 1 Limit", "30");
        const float level = std::pow(10.0f, levelDb / 20);
        // Only the last sample of the steady level counts, when the gain has settled.
        EXPECT_NEAR(20 * std::log10(rig.run(Signal(240000, level)).back() / level), gainDb, 0.05f)
            << "style " << style << " at " << levelDb << " dB";
    }
}

TEST(Styles, SoundTheSameWhateverCameBeforeAndSwitchWithoutAllocating) {
    Signal burst = noise(4000);
    for (std::size_t i = 0; i < burst.size(); ++i)
        burst[i] *= std::exp(-0.002f * static_cast<float>(i));

    StyleRig rig;
    for (int style = 0; style < numStyles; ++style) {
        // The reference comes from a rig that has played nothing else.
        StyleRig fresh;
        fresh.select(style);
        const Signal expected = fresh.run(burst);
        for (int before = 0; before < numStyles; ++before) {
            rig.select(before);
            rig.run(burst);

            // Counting ends before the next run, whose returned signal allocates by itself.
            const AllocationCounter allocations;
            rig.environment.setFactor(4);
            rig.select(style);
            rig.environment.nextBlock();
            // At factor 4 the block has 4 * 256 = 1024 samples for the 256 the host processes.
            rig.input.setSource(burst.data(), 1024);
            rig.channel->pullBlock(1024);
            rig.host.process(256);
            rig.environment.setFactor(1);
            EXPECT_EQ(allocations.count(), 0);

            // A NaN in either signal makes the difference NaN, which fails this check too.
            EXPECT_LT(largestDifference(rig.run(burst), expected), 1e-5f) << before << " to " << style;
        }
    }
}

TEST(Styles, ABlockThatCannotBeReadIsReported) {
    const std::string good = blockBytes(classic);
    std::string otherVersion = good;
    ++otherVersion[4];

    EngineRig rig;
    EXPECT_FALSE(rig.engine.loadAlgorithm("missing.expander"));
    // Damages the first four bytes, then the fifth, then cuts the block short of its 2956 bytes.
    for (const std::string& bytes : {"XXXX" + good.substr(4), otherVersion, good.substr(0, 2000)}) {
        const ScopedResource damaged{"damaged.expander", bytes};
        EXPECT_FALSE(rig.engine.loadAlgorithm("damaged.expander"));
    }
    // Failed loads take up no index, so the first good block still gets 0.
    EXPECT_EQ(rig.engine.loadAlgorithm(blockName(classic)), 0);
}

TEST(StyleCompiler, RefusesMistakesByLine) {
    for (const char* line : {
             "Main Treshold = -18",
             "Main Threshold = 6",
             "Main Threshold = -18 dB",
             "Detector 1 Purpose = Gate",
             "Num Active Mixers = 5",
             "Slot 2: Audio Input -> Output",
             "Slot 1: Audio Input",
             "Slot 1: Output -> Audio Input",
             "Slot 1: Audio Input -> Output, louder",
             "Audio Input -> Output",
         }) {
        StyleCompiler compiler{gateLayout};
        std::istringstream text{std::string{"Custom 1 = 0.5 # fine\n"} + line};
        try {
            compiler.read(text, "test.style");
            ADD_FAILURE() << line;
        } catch (const StyleCompiler::Error& error) {
            EXPECT_TRUE(std::string_view{error.what()}.starts_with("test.style:2: ")) << error.what();
        }
    }
}

} // namespace
