#pragma once

#include <cstdint>

namespace tessaru {

class BitmapPoll;

// What the page framework takes from the application: the shared bitmap pool that page snapshots
// are borrowed from and the safe-area paddings of the screen. The application sets both at start;
// until then a pool of the framework's own serves and the paddings are the device's safe areas.
class PageServices {
public:
    PageServices() = delete;

    // The pool must outlive every page; null returns to the framework's own pool.
    static void setBitmapPoll(BitmapPoll* poll);
    [[nodiscard]] static BitmapPoll& bitmapPoll();

    // Safe-area paddings in pixels at the top and bottom of the screen.
    static void setPaddings(int32_t top, int32_t bottom);
    // Back to the device's safe areas.
    static void resetPaddings();
    [[nodiscard]] static int32_t paddingTop();
    [[nodiscard]] static int32_t paddingBottom();
};

} // namespace tessaru
