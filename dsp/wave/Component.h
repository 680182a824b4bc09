#pragma once

namespace wave {

class Environment;

/// The root of every object that belongs to an audio graph. It must be destroyed before its environment.
class Component {
public:
    explicit Component(Environment& environment) : environment_(&environment) {}

    Environment& environment() const { return *environment_; }

private:
    Environment* environment_;
};

} // namespace wave
