/*
 * Builds one main value and gives it the range, unit and curve of its kind. A single class serves
 * them all: `type` selects the name and the modulation target at construction, and later the
 * branch in configureDefaults().
 */
#include "dynamics/parameters/FixedParameterSets.h"

#include "dynamics/parameters/ValueCurves.h"

// `value` is declared before the member `type` and so is built first; the `type` that it uses is
// the constructor's argument. A type beyond mainValueNames makes at() throw.
DynamicsEngine::MainParameterSet::MainParameterSet(GenericParameterOwner& owner, ModulationMatrixOwner& matrixOwner,
                                                   FixedTarget type)
    : ModuleParameterSet(owner, matrixOwner, std::string{mainValueNames.at(static_cast<std::size_t>(type))}, {}),
      value(targetParameter("", type)), type(type) {}

void DynamicsEngine::MainParameterSet::configureDefaults() {
    switch (type) {
    case FixedTarget::mainThreshold:
        configureDecibels(value, -60.0f, 0.0f, -18.0f);
        break;
    case FixedTarget::mainRatio:
        // A slot adds this to a detector's own ratio, which starts at 1.
        configureRatio(value, 0.0f);
        // An inner 3 is shown as 4, which is also the sum once a slot adds it to a detector ratio
        // of 1.
        value.format.setPlainCurve(plusOne, minusOne);
        break;
    case FixedTarget::mainAttack:
        configureAttackTime(value);
        break;
    case FixedTarget::mainRelease:
        configureReleaseTime(value);
        break;
    default:
        value.format.setFormat(fineFormat);
        break;
    }
}
