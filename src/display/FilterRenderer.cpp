/*
 * Blurs, glows, drop shadows, bevels and colour transforms are computed here on the CPU, in place,
 * on images whose pixels are 32-bit words. The apply function brings the image to a suitable
 * format and picks the effect by the filter's type. Blurring splits the image into 8-bit planes
 * and runs repeated box passes over them. Glow, shadow and bevel blur just a framed copy of the
 * alpha channel, then read it at an offset to tint each pixel. The image keeps its size
 * throughout, so whatever an effect spreads past the edge is lost unless the image already has the
 * margins that padding reports.
 */
#include "display/FilterRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tessaru {

namespace {

// Blurs larger than this (in pixels) on images larger than kReduceArea run at a reduced size.
constexpr double kReduceBlur = 8.0;
constexpr int kReduceArea = 512 * 512;

// Half the blur, truncated, is the reach of the box to each side: a blur of 8 gives 4, so a box of
// 9 pixels. A blur under 2 gives 0, which the callers treat as no blur, and so does a NaN or
// infinite one.
int blurRadius(double blur) {
    return std::isfinite(blur) ? std::clamp(static_cast<int>(blur / 2.0), 0, 255) : 0;
}
// The padding and the blur loops both take the pass count from here, so the margins match how far
// the blur really spreads.
int passes(int quality) {
    return std::clamp(quality, 1, 3);
}

// One 8-bit plane.
struct Plane {
    int w{0};
    int h{0};
    // Row by row without gaps: pixel (x, y) is at y * w + x. It starts as zeros, which framedAlpha
    // relies on for a transparent frame.
    std::vector<uint8_t> v;
    Plane(int w, int h) : w(w), h(h), v(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}
};

// One box pass along a line of `n` values spaced by `stride`; `clampEdges` repeats the end values
// instead of reading transparent pixels beyond them.
void boxLine(uint8_t* data, int n, int stride, int r, bool clampEdges, std::vector<uint8_t>& tmp) {
    if (r <= 0 || n <= 0)
        return;
    // The line framed by r + 1 values on each side (the end values, or transparent), so that the
    // sliding sum reads without bounds checks.
    const size_t pad = static_cast<size_t>(r) + 1;
    // The caller passes the same buffer for line after line, so it is rarely reallocated. For n =
    // 4 and r = 1 it holds 8 values, and t points at the third.
    tmp.resize(static_cast<size_t>(n) + 2 * pad);
    uint8_t* t = tmp.data() + pad;
    // The copy is needed because results overwrite `data` while the sliding sum still has to
    // subtract the old values behind it.
    for (int i = 0; i < n; ++i)
        t[i] = data[static_cast<size_t>(i) * stride];
    const uint8_t first = clampEdges ? t[0] : 0;
    const uint8_t last = clampEdges ? t[n - 1] : 0;
    std::fill(tmp.begin(), tmp.begin() + static_cast<std::ptrdiff_t>(pad), first);
    std::fill(tmp.end() - static_cast<std::ptrdiff_t>(pad), tmp.end(), last);
    // The division by the box width becomes a multiplication by a 32-bit fixed-point reciprocal.
    // With r = 1 the width is 3, and a sum of 60 times the truncated reciprocal lands just below
    // 20 · 2^32. The half added before the shift rounds it to 20; without it the result would be
    // 19.
    const uint64_t width = 2 * static_cast<uint64_t>(r) + 1;
    const uint64_t mul = (uint64_t{1} << 32) / width;
    uint64_t sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += t[i];
    for (int i = 0; i < n; ++i) {
        data[static_cast<size_t>(i) * stride] =
            static_cast<uint8_t>(std::min<uint64_t>(255, (sum * mul + (uint64_t{1} << 31)) >> 32));
        // Slides the box from i to i + 1. At the last position this reads t[n + r], the very last
        // value of the frame, which is why the frame is r + 1 wide and not r.
        sum += t[i + r + 1];
        sum -= t[i - r];
    }
}

// The same box pass down every column, a row at a time (column-wise reads miss the cache).
void boxColumns(Plane& p, int r, bool clampEdges) {
    if (r <= 0 || p.h <= 0 || p.w <= 0)
        return;
    // As in boxLine, rows already overwritten must still be subtracted with their old values, so
    // the sums read from a copy.
    const std::vector<uint8_t> src = p.v;
    const auto w = static_cast<size_t>(p.w);
    // A null row stands for transparent pixels beyond the plane, and the loops below skip it
    // instead of adding zeros.
    auto row = [&](int i) -> const uint8_t* {
        if (i < 0)
            return clampEdges ? src.data() : nullptr;
        if (i >= p.h)
            return clampEdges ? src.data() + static_cast<size_t>(p.h - 1) * w : nullptr;
        return src.data() + static_cast<size_t>(i) * w;
    };
    const uint64_t width = 2 * static_cast<uint64_t>(r) + 1;
    const uint64_t mul = (uint64_t{1} << 32) / width;
    // One running sum per column. 32 bits are enough: the widest box has 511 rows, so a sum
    // reaches at most 511 · 255 = 130305. The product with `mul` is computed in 64 bits because
    // `mul` is 64-bit.
    std::vector<uint32_t> sums(w, 0);
    uint32_t* __restrict sum = sums.data();
    for (int i = -r; i <= r; ++i)
        if (const uint8_t* __restrict s = row(i))
            for (size_t x = 0; x < w; ++x)
                sum[x] += s[x];
    for (int i = 0; i < p.h; ++i) {
        uint8_t* __restrict out = p.v.data() + static_cast<size_t>(i) * w;
        for (size_t x = 0; x < w; ++x)
            out[x] = static_cast<uint8_t>(std::min<uint64_t>(255, (sum[x] * mul + (uint64_t{1} << 31)) >> 32));
        const uint8_t* __restrict add = row(i + r + 1);
        const uint8_t* __restrict sub = row(i - r);
        if (add)
            for (size_t x = 0; x < w; ++x)
                sum[x] += add[x];
        if (sub)
            for (size_t x = 0; x < w; ++x)
                sum[x] -= sub[x];
    }
}

// Repeated box passes approach a Gaussian. Each pass spreads values by another radius, so the
// total reach is the radius times the number of passes; framePad and padding count on that. A
// radius of 0 leaves its axis alone.
void blurPlane(Plane& p, int rx, int ry, int quality, bool clampEdges) {
    std::vector<uint8_t> tmp;
    for (int pass = 0; pass < passes(quality); ++pass) {
        if (rx > 0)
            for (int y = 0; y < p.h; ++y)
                boxLine(p.v.data() + static_cast<size_t>(y) * p.w, p.w, 1, rx, clampEdges, tmp);
        if (ry > 0)
            boxColumns(p, ry, clampEdges);
    }
}

// `shift` picks the byte of the 0xAARRGGBB pixel: 0 blue, 8 green, 16 red, 24 alpha. Rows are
// fetched through constScanLine because the image's lines may have their own stride and must not
// detach for a read.
Plane channel(const QImage& img, int shift) {
    const int w = img.width();
    const int h = img.height();
    Plane p(w, h);
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        for (int x = 0; x < w; ++x)
            p.v[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>((line[x] >> shift) & 0xFF);
    }
    return p;
}

void blurFullResolution(QImage& image, int rx, int ry, int quality) {
    // An image format without alpha has nothing transparent to mix in, so its edge pixels repeat;
    // reading zeros there would darken the borders. Such an image is also written back with alpha
    // 0xFF.
    const bool clampEdges = !image.hasAlphaChannel();
    Plane planes[4] = {channel(image, 0), channel(image, 8), channel(image, 16), channel(image, 24)};
    for (auto& p : planes) {
        // A plane of one value blurs to itself when its edges repeat, and a plane of zeros always
        // does (a black shape's colour planes): only the others are blurred.
        const bool constant = std::all_of(p.v.begin(), p.v.end(), [&p](uint8_t v) { return v == p.v.front(); });
        // With transparent edges a plane full of 255 still has to be blurred, because it fades
        // towards the border.
        if (!p.v.empty() && constant && (clampEdges || p.v.front() == 0))
            continue;
        blurPlane(p, rx, ry, quality, clampEdges);
    }
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            uint32_t a = clampEdges ? 0xFF : planes[3].v[i];
            // Premultiplied channels never exceed alpha.
            line[x] = (a << 24) | (std::min<uint32_t>(planes[2].v[i], a) << 16) |
                      (std::min<uint32_t>(planes[1].v[i], a) << 8) | std::min<uint32_t>(planes[0].v[i], a);
        }
    }
}

