#include "gui/widgets/RolloverManager.h"

#include "gui/animation/Animator.h"
#include "gui/animation/ValueAnimation.h"
#include "gui/controls/AnimatedControl.h"
#include "gui/drawing/Bitmap.h"
#include "gui/platform/UserInterface.h"

namespace gui {

namespace {

constexpr int fullLevel = 255;
constexpr int fadeInMs = 100;
constexpr int fadeOutMs = 300;

} // namespace

RolloverManager::RolloverManager(AnimatedControl& owner) : control(owner), blendCache(owner.ui().createBitmap()) {}

RolloverManager::~RolloverManager() = default;

void RolloverManager::fadeRollover(bool highlighted) {
    if (std::exchange(on, highlighted) == highlighted)
        return;
    if (Animator* animator = control.liveAnimator())
        animator->start<ValueAnimation<int>>(&control, level_, on ? fullLevel : 0).duration = on ? fadeInMs : fadeOutMs;
    else
        finishFade();
}

void RolloverManager::finishFade() {
    if (Animator* animator = control.liveAnimator())
        animator->stopAnimation(&level_);
    level_ = on ? fullLevel : 0;
    control.invalidate();
}

int RolloverManager::raisedOpacity(int restingOpacity) const {
    return restingOpacity + (fullOpacity - restingOpacity) * level_ / fullLevel;
}

RolloverManager::Look RolloverManager::selectBitmap(const Bitmap& normal, const Bitmap& highlighted) {
    const int opacity = raisedOpacity(base);
    if (level_ == 0)
        return {normal, opacity};
    if (level_ == fullLevel)
        return {highlighted, opacity};
    if (normal.isEmpty())
        return {highlighted, level_};
    blendCache->crossFade(normal, highlighted, level_);
    return {*blendCache, opacity};
}

} // namespace gui
