/*
 * Paints three background textures into RGB32 images, mixing direct pixel writes with QPainter.
 * Lengths are multiplied by k, the width divided by 540, so the detail grows with the picture
 * while the noise stays one pixel fine. Randomness comes from Grain with fixed seeds and from a
 * hash of the pixel coordinates. Each painter lays down its base and pattern, adds noise and
 * darkens the borders last. addNoise writes to the scan lines itself, so it runs only while no
 * QPainter is open on the image.
 */
#include "ui/TexturePainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace tessaru {

namespace {

// A small deterministic generator (xorshift64*), so that textures do not depend on the program's seed.
class Grain {
public:
    // The generator would stay at zero forever from a zero state; adding 1 gives seed 0 a usable
    // start.
    explicit Grain(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        // The shift keeps the upper 53 bits, as many as a double holds exactly, and the divisor is
        // 2 to the power 53, so the result is at least 0 and below 1.
        return static_cast<double>((m_state * 0x2545F4914F6CDD1Dull) >> 11) / 9007199254740992.0;
    }
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    uint64_t m_state;
};

// Unsigned overflow wraps by definition and is part of the mixing. Having no state, the value
// depends on the coordinates alone and not on the order in which pixels are visited.
uint32_t hash(uint32_t x, uint32_t y) {
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Adds per-pixel noise of ±amount levels to an RGB32 image (the fine tooth of paper and wood).
void addNoise(QImage& image, int amount, uint32_t seed) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // For amount 5 the remainder is 0 to 10 and n therefore -5 to 5; amount must not be
            // negative. The seed only moves the pattern sideways. One n serves the three channels,
            // so brightness changes rather than hue.
            const int n =
                static_cast<int>(hash(static_cast<uint32_t>(x) + seed, static_cast<uint32_t>(y)) % (2u * amount + 1)) -
                amount;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
}

void vignette(QPainter& p, QSize size, QColor edge, double strength) {
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    // Half the diagonal puts the end of the gradient exactly in the corners: an image of 300 by
    // 400 has a radius of 250 and stays untouched up to 137.5 from its centre.
    const double radius = std::hypot(size.width(), size.height()) / 2.0;
    QRadialGradient g(centre, radius);
    // Both stops share the edge colour and differ in alpha alone, so the transition does not pass
    // through another colour.
    QColor clear = edge;
    clear.setAlphaF(0.0);
    QColor dark = edge;
    dark.setAlphaF(static_cast<float>(strength));
    g.setColorAt(0.0, clear);
    g.setColorAt(0.55, clear);
    g.setColorAt(1.0, dark);
    p.fillRect(QRect(QPoint(0, 0), size), g);
}

// t = 0 gives a and t = 1 gives b. Alpha is not carried over; the result is opaque.
QColor mix(QColor a, QColor b, double t) {
    auto channel = [t](float from, float to) { return static_cast<float>(from + (to - from) * t); };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()));
}

} // namespace

