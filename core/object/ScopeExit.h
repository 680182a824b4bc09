#pragma once

#include <utility>

/// Runs an action when the scope ends, also when an exception ends it.
template <typename Action>
class ScopeExit {
public:
    explicit ScopeExit(Action action) : action(std::move(action)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { action(); }

private:
    Action action;
};
