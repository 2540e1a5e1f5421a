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

int blurRadius(double blur) {
    return std::isfinite(blur) ? std::clamp(static_cast<int>(blur / 2.0), 0, 255) : 0;
}
int passes(int quality) {
    return std::clamp(quality, 1, 3);
}

// One 8-bit plane.
struct Plane {
    int w{0};
    int h{0};
    std::vector<uint8_t> v;
    Plane(int w, int h) : w(w), h(h), v(static_cast<size_t>(w) * static_cast<size_t>(h), 0) {}
    [[nodiscard]] uint8_t at(int x, int y) const {
        return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : v[static_cast<size_t>(y) * w + x];
    }
    // Bilinear sample; outside the plane reads 0.
    [[nodiscard]] double sample(double x, double y) const {
        const int x0 = static_cast<int>(std::floor(x));
        const int y0 = static_cast<int>(std::floor(y));
        const double fx = x - x0;
        const double fy = y - y0;
        return (at(x0, y0) * (1 - fx) + at(x0 + 1, y0) * fx) * (1 - fy) +
               (at(x0, y0 + 1) * (1 - fx) + at(x0 + 1, y0 + 1) * fx) * fy;
    }
};

// One box pass along a line of `n` values spaced by `stride`; `clampEdges` repeats the end values
// instead of reading transparent pixels beyond them.
void boxLine(uint8_t* data, int n, int stride, int r, bool clampEdges, std::vector<uint8_t>& tmp) {
    if (r <= 0 || n <= 0)
        return;
    tmp.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        tmp[static_cast<size_t>(i)] = data[static_cast<size_t>(i) * stride];
    auto value = [&](int i) -> uint32_t {
        if (i < 0)
            return clampEdges ? tmp[0] : 0;
        if (i >= n)
            return clampEdges ? tmp[static_cast<size_t>(n - 1)] : 0;
        return tmp[static_cast<size_t>(i)];
    };
    const uint64_t width = 2 * static_cast<uint64_t>(r) + 1;
    const uint64_t mul = (uint64_t{1} << 32) / width;
    uint64_t sum = 0;
    for (int i = -r; i <= r; ++i)
        sum += value(i);
    for (int i = 0; i < n; ++i) {
        data[static_cast<size_t>(i) * stride] =
            static_cast<uint8_t>(std::min<uint64_t>(255, (sum * mul + (uint64_t{1} << 31)) >> 32));
        sum += value(i + r + 1);
        sum -= value(i - r);
    }
}

void blurPlane(Plane& p, int rx, int ry, int quality, bool clampEdges) {
    std::vector<uint8_t> tmp;
    for (int pass = 0; pass < passes(quality); ++pass) {
        if (rx > 0)
            for (int y = 0; y < p.h; ++y)
                boxLine(p.v.data() + static_cast<size_t>(y) * p.w, p.w, 1, rx, clampEdges, tmp);
        if (ry > 0)
            for (int x = 0; x < p.w; ++x)
                boxLine(p.v.data() + x, p.h, p.w, ry, clampEdges, tmp);
    }
}

Plane channel(const QImage& img, int shift) {
    Plane p(img.width(), img.height());
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            p.v[static_cast<size_t>(y) * p.w + x] = static_cast<uint8_t>((line[x] >> shift) & 0xFF);
    }
    return p;
}

void blurFullResolution(QImage& image, int rx, int ry, int quality) {
    const bool clampEdges = !image.hasAlphaChannel();
    Plane planes[4] = {channel(image, 0), channel(image, 8), channel(image, 16), channel(image, 24)};
    for (auto& p : planes)
        blurPlane(p, rx, ry, quality, clampEdges);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const size_t i = static_cast<size_t>(y) * image.width() + x;
            uint32_t a = clampEdges ? 0xFF : planes[3].v[i];
            // Premultiplied channels never exceed alpha.
            line[x] = (a << 24) | (std::min<uint32_t>(planes[2].v[i], a) << 16) |
                      (std::min<uint32_t>(planes[1].v[i], a) << 8) | std::min<uint32_t>(planes[0].v[i], a);
        }
    }
}