QImage TexturePainter::wood(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width();
    const int h = size.height();
    const double k = w / 540.0; // detail scale relative to the design size
    Grain grain(11);
    const int planks = 4;
    const double plankW = static_cast<double>(w) / planks;
    const QColor light(0xB4, 0x7B, 0x4A);
    const QColor dark(0x8A, 0x55, 0x30);
    const QColor grainDark(0x4A, 0x28, 0x12);
    const QColor grainLight(0xE0, 0xA8, 0x70);

    // Grain runs along y, so a plank is a colour profile across its width (the grain lines summed
    // at four samples per pixel) looked up through a displacement that waves and swells with y.
    constexpr int kSub = 4;
    // The length covers the plank plus 15 percent on either side. At a width of 540 a plank is 135
    // wide, so 175.5 is rounded up to 176 and gives 704 samples.
    const int profileLength = static_cast<int>(std::ceil(plankW * 1.3)) * kSub;
    std::vector<QRgb> profile(static_cast<std::size_t>(profileLength));
    std::vector<double> shade(static_cast<std::size_t>(profileLength));
    std::vector<double> lift(static_cast<std::size_t>(profileLength));
    std::vector<double> swellWeight(static_cast<std::size_t>(w));
    std::vector<double> waveWeight(static_cast<std::size_t>(w));
    for (int i = 0; i < planks; ++i) {
        // Both borders use the same rounding, so one plank's end is the next one's start, without
        // gap or overlap. At a width of 542 the borders are 0, 136, 271, 407 and 542.
        const int x0 = static_cast<int>(std::lround(i * plankW));
        const int x1 = static_cast<int>(std::lround((i + 1) * plankW));
        const QColor base = mix(dark, light, grain.range(0.25, 0.8));
        const double margin = plankW * 0.15; // the profile reaches past the plank for the displacement
        // The buffers are shared by the planks and would otherwise keep the previous plank's
        // lines.
        std::fill(shade.begin(), shade.end(), 0.0);
        std::fill(lift.begin(), lift.end(), 0.0);
        for (int l = 0; l < 70; ++l) {
            const double centre = grain.range(0.0, plankW * 1.3) * kSub;
            const double half = grain.range(0.3, 1.3) * k * kSub;
            const bool darkLine = grain.next() < 0.7;
            const double strength = darkLine ? grain.range(0.06, 0.22) : grain.range(0.05, 0.12);
            auto& target = darkLine ? shade : lift;
            for (int u = std::max(0, static_cast<int>(centre - half - 1));
                 u <= std::min(profileLength - 1, static_cast<int>(centre + half + 1)); ++u) {
                // Coverage fades over one sample at the rim of a line, which smooths it: with half
                // = 2, a sample at distance 2 gets 0.5.
                const double cover = std::clamp(half + 0.5 - std::abs(u - centre), 0.0, 1.0);
                // The cap at 0.6 lets the base colour show through where many lines overlap.
                target[static_cast<std::size_t>(u)] =
                    std::min(0.6, target[static_cast<std::size_t>(u)] + cover * strength);
            }
        }
        for (int u = 0; u < profileLength; ++u) {
            // Slightly darker towards the plank's edges, as on a rounded board.
            const double across = (u / static_cast<double>(kSub) - margin) / plankW;
            // across is 0 and 1 at the plank's edges, where the factor is 0.89; it is 1 in the
            // middle and falls further in the margins.
            const double edge = 1.0 - 0.11 * std::pow(std::abs(across - 0.5) * 2.0, 2.0);
            QColor c = mix(base, grainDark, shade[static_cast<std::size_t>(u)]);
            c = mix(c, grainLight, lift[static_cast<std::size_t>(u)]);
            profile[static_cast<std::size_t>(u)] =
                qRgb(static_cast<int>(c.red() * edge), static_cast<int>(c.green() * edge),
                     static_cast<int>(c.blue() * edge));
        }
        const double swellY = grain.range(0.2, 0.8) * h;
        const double swellX = x0 + grain.range(0.3, 0.7) * plankW;
        const double amp = grain.range(2.0, 4.0) * k;
        // Frequencies are divided by k because y grows with it, so a larger picture shows the same
        // number of waves.
        const double freq = grain.range(0.004, 0.009) / k;
        const double phase = grain.range(0.0, 2 * std::numbers::pi);
        const double amp2 = grain.range(1.5, 3.0) * k;
        const double freq2 = grain.range(0.01, 0.02) / k;
        const double phase2 = grain.range(0.0, 2 * std::numbers::pi);
        const double waveFreq = grain.range(0.02, 0.05) / k;
        for (int x = x0; x < x1; ++x) {
            const double d = (x - swellX) / (plankW * 0.5);
            // The sign flips at swellX, so the bulge displaces the two sides in opposite
            // directions. The effect fades with distance, to about 0.22 half a plank away.
            swellWeight[static_cast<std::size_t>(x)] = (d >= 0 ? 1.0 : -1.0) * std::exp(-std::abs(d) * 1.5);
            waveWeight[static_cast<std::size_t>(x)] = std::sin(x * waveFreq + phase2);
        }
        for (int y = 0; y < h; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            const double wave = amp * std::sin(y * freq + phase);
            const double wave2 = amp2 * std::sin(y * freq2 + phase2);
            // The bulge is strongest at swellY, with 14k, and has dropped to about 5k at a
            // distance of 120k.
            const double bulge = 14 * k * std::exp(-std::pow((y - swellY) / (120 * k), 2));
            for (int x = x0; x < x1; ++x) {
                const double u = (x - x0 + margin + wave + wave2 * waveWeight[static_cast<std::size_t>(x)] +
                                  bulge * swellWeight[static_cast<std::size_t>(x)]) *
                                 kSub;
                // Waves and bulge can add up to nearly 21k while the margin is 20.25k, so the
                // index can leave the profile and has to be clamped.
                const int index = std::clamp(static_cast<int>(u), 0, profileLength - 1);
                line[x] = profile[static_cast<std::size_t>(index)];
            }
        }
    }
    addNoise(image, 5, 3);

    QPainter p(&image);
    // Seams between the planks: a dark groove with a faint lit edge.
    for (int i = 1; i < planks; ++i) {
        const double x = i * plankW;
        // The groove runs from 1.5k left of the border to 1k right of it, and the lit strip starts
        // exactly where it ends.
        p.fillRect(QRectF(x - 1.5 * k, 0, 2.5 * k, h), QColor(0x2A, 0x15, 0x08, 190));
        p.fillRect(QRectF(x + 1.0 * k, 0, 1.0 * k, h), QColor(0xFF, 0xD6, 0xA6, 40));
    }
    vignette(p, size, QColor(0x1A, 0x0C, 0x04), 0.45);
    return image;
}

