/*
 * Evaluates a function at 8192 evenly spaced points, with the value at exactly 0 stored twice.
 */
#include "dynamics/modules/FunctionTable.h"

FunctionTable::FunctionTable(const FunctionTableFunction& function) {
    values.reserve(size + 1);
    for (int point = 0; point < lastPoint; ++point)
        values.push_back(function.evaluate(minimum + point / scale));
    values.resize(size + 1, function.evaluate(0.0));
}
