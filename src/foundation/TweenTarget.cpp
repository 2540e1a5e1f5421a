/*
 * Reports each target's destruction to one hook shared by all targets, if set.
 */
#include "TweenTarget.h"

namespace tessaru {

namespace {
TweenTarget::DestroyedHook g_destroyedHook = nullptr;
} // namespace

TweenTarget::~TweenTarget() {
    // The derived part is already destroyed here, so the hook must not call the virtuals.
    if (g_destroyedHook)
        g_destroyedHook(this);
}

void TweenTarget::setDestroyedHook(DestroyedHook hook) {
    g_destroyedHook = hook;
}

} // namespace tessaru
