#pragma once

#include <string>

/// Something that a MIDI controller can move and that is not a parameter.
class ControllerTarget {
public:
    virtual ~ControllerTarget() = default;

    /// Called on the audio thread with 0 to 1.
    virtual void setNormalizedValue(float value) = 0;
    virtual std::string getName() const = 0;
};