struct Premul {
    double r{0}, g{0}, b{0}, a{0};
};

Premul colorOf(uint32_t rgb, double alpha) {
    const double a = std::clamp(alpha, 0.0, 1.0);
    return {((rgb >> 16) & 0xFF) * a, ((rgb >> 8) & 0xFF) * a, (rgb & 0xFF) * a, 255.0 * a};
}

uint32_t pack(double r, double g, double b, double a) {
    auto c = [](double v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    const uint32_t A = c(a);
    return (A << 24) | (std::min(c(r), A) << 16) | (std::min(c(g), A) << 8) | std::min(c(b), A);
}

Premul unpack(uint32_t p) {
    return {static_cast<double>((p >> 16) & 0xFF), static_cast<double>((p >> 8) & 0xFF), static_cast<double>(p & 0xFF),
            static_cast<double>(p >> 24)};
}

// src over dst, premultiplied, components 0…255.
Premul over(const Premul& src, const Premul& dst) {
    const double k = 1.0 - src.a / 255.0;
    return {src.r + dst.r * k, src.g + dst.g * k, src.b + dst.b * k, src.a + dst.a * k};
}

Premul scaled(const Premul& c, double f) {
    return {c.r * f, c.g * f, c.b * f, c.a * f};
}

Plane alphaPlane(const QImage& img, bool inverted) {
    Plane p = channel(img, 24);
    if (inverted)
        for (auto& v : p.v)
            v = static_cast<uint8_t>(255 - v);
    return p;
}

void applyGlowLike(QImage& image, uint32_t color, double alpha, double blurX, double blurY, double strength,
                   int quality, bool inner, bool knockout, bool hideObject, double dx, double dy) {
    const int w = image.width();
    const int h = image.height();
    // Inner effects read the inverted shape, framed by a border that counts as outside it.
    const int rx = blurRadius(blurX);
    const int ry = blurRadius(blurY);
    const int border =
        inner ? std::max(rx, ry) * passes(quality) + 2 + static_cast<int>(std::ceil(std::hypot(dx, dy))) : 0;
    Plane a(w + 2 * border, h + 2 * border);
    if (inner)
        std::fill(a.v.begin(), a.v.end(), uint8_t{255});
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const auto alphaValue = static_cast<uint8_t>(line[x] >> 24);
            a.v[static_cast<size_t>(y + border) * a.w + x + border] = inner ? 255 - alphaValue : alphaValue;
        }
    }
    blurPlane(a, rx, ry, quality, inner);
    const Premul tint = colorOf(color, alpha);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const Premul src = unpack(line[x]);
            double ea =
                (dx == 0 && dy == 0) ? a.at(x + border, y + border) : a.sample(x + border - dx, y + border - dy);
            ea = std::min(255.0, ea * strength) / 255.0;
            Premul effect = scaled(tint, ea);
            Premul out;
            if (inner) {
                effect = scaled(effect, src.a / 255.0);
                out = knockout ? effect : over(effect, src);
            } else if (knockout) {
                out = scaled(effect, 1.0 - src.a / 255.0);
            } else {
                out = hideObject ? effect : over(src, effect);
            }
            line[x] = pack(out.r, out.g, out.b, out.a);
        }
    }
}

