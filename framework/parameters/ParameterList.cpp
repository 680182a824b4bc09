#include "framework/parameters/ParameterList.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

int ParameterList::appendParameter(AbstractPluginParameter& parameter) {
    parameters.push_back(&parameter);
    return size() - 1;
}

std::vector<float> ParameterList::getValues() const {
    std::vector<float> values(parameters.size());
    std::ranges::transform(parameters, values.begin(), &AbstractPluginParameter::getValue);
    return values;
}

void ParameterList::setValues(std::span<const float> values, ChangeFlags flags) const {
    for (std::size_t i = 0; i < std::min(parameters.size(), values.size()); ++i)
        parameters[i]->setValue(values[i], flags);
}

bool ParameterList::valuesEqual(std::span<const float> values) const {
    return std::ranges::equal(parameters, values, [](const AbstractPluginParameter* parameter, float value) {
        return std::abs(parameter->getValue() - value) <= FLT_EPSILON;
    });
}
