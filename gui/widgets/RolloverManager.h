#pragma once

#include "gui/Color.h"

#include <memory>

namespace gui {

class AnimatedControl;
class Bitmap;

/// The highlight of a control under the pointer: a level that fades in within 100 ms and out within 300 ms.
class RolloverManager {
public:
    struct Look {
        const Bitmap& bitmap;
        int opacity;
    };

    explicit RolloverManager(AnimatedControl& owner);
    ~RolloverManager();

    /// The opacity of the look without a highlight.
    int base = fullOpacity;

    /// 0..255.
    int level() const { return level_; }

    void fadeRollover(bool highlighted);

    /// Jumps to the end of a fade.
    void finishFade();

    /// One of the two images, or their mix, which is valid until the next call.
    Look selectBitmap(const Bitmap& normal, const Bitmap& highlighted);

    /// From `restingOpacity` to full as the level rises.
    int raisedOpacity(int restingOpacity) const;

private:
    AnimatedControl& control;
    std::unique_ptr<Bitmap> blendCache;
    bool on = false;
    int level_ = 0;
};

} // namespace gui