// The alpha channel (or its inverse) in a plane framed by `border` pixels of `outside`.
Plane framedAlpha(const QImage& img, int border, bool inverted) {
    const int w = img.width();
    const int h = img.height();
    Plane p(w + 2 * border, h + 2 * border);
    // Everything outside the image counts as transparent, so its inverse is 255. That lets an
    // inner effect also enter from the image's edges where the shape touches them.
    if (inverted)
        std::fill(p.v.begin(), p.v.end(), uint8_t{255});
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        uint8_t* out = p.v.data() + static_cast<size_t>(y + border) * p.w + border;
        for (int x = 0; x < w; ++x) {
            const auto a = static_cast<uint8_t>(line[x] >> 24);
            out[x] = inverted ? static_cast<uint8_t>(255 - a) : a;
        }
    }
    return p;
}

// Bilinear reads of a framed plane at one constant offset: four neighbours with fixed weights.
struct OffsetSampler {
    // Distances in the plane's array from the centre pixel to the four neighbours, followed by
    // their weights, which add up to 1. They are valid only for a plane of the same width as the
    // one given to the constructor.
    std::ptrdiff_t d00{0}, d10{0}, d01{0}, d11{0};
    float w00{1}, w10{0}, w01{0}, w11{0};
    OffsetSampler(const Plane& p, double ox, double oy) {
        // Rounding down, not towards zero, keeps the fractions in 0…1 for negative offsets too. An
        // offset of -2.25 gives -3 and a fraction of 0.75, so the pixel at -3 weighs 0.25 and the
        // one at -2 weighs 0.75.
        const double fx0 = std::floor(ox);
        const double fy0 = std::floor(oy);
        const auto ix = static_cast<std::ptrdiff_t>(fx0);
        const auto iy = static_cast<std::ptrdiff_t>(fy0);
        const auto fx = static_cast<float>(ox - fx0);
        const auto fy = static_cast<float>(oy - fy0);
        d00 = iy * p.w + ix;
        d10 = d00 + 1;
        d01 = d00 + p.w;
        d11 = d01 + 1;
        w00 = (1 - fx) * (1 - fy);
        w10 = fx * (1 - fy);
        w01 = (1 - fx) * fy;
        w11 = fx * fy;
    }
    // Nothing is bounds-checked: the plane's frame must be wide enough for the offset plus one
    // neighbour, which framePad provides.
    [[nodiscard]] float at(const uint8_t* center) const {
        return w00 * static_cast<float>(center[d00]) + w10 * static_cast<float>(center[d10]) +
               w01 * static_cast<float>(center[d01]) + w11 * static_cast<float>(center[d11]);
    }
    // Whether all four neighbours read 0 (or all 255): a cheap test before the weighted read.
    [[nodiscard]] bool flat(const uint8_t* center, uint8_t value) const {
        return center[d00] == value && center[d10] == value && center[d01] == value && center[d11] == value;
    }
};

