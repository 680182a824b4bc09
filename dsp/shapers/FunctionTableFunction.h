#pragma once

/// A function of one variable, for filling a look-up table.
class FunctionTableFunction {
public:
    virtual ~FunctionTableFunction() = default;

    [[nodiscard]] virtual double evaluate(double x) const = 0;
};
