// Writes the table from which the artwork draws the knobs' scales: one line for each continuous parameter, with its
// name, a tab, and its plain values at evenly spaced positions of the knob.

#include "core/text/NumberText.h"
#include "tools/common/DetachedParameters.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    constexpr int numSteps = 1000;

    if (argc != 2) {
        std::cerr << "Usage: print_scales TABLE\n";
        return 2;
    }

    const DetachedParameters product;
    std::ofstream table(argv[1], std::ios::binary);
    for (const AbstractPluginParameter* parameter : product.getParameters()) {
        if (!parameter->isContinuous())
            continue;
        table << parameter->getName();
        for (int step = 0; step <= numSteps; ++step) {
            const float value = parameter->denormalize(static_cast<float>(step) / numSteps);
            table << (step == 0 ? '\t' : ' ') << formatNumber(parameter->valueToPlain(value), "%.6g");
        }
        table << '\n';
    }

    if (!table.flush()) {
        std::cerr << "Cannot write " << argv[1] << '\n';
        return 1;
    }
}