// The frame holds the whole spread of the blur, the offset rounded up, and 2 more pixels for the
// bilinear neighbours. Blurs of 8 and 4 at quality 2 with an offset of 5.5 give 4 · 2 + 6 + 2 =
// 16. The larger radius serves both axes because the frame is equally wide on all sides.
int framePad(double blurX, double blurY, int quality, double offset) {
    return std::max(blurRadius(blurX), blurRadius(blurY)) * passes(quality) + static_cast<int>(std::ceil(offset)) + 2;
}

// Rounds to the nearest integer and caps the colours at the rounded alpha, so that float error
// cannot produce an invalid premultiplied pixel.
inline uint32_t packf(float r, float g, float b, float a) {
    auto c = [](float v) { return static_cast<uint32_t>(std::clamp(v + 0.5f, 0.0f, 255.0f)); };
    const uint32_t A = c(a);
    return (A << 24) | (std::min(c(r), A) << 16) | (std::min(c(g), A) << 8) | std::min(c(b), A);
}

struct PremulF {
    float r{0}, g{0}, b{0}, a{0};
};

PremulF tintOf(uint32_t rgb, double alpha) {
    const auto k = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
    auto channel = [k](uint32_t value) { return static_cast<float>(value & 0xFF) * k; };
    return {channel(rgb >> 16), channel(rgb >> 8), channel(rgb), 255.0f * k};
}

