/*
 * Hammers one gate from several threads at once, then checks that it ends up behaving like a fresh
 * gate given the same parameter values. Two threads set parameters and a third writes display data
 * while the test thread renders. Once they have stopped, latency and output peak are compared
 * between the two rigs.
 */
#include "core/streams/BinaryDataWriter.h"
#include "tests/product/GateRig.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <thread>

namespace {

TEST(Threads, SettersAndAReaderLeaveTheGateAsItsParametersSay) {
    GateRig busy;
    const Signal tone = busy.sine(200, -22, 0.02);
    {
        // Leaving this scope destroys the jthreads, which requests stop and joins, so nothing else
        // touches the gate afterwards.
        std::vector<std::jthread> threads;
        for (const unsigned seed : {1u, 2u}) {
            threads.emplace_back([&gate = busy.gate, seed](const std::stop_token& stop) {
                for (std::minstd_rand random(seed); !stop.stop_requested(); std::this_thread::yield()) {
                    // Seed 1 takes odd indices and seed 2 even ones; bypass is left alone. Values
                    // step through 0, 0.2 up to 1 before denormalizing.
                    auto& parameter = gate.getParameter(static_cast<int>(random() % gate.getNumParameters()));
                    // Each thread has a share of its own, but for the style, which both fight over.
                    if (&parameter == &gate.style ||
                        (&parameter != &gate.bypass && parameter.getIndex() % 2 == static_cast<int>(seed % 2)))
                        parameter.setValue(parameter.denormalize(static_cast<float>(random() % 6) / 5),
                                           ChangeFlags::fromHost);
                }
            });
        }
        threads.emplace_back([&gate = busy.gate](const std::stop_token& stop) {
            for (; !stop.stop_requested(); std::this_thread::yield()) {
                std::ostringstream bytes;
                BinaryDataWriter writer(bytes);
                gate.writeDisplayData(writer);
            }
        });
        for (int round = 0; round < 100; ++round)
            busy.render(tone);
    }
    // Renders once more with the parameters settled, since the last writes may follow the loop's
    // final render.
    busy.render(tone);

    GateRig calm;
    calm.gate.getParameters().setValues(busy.gate.getParameters().getValues(), ChangeFlags::fromHost);
    calm.render(tone);
    // Both rigs have rendered different histories, so each is reset before comparing.
    busy.gate.reset();
    calm.gate.reset();
    EXPECT_EQ(busy.gate.getLatency(), calm.gate.getLatency());
    const Signal longTone = busy.sine(200, -22, 0.2);
    EXPECT_NEAR(busy.finalPeakDb(busy.render(longTone)), calm.finalPeakDb(calm.render(longTone)), 0.01);
}

} // namespace
