#pragma once

#include <functional>
#include <vector>

/// Binds properties to parameters that outlive them, and undoes that when it is destroyed.
class ScopedBindings {
public:
    ScopedBindings() = default;
    ScopedBindings(const ScopedBindings&) = delete;
    ScopedBindings& operator=(const ScopedBindings&) = delete;

    ~ScopedBindings() {
        for (const auto& undo : undoActions)
            undo();
    }

    template <typename Parameter, typename BoundProperty>
    void bind(Parameter& parameter, BoundProperty& property) {
        undoLater([&parameter, &property] { parameter.unbind(property); });
        parameter.bind(property);
    }

    /// For registrations of any other kind.
    void undoLater(std::function<void()> undo) { undoActions.push_back(std::move(undo)); }

private:
    std::vector<std::function<void()>> undoActions;
};