inline PremulF unpackf(uint32_t p) {
    return {static_cast<float>((p >> 16) & 0xFF), static_cast<float>((p >> 8) & 0xFF), static_cast<float>(p & 0xFF),
            static_cast<float>(p >> 24)};
}

// src over dst, premultiplied, components 0…255.
inline PremulF overf(const PremulF& src, const PremulF& dst) {
    const float k = 1.0f - src.a / 255.0f;
    return {src.r + dst.r * k, src.g + dst.g * k, src.b + dst.b * k, src.a + dst.a * k};
}

// All four components scale together, which is how a premultiplied colour fades without changing
// its hue.
inline PremulF scaledf(const PremulF& c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a * f};
}

// Glow and drop shadow: the (inverted, for inner effects) shape blurred, offset and tinted.
void applyGlowLike(QImage& image, uint32_t color, double alpha, double blurX, double blurY, double strength,
                   int quality, bool inner, bool knockout, bool hideObject, double dx, double dy) {
    const int w = image.width();
    const int h = image.height();
    const int border = framePad(blurX, blurY, quality, std::hypot(dx, dy));
    Plane a = framedAlpha(image, border, inner);
    // For inner effects the edges repeat, so the inverted frame stays at 255 outside; transparent
    // edges would make the effect fade near the image's border.
    blurPlane(a, blurRadius(blurX), blurRadius(blurY), quality, inner);
    // The offset is negated because a pixel looks back to where its shadow comes from: with dx =
    // 4, pixel 10 reads the shape at 6.
    const OffsetSampler sample(a, -dx, -dy);
    const PremulF tint = tintOf(color, alpha);
    // Turns a 0…255 sample into a coverage with the strength applied. Results are capped at 1
    // below, so a strength of 2 turns a sample of 200 into full coverage.
    const auto k = static_cast<float>(strength / 255.0);
    // An outer effect under the object: an opaque pixel hides it, and a clear one shows it alone.
    const bool under = !inner && !knockout && !hideObject;
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const uint8_t* row = a.v.data() + static_cast<size_t>(y + border) * a.w + border;
        for (int x = 0; x < w; ++x) {
            if (under && (line[x] >> 24) == 0xFF)
                continue;
            // Knockout and hideObject may not take this shortcut: there the object's own pixel has
            // to be replaced even where the effect is empty.
            if (!knockout && !hideObject && sample.flat(row + x, 0))
                continue; // no effect here: the pixel stays
            if (under && line[x] == 0) {
                const float ea = std::min(1.0f, sample.at(row + x) * k);
                if (ea > 0.0f)
                    line[x] = packf(tint.r * ea, tint.g * ea, tint.b * ea, tint.a * ea);
                continue;
            }
            const float ea = std::min(1.0f, sample.at(row + x) * k);
            const uint32_t px = line[x];
            if (ea <= 0.0f && !knockout && !hideObject)
                continue; // no effect here: the pixel stays
            const PremulF src = unpackf(px);
            PremulF effect = scaledf(tint, ea);
            PremulF out;
            // An inner effect is scaled by the object's alpha to stay inside the shape, then laid
            // over it, or left alone with knockout. An outer knockout keeps the effect just where
            // the object is not. Otherwise the object goes over the effect, or is dropped with
            // hideObject, which has no such result for an inner effect.
            if (inner) {
                effect = scaledf(effect, src.a / 255.0f);
                out = knockout ? effect : overf(effect, src);
            } else if (knockout) {
                out = scaledf(effect, 1.0f - src.a / 255.0f);
            } else {
                out = hideObject ? effect : overf(src, effect);
            }
            line[x] = packf(out.r, out.g, out.b, out.a);
        }
    }
}

