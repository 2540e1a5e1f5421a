#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace tessaru {

// Pixel effects applied to a node's rasterization (or to a BitmapData). Lengths are in device
// pixels and are not scaled by the node's transform. Colours are 0xRRGGBB; angles are degrees,
// 0 pointing right and 90 straight down. `quality` is the number of box-blur passes (1 to 3).

struct BlurFilter {
    double blurX{4.0};
    double blurY{4.0};
    int quality{1};
};

struct GlowFilter {
    uint32_t color{0xFF0000};
    double alpha{1.0};
    double blurX{6.0};
    double blurY{6.0};
    double strength{2.0};
    int quality{1};
    bool inner{false};
    bool knockout{false};
};

struct DropShadowFilter {
    double distance{4.0};
    double angle{45.0};
    uint32_t color{0x000000};
    double alpha{1.0};
    double blurX{4.0};
    double blurY{4.0};
    double strength{1.0};
    int quality{1};
    bool inner{false};
    bool knockout{false};
    bool hideObject{false};
};

enum class BevelType { Inner, Outer, Full };

// Light comes from `angle` + 180 degrees: the highlight lies on the side facing it and the shadow
// on the side the angle points to.
struct BevelFilter {
    double distance{4.0};
    double angle{45.0};
    uint32_t highlightColor{0xFFFFFF};
    double highlightAlpha{1.0};
    uint32_t shadowColor{0x000000};
    double shadowAlpha{1.0};
    double blurX{4.0};
    double blurY{4.0};
    double strength{1.0};
    int quality{1};
    BevelType type{BevelType::Inner};
    bool knockout{false};
};

using BitmapFilter = std::variant<BlurFilter, GlowFilter, DropShadowFilter, BevelFilter>;
using FilterList = std::vector<BitmapFilter>;

} // namespace tessaru
