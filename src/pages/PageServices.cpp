/*
 * Holds process-wide settings with fallbacks: each getter returns the value set by the
 * application, or a default while none is set.
 */
#include "pages/PageServices.h"

#include "foundation/AppUtils.h"
#include "ui/BitmapPoll.h"

#include <optional>

namespace tessaru {

namespace {
BitmapPoll* g_poll = nullptr;
std::optional<int32_t> g_paddingTop;
std::optional<int32_t> g_paddingBottom;
} // namespace

void PageServices::setBitmapPoll(BitmapPoll* poll) {
    g_poll = poll;
}

// The fallback pool is created on the first call that finds no pool set. Bitmaps borrowed before a
// switch of pools belong to the earlier one.
BitmapPoll& PageServices::bitmapPoll() {
    if (g_poll)
        return *g_poll;
    static BitmapPoll own;
    return own;
}

void PageServices::setPaddings(int32_t top, int32_t bottom) {
    g_paddingTop = top;
    g_paddingBottom = bottom;
}

void PageServices::resetPaddings() {
    g_paddingTop.reset();
    g_paddingBottom.reset();
}

int32_t PageServices::paddingTop() {
    return g_paddingTop.value_or(AppUtils::getSafeAreaTop());
}

int32_t PageServices::paddingBottom() {
    return g_paddingBottom.value_or(AppUtils::getSafeAreaBottom());
}

} // namespace tessaru