// The light comes from the slope of the blurred alpha: the sample ahead along the angle minus the
// one behind. At angle 0, a shape's left edge has the shape ahead and nothing behind, so the
// difference is positive and it gets the highlight; the right edge is negative and gets the
// shadow.
void applyBevel(QImage& image, const BevelFilter& f) {
    const int w = image.width();
    const int h = image.height();
    const int border = framePad(f.blurX, f.blurY, f.quality, std::abs(f.distance));
    Plane a = framedAlpha(image, border, false);
    blurPlane(a, blurRadius(f.blurX), blurRadius(f.blurY), f.quality, false);
    const double rad = f.angle * std::numbers::pi / 180.0;
    const double ox = std::cos(rad) * f.distance;
    const double oy = std::sin(rad) * f.distance;
    const OffsetSampler ahead(a, ox, oy);
    const OffsetSampler behind(a, -ox, -oy);
    const PremulF hi = tintOf(f.highlightColor, f.highlightAlpha);
    const PremulF sh = tintOf(f.shadowColor, f.shadowAlpha);
    const auto k = static_cast<float>(f.strength / 255.0);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const uint8_t* row = a.v.data() + static_cast<size_t>(y + border) * a.w + border;
        for (int x = 0; x < w; ++x) {
            const uint8_t* c = row + x;
            // Two equal flat samples mean no slope, so the weighted reads can be skipped. With
            // knockout the pixel must still be written, because the object has to disappear there.
            if (!f.knockout && ((ahead.flat(c, 0) && behind.flat(c, 0)) || (ahead.flat(c, 255) && behind.flat(c, 255))))
                continue; // far from any edge
            const float diff = (ahead.at(c) - behind.at(c)) * k;
            if (diff == 0.0f && !f.knockout)
                continue; // flat: neither lit nor shaded
            const PremulF src = unpackf(line[x]);
            const float inside = src.a / 255.0f;
            // An inner bevel is limited to the object's coverage and an outer one to what the
            // object leaves free; the remaining type covers both sides.
            float mask = 1.0f;
            if (f.type == BevelType::Inner)
                mask = inside;
            else if (f.type == BevelType::Outer)
                mask = 1.0f - inside;
            // At most one of the two is non-zero, since the clamps keep the positive part of
            // `diff` for the highlight and the negative part for the shadow.
            const PremulF h1 = scaledf(hi, std::clamp(diff, 0.0f, 1.0f) * mask);
            const PremulF s1 = scaledf(sh, std::clamp(-diff, 0.0f, 1.0f) * mask);
            const PremulF effect{h1.r + s1.r, h1.g + s1.g, h1.b + s1.b, std::min(255.0f, h1.a + s1.a)};
            PremulF out;
            if (f.knockout)
                out = effect;
            else if (f.type == BevelType::Outer)
                out = overf(src, effect);
            else
                out = overf(effect, src);
            line[x] = packf(out.r, out.g, out.b, out.a);
        }
    }
}

// Reduction for a blur `blur` pixels wide: the reduced box stays a few pixels wide.
int reductionFor(double blur) {
    if (blur >= 8 * kReduceBlur)
        return 8;
    if (blur >= 3 * kReduceBlur)
        return 4;
    return 2;
}