QImage TexturePainter::dirtyPaper(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0xF2, 0xE8, 0xD4));
    const double w = size.width();
    const double h = size.height();
    const double k = w / 540.0;
    Grain grain(23);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Faint stains, soft enough to be painted at a quarter of the size and stretched.
    {
        const double q = 0.25;
        // The lower bound of 1 keeps a very small picture from producing an empty stain image.
        QImage stains(std::max(1, static_cast<int>(w * q)), std::max(1, static_cast<int>(h * q)),
                      QImage::Format_ARGB32_Premultiplied);
        stains.fill(Qt::transparent);
        QPainter sp(&stains);
        for (int i = 0; i < 28; ++i) {
            const QPointF c(grain.range(0, w) * q, grain.range(0, h) * q);
            const double r = grain.range(40, 220) * k * q;
            QRadialGradient g(c, r);
            QColor stain = grain.next() < 0.8 ? QColor(0xA0, 0x74, 0x48) : QColor(0xFF, 0xFF, 0xF6);
            stain.setAlphaF(static_cast<float>(grain.range(0.025, 0.07)));
            g.setColorAt(0.0, stain);
            stain.setAlphaF(0.0);
            g.setColorAt(1.0, stain);
            sp.fillRect(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), g);
        }
        sp.end();
        // The stains are enlarged about four times; without smooth scaling their pixels would show
        // as blocks.
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, w, h), stains);
    }
    // Fibres.
    for (int i = 0; i < 600; ++i) {
        const QPointF start(grain.range(0, w), grain.range(0, h));
        const double len = grain.range(4, 22) * k;
        const double angle = grain.range(0, 2 * std::numbers::pi);
        const QPointF end = start + QPointF(std::cos(angle), std::sin(angle)) * len;
        // The control point lies up to 3k from the midpoint along each axis, so the fibres bend
        // slightly instead of being straight.
        const QPointF bend = (start + end) / 2 + QPointF(grain.range(-3, 3), grain.range(-3, 3)) * k;
        QPainterPath fibre(start);
        fibre.quadTo(bend, end);
        QColor c = grain.next() < 0.75 ? QColor(0x7A, 0x5A, 0x3A) : QColor(0xFF, 0xFF, 0xFF);
        c.setAlphaF(static_cast<float>(grain.range(0.05, 0.14)));
        p.setPen(QPen(c, grain.range(0.4, 1.0) * k));
        p.drawPath(fibre);
    }
    // The painter must be finished before addNoise touches the pixels; it is opened again for the
    // vignette, which therefore lies over the noise.
    p.end();
    addNoise(image, 4, 9);
    p.begin(&image);
    vignette(p, size, QColor(0x6B, 0x48, 0x24), 0.30);
    return image;
}

