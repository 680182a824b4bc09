#pragma once

namespace gui {

/// Something that an `Animator` moves on at every tick.
class AnimatedObject {
public:
    virtual ~AnimatedObject() = default;

    virtual void animate() = 0;
};

} // namespace gui