// The image at 1 / factor of its size (rounded up), each pixel the mean of its block.
QImage reduced(const QImage& image, int factor) {
    const int w = image.width();
    const int h = image.height();
    // Rounding up gives leftover columns and rows a block of their own: a width of 1001 at factor
    // 4 gives 251, the last block being one pixel wide.
    const int sw = (w + factor - 1) / factor;
    const int sh = (h + factor - 1) / factor;
    QImage small(sw, sh, image.format());
    std::vector<uint32_t> sums(static_cast<size_t>(sw) * 4);
    for (int sy = 0; sy < sh; ++sy) {
        std::fill(sums.begin(), sums.end(), 0u);
        const int y0 = sy * factor;
        const int y1 = std::min(h, y0 + factor);
        for (int y = y0; y < y1; ++y) {
            const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
            uint32_t* s = sums.data();
            for (int x0 = 0; x0 < w; x0 += factor, s += 4) {
                const int x1 = std::min(w, x0 + factor);
                // Two channels per 32-bit lane pair: a block's sums stay below 65536.
                uint32_t rb = 0;
                uint32_t ag = 0;
                for (int x = x0; x < x1; ++x) {
                    rb += line[x] & 0x00FF00FF;
                    ag += (line[x] >> 8) & 0x00FF00FF;
                }
                // The order is blue, green, red, alpha, matching the shifts used when the mean is
                // packed below.
                s[0] += rb & 0xFFFF;
                s[1] += ag & 0xFFFF;
                s[2] += rb >> 16;
                s[3] += ag >> 16;
            }
        }
        auto* out = reinterpret_cast<uint32_t*>(small.scanLine(sy));
        for (int sx = 0; sx < sw; ++sx) {
            // Blocks at the right and bottom edges may be cut off, so the mean divides by the
            // pixels really summed, not by factor².
            const uint32_t n = static_cast<uint32_t>((std::min(w, (sx + 1) * factor) - sx * factor) * (y1 - y0));
            const uint32_t* s = sums.data() + static_cast<size_t>(sx) * 4;
            // Division by n as a multiplication (exact to the rounding for sums below 2^16).
            const uint64_t inverse = ((uint64_t{1} << 32) + n - 1) / n;
            // Adding n / 2 rounds to nearest, with halves going up: a sum of 10 over 4 pixels
            // gives 3.
            auto mean = [n, inverse](uint32_t v) {
                return static_cast<uint32_t>((static_cast<uint64_t>(v + n / 2) * inverse) >> 32);
            };
            out[sx] = mean(s[0]) | (mean(s[1]) << 8) | (mean(s[2]) << 16) | (mean(s[3]) << 24);
        }
    }
    return small;
}

// One axis of the enlargement: for each target position, the two source positions and the weight
// (0…256) of the second.
struct Taps {
    std::vector<int> i0, i1, w1;
    Taps(int n, int sourceN, int factor)
        : i0(static_cast<size_t>(n)), i1(static_cast<size_t>(n)), w1(static_cast<size_t>(n)) {
        for (int i = 0; i < n; ++i) {
            // Maps pixel centres onto each other, so the enlarged image does not shift. At factor
            // 4, position 5 maps to 5.5 / 4 - 0.5 = 0.875: source pixels 0 and 1, with weight 224
            // for the second. The clamp repeats the end pixels, as position 0 would map to -0.375.
            const double s = std::clamp((i + 0.5) / factor - 0.5, 0.0, static_cast<double>(sourceN - 1));
            const int a = static_cast<int>(s);
            i0[static_cast<size_t>(i)] = a;
            i1[static_cast<size_t>(i)] = std::min(a + 1, sourceN - 1);
            w1[static_cast<size_t>(i)] = static_cast<int>(std::lround((s - a) * 256));
        }
    }
};

// Bilinear blend of two premultiplied pixels, weight of `b` in 0…256 (per channel pair at once).
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t wb) {
    // The weights add up to 256, so a channel reaches at most 255 · 256 = 65280 and never carries
    // into its neighbour in the same word.
    const uint32_t wa = 256 - wb;
    const uint32_t rb = ((a & 0x00FF00FF) * wa + (b & 0x00FF00FF) * wb) >> 8;
    const uint32_t ag = (((a >> 8) & 0x00FF00FF) * wa + ((b >> 8) & 0x00FF00FF) * wb) >> 8;
    return (rb & 0x00FF00FF) | ((ag & 0x00FF00FF) << 8);
}