QImage TexturePainter::gameBackground(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    const double w = size.width();
    const double h = size.height();
    const double k = w / 540.0;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    {
        // The centre sits above the middle, at 42 percent of the height. The farthest corner is at
        // most 0.58 of the diagonal away, so a radius of 0.6 leaves no flat area of the last
        // colour.
        QRadialGradient base(QPointF(w * 0.5, h * 0.42), std::hypot(w, h) * 0.6);
        base.setColorAt(0.0, QColor(0x7E, 0x3C, 0x27));
        base.setColorAt(0.6, QColor(0x5E, 0x29, 0x1A));
        base.setColorAt(1.0, QColor(0x3A, 0x17, 0x0E));
        p.fillRect(image.rect(), base);
    }

    // Overlapping rows of concentric arcs (seigaiha). The pattern repeats every 2r across and r down,
    // so one tile is drawn and laid over the picture faintly.
    const int r = std::max(4, 2 * static_cast<int>(std::lround(17 * k)));
    QImage tile(2 * r, r, QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter tp(&tile);
        tp.setRenderHint(QPainter::Antialiasing);
        const QPen ring(QColor(0xF3, 0xC9, 0x7A), 1.6 * k);
        // Rows r/2 apart, every other one shifted by r; later rows cover the lower half of earlier ones.
        for (int row = 0; row < 8; ++row) {
            // Centres run from -1.5r to 2r, beyond the tile on both sides, so discs cut by one
            // edge continue at the opposite one. Two rows further down is a distance of r with the
            // same shift, which is why the tile repeats.
            const double cy = (-1.5 + 0.5 * row) * r;
            const double shift = (row % 2) ? r : 0.0;
            for (int column = 0; column < ((row % 2) ? 3 : 4); ++column) {
                const double cx = -2.0 * r + shift + 2.0 * r * column;
                QPainterPath disc;
                disc.addEllipse(QPointF(cx, cy), r, r);
                // Erasing the disc first hides the rings of earlier rows beneath it; without this
                // the circles would cross instead of overlapping like scales.
                tp.setCompositionMode(QPainter::CompositionMode_Clear);
                tp.fillPath(disc, Qt::black);
                tp.setCompositionMode(QPainter::CompositionMode_SourceOver);
                tp.setBrush(Qt::NoBrush);
                tp.setPen(ring);
                // The radii are reduced by half the pen width so that the outermost ring stays
                // inside the erased disc: with r = 34 and k = 1 it covers 32.4 to 34.
                for (int i = 1; i <= 4; ++i)
                    tp.drawEllipse(QPointF(cx, cy), r * i / 4.0 - 0.8 * k, r * i / 4.0 - 0.8 * k);
            }
        }
    }
    p.setOpacity(0.075);
    p.fillRect(image.rect(), QBrush(tile));
    p.setOpacity(1.0);
    p.end();
    addNoise(image, 3, 17);
    p.begin(&image);
    vignette(p, size, QColor(0x14, 0x05, 0x02), 0.55);
    return image;
}

} // namespace tessaru
