#pragma once

namespace tessaru {

// The alignment words of TextSprite: line alignment (left, center, right) and block alignment
// (horizontal left, center, right; vertical top, middle, bottom).
struct TextSpriteAlign {
    static constexpr const char* TOP = "top";
    static constexpr const char* MIDDLE = "middle";
    static constexpr const char* BOTTOM = "bottom";
    static constexpr const char* BASELINE = "baseline";
    static constexpr const char* LEFT = "left";
    static constexpr const char* CENTER = "center";
    static constexpr const char* RIGHT = "right";
};

} // namespace tessaru