void applyBevel(QImage& image, const BevelFilter& f) {
    const int w = image.width();
    const int h = image.height();
    Plane a = alphaPlane(image, false);
    const Plane shape = a;
    blurPlane(a, blurRadius(f.blurX), blurRadius(f.blurY), f.quality, false);
    const double rad = f.angle * std::numbers::pi / 180.0;
    const double ox = std::cos(rad) * f.distance;
    const double oy = std::sin(rad) * f.distance;
    const Premul hi = colorOf(f.highlightColor, f.highlightAlpha);
    const Premul sh = colorOf(f.shadowColor, f.shadowAlpha);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const double ahead = a.sample(x + ox, y + oy);
            const double behind = a.sample(x - ox, y - oy);
            const double hiA = std::clamp((ahead - behind) * f.strength / 255.0, 0.0, 1.0);
            const double shA = std::clamp((behind - ahead) * f.strength / 255.0, 0.0, 1.0);
            const double inside = shape.at(x, y) / 255.0;
            double mask = 1.0;
            if (f.type == BevelType::Inner)
                mask = inside;
            else if (f.type == BevelType::Outer)
                mask = 1.0 - inside;
            const Premul h1 = scaled(hi, hiA * mask);
            const Premul s1 = scaled(sh, shA * mask);
            const Premul effect{h1.r + s1.r, h1.g + s1.g, h1.b + s1.b, std::min(255.0, h1.a + s1.a)};
            const Premul src = unpack(line[x]);
            Premul out;
            if (f.knockout)
                out = effect;
            else if (f.type == BevelType::Outer)
                out = over(src, effect);
            else
                out = over(effect, src);
            line[x] = pack(out.r, out.g, out.b, out.a);
        }
    }
}

int ceilPad(double v) {
    return static_cast<int>(std::ceil(std::max(0.0, v)));
}

} // namespace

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
                return {bx + ceilPad(-dx), by + ceilPad(-dy), bx + ceilPad(dx), by + ceilPad(dy)};
            } else {
                if (f.type == BevelType::Inner)
                    return {};
                const int d = ceilPad(std::abs(f.distance)) + 1;
                return {bx + d, by + d, bx + d, by + d};
            }
        },
        filter);
}

QMargins FilterRenderer::padding(const FilterList& filters) {
    QMargins total;
    for (const auto& f : filters)
        total += padding(f);
    return total;
}

void FilterRenderer::apply(QImage& image, const BitmapFilter& filter) {
    if (image.isNull())
        return;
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
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const Premul p = unpack(line[x]);
            if (p.a == 0 && ct.alphaOffset <= 0)
                continue;
            const double k = p.a > 0 ? 255.0 / p.a : 0.0;
            const double r = std::clamp(p.r * k * ct.redMultiplier + ct.redOffset, 0.0, 255.0);
            const double g = std::clamp(p.g * k * ct.greenMultiplier + ct.greenOffset, 0.0, 255.0);
            const double b = std::clamp(p.b * k * ct.blueMultiplier + ct.blueOffset, 0.0, 255.0);
            const double a = std::clamp(p.a * ct.alphaMultiplier + ct.alphaOffset, 0.0, 255.0);
            line[x] = pack(r * a / 255.0, g * a / 255.0, b * a / 255.0, a);
        }
    }
}

void FilterRenderer::blur(QImage& image, double blurX, double blurY, int quality) {
    if (image.isNull())
        return;
    const int rx = blurRadius(blurX);
    const int ry = blurRadius(blurY);
    if (rx == 0 && ry == 0)
        return;
    const int area = image.width() * image.height();
    const double largest = std::max(blurX, blurY);
    if (area <= kReduceArea || largest < kReduceBlur || image.width() < 16 || image.height() < 16) {
        blurFullResolution(image, rx, ry, quality);
        return;
    }
    // A wide blur removes the detail that the lower resolution loses; scale down, blur, scale up.
    const int factor = largest >= 3 * kReduceBlur ? 4 : 2;
    const QImage::Format format = image.format();
    QImage small = image.scaled(std::max(1, image.width() / factor), std::max(1, image.height() / factor),
                                Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    blurFullResolution(small, blurRadius(blurX / factor), blurRadius(blurY / factor), quality);
    image = small.scaled(image.width(), image.height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(format);
}

} // namespace tessaru