// Source rows are first widened to the target width, then two of them are blended for each target
// row. `factor` must be the one that `small` was reduced by, or the positions no longer line up.
void enlarge(const QImage& small, int factor, QImage& image) {
    const int w = image.width();
    const int h = image.height();
    const Taps xs(w, small.width(), factor);
    const Taps ys(h, small.height(), factor);
    std::vector<uint32_t> row0(static_cast<size_t>(w));
    std::vector<uint32_t> row1(static_cast<size_t>(w));
    int cached0 = -1;
    int cached1 = -1;
    auto expandRow = [&](int sy, std::vector<uint32_t>& row) {
        const auto* src = reinterpret_cast<const uint32_t*>(small.constScanLine(sy));
        for (int x = 0; x < w; ++x) {
            const auto i = static_cast<size_t>(x);
            row[i] = lerp(src[xs.i0[i]], src[xs.i1[i]], static_cast<uint32_t>(xs.w1[i]));
        }
    };
    for (int y = 0; y < h; ++y) {
        const auto j = static_cast<size_t>(y);
        // Moving down one source row makes the old lower row the upper one, so the two are swapped
        // instead of widening it again. This has to come before the test of `cached1`, because the
        // swap changes what row1 holds.
        if (ys.i0[j] != cached0) {
            if (ys.i0[j] == cached1) {
                std::swap(row0, row1);
                std::swap(cached0, cached1);
            } else {
                expandRow(ys.i0[j], row0);
                cached0 = ys.i0[j];
            }
        }
        if (ys.i1[j] != cached1) {
            expandRow(ys.i1[j], row1);
            cached1 = ys.i1[j];
        }
        auto* out = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const auto wy = static_cast<uint32_t>(ys.w1[j]);
        for (int x = 0; x < w; ++x)
            out[x] = lerp(row0[static_cast<size_t>(x)], row1[static_cast<size_t>(x)], wy);
    }
}

int ceilPad(double v) {
    return static_cast<int>(std::ceil(std::max(0.0, v)));
}

} // namespace

// Margins are left, top, right, bottom. The blur part is its full reach plus one pixel: a blur of
// 8 at quality 3 gives 4 · 3 + 1 = 13. Inner effects need none, as they are confined to the
// object's own coverage.
QMargins FilterRenderer::padding(const BitmapFilter& filter) {
    return std::visit(
        [](const auto& f) -> QMargins {
            using F = std::decay_t<decltype(f)>;
            const int bx = blurRadius(f.blurX) * passes(f.quality) + 1;
            const int by = blurRadius(f.blurY) * passes(f.quality) + 1;
            if constexpr (std::is_same_v<F, BlurFilter>) {
                return {bx, by, bx, by};
            } else if constexpr (std::is_same_v<F, GlowFilter>) {
                return f.inner ? QMargins() : QMargins(bx, by, bx, by);
            } else if constexpr (std::is_same_v<F, DropShadowFilter>) {
                if (f.inner)
                    return {};
                const double rad = f.angle * std::numbers::pi / 180.0;
                const double dx = std::cos(rad) * f.distance;
                const double dy = std::sin(rad) * f.distance;
                // The shadow moves one way on each axis, so just the sides it moves towards grow.
                // With distance 4 at 45 degrees both shifts are about 2.83, which adds 3 to the
                // right and bottom and 0 to the left and top.
                return {bx + ceilPad(-dx), by + ceilPad(-dy), bx + ceilPad(dx), by + ceilPad(dy)};
            } else {
                if (f.type == BevelType::Inner)
                    return {};
                // A bevel samples both ahead and behind, so it can reach out on every side
                // whatever its angle; a negative distance merely swaps the two.
                const int d = ceilPad(std::abs(f.distance)) + 1;
                return {bx + d, by + d, bx + d, by + d};
            }
        },
        filter);
}

// The margins add up because a filter that runs after another can spread what the earlier one
// already spread. An empty list gives zero margins.
QMargins FilterRenderer::padding(const FilterList& filters) {
    QMargins total;
    for (const auto& f : filters)
        total += padding(f);
    return total;
}

void FilterRenderer::apply(QImage& image, const BitmapFilter& filter) {
    if (image.isNull())
        return;
    // The effects read and write rows as 32-bit words with premultiplied colour, which these two
    // formats satisfy. RGB32 is kept as it is, so that a blur recognizes the image as opaque and
    // repeats its edges.
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    std::visit(
        [&image](const auto& f) {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, BlurFilter>) {
                blur(image, f.blurX, f.blurY, f.quality);
            } else if constexpr (std::is_same_v<F, GlowFilter>) {
                applyGlowLike(image, f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner, f.knockout,
                              false, 0, 0);
            } else if constexpr (std::is_same_v<F, DropShadowFilter>) {
                // The angle is in degrees, and as y grows downwards, positive angles turn
                // clockwise.
                const double rad = f.angle * std::numbers::pi / 180.0;
                applyGlowLike(image, f.color, f.alpha, f.blurX, f.blurY, f.strength, f.quality, f.inner, f.knockout,
                              f.hideObject, std::cos(rad) * f.distance, std::sin(rad) * f.distance);
            } else {
                applyBevel(image, f);
            }
        },
        filter);
}

void FilterRenderer::applyColorTransform(QImage& image, const ColorTransform& ct) {
    if (image.isNull() || ct.isIdentity())
        return;
    // RGB32 is converted here too, unlike in apply, because the transform may make pixels
    // translucent and the result needs an alpha channel.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const PremulF p = unpackf(line[x]);
            // A clear pixel stays clear unless the alpha offset raises it. In that case `k` is 0
            // and its colour comes from the offsets alone.
            if (p.a == 0 && ct.alphaOffset <= 0)
                continue;
            // Multipliers and offsets act on the straight colour, so the premultiplication is
            // undone first and redone with the new alpha. Red 64 at alpha 128 is 127.5 straight; a
            // multiplier of 0.5 and an offset of 10 make it 73.75, stored as 37 if alpha stays
            // 128.
            const double k = p.a > 0 ? 255.0 / p.a : 0.0;
            const double r = std::clamp(p.r * k * ct.redMultiplier + ct.redOffset, 0.0, 255.0);
            const double g = std::clamp(p.g * k * ct.greenMultiplier + ct.greenOffset, 0.0, 255.0);
            const double b = std::clamp(p.b * k * ct.blueMultiplier + ct.blueOffset, 0.0, 255.0);
            const double a = std::clamp(p.a * ct.alphaMultiplier + ct.alphaOffset, 0.0, 255.0);
            line[x] = packf(static_cast<float>(r * a / 255.0), static_cast<float>(g * a / 255.0),
                            static_cast<float>(b * a / 255.0), static_cast<float>(a));
        }
    }
}

// No format is converted here, so a direct caller must pass an image with 32-bit pixels of the
// kinds that apply keeps.
void FilterRenderer::blur(QImage& image, double blurX, double blurY, int quality) {
    if (image.isNull())
        return;
    const int rx = blurRadius(blurX);
    const int ry = blurRadius(blurY);
    if (rx == 0 && ry == 0)
        return;
    const int area = image.width() * image.height();
    const double largest = std::max(blurX, blurY);
    // An image of exactly 512 × 512 still runs at full resolution. Very narrow images do as well,
    // since a side of 15 pixels would shrink to 2 at factor 8.
    if (area <= kReduceArea || largest < kReduceBlur || image.width() < 16 || image.height() < 16) {
        blurFullResolution(image, rx, ry, quality);
        return;
    }
    // A wide blur removes the detail that the lower resolution loses: average blocks of f × f
    // pixels, blur the small image, enlarge it once (bilinear) into the original.
    const int factor = reductionFor(largest);
    // The blur shrinks with the image to look equally wide after enlarging. Blurs of 40 and 10 on
    // 1000 × 1000 pixels use factor 4: a 250 × 250 image blurred with radii 5 and 1.
    QImage small = reduced(image, factor);
    blurFullResolution(small, blurRadius(blurX / factor), blurRadius(blurY / factor), quality);
    enlarge(small, factor, image);
}

} // namespace tessaru
