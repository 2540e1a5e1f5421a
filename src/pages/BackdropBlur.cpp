/*
 * Blurs, enlarges and tints 32-bit images on the CPU. In blur(), pixels are averaged down by a
 * factor of 1, 2, 4 or 8, box-blurred at that size, then interpolated back into the caller's
 * image. The static methods keep no state between calls; the factor is derived from the blur
 * amount each time, so the stages of one job must be given the same amount. A caller that works in
 * bands reduces all of them before blurring, because the box passes mix neighbouring rows. Colours
 * are handled as 0xAARRGGBB words, and the pixels written here are opaque.
 */
#include "pages/BackdropBlur.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace tessaru {

namespace {

// Division of sums of up to 256 bytes by their count through a 16-bit reciprocal.
struct Divider {
    // The reciprocal is rounded to nearest and is exact for powers of two: n = 64 gives 1024, and
    // a block of 64 white pixels (sum 16320) comes back as 255.
    explicit Divider(uint32_t n) : m_inverse((65536u + n / 2) / n) {}
    [[nodiscard]] uint32_t operator()(uint32_t sum) const { return (sum * m_inverse + 32768u) >> 16; }
    uint32_t m_inverse;
};

// Averages F × F blocks (clipped at the right and bottom edges) into w/F × h/F pixels (rounded
// up) of `out`, from its row `row` on.
template <int F> void reduceBy(const QImage& src, QImage& out, int row) {
    constexpr int f = F;
    // Source pixels that would land outside `out` are ignored, so sw never exceeds its width. A
    // source 1921 wide with f = 8 gives sw = 241 and full = 240, the last column averaging a
    // single pixel.
    const int w = std::min(src.width(), out.width() * f);
    const int h = std::min(src.height(), (out.height() - row) * f);
    const int sw = (w + f - 1) / f;
    const int sh = (h + f - 1) / f;
    const int full = w / f;
    // Red and blue share one sum (16 bits each) and green has its own: up to 256 pixels fit.
    std::vector<uint32_t> rb(static_cast<size_t>(sw));
    // With f = 8 a channel sums to at most 64 × 255 = 16320, so blue cannot carry into red in the
    // shared word.
    std::vector<uint32_t> g(static_cast<size_t>(sw));
    const Divider whole(static_cast<uint32_t>(f * f));
    for (int oy = 0; oy < sh; ++oy) {
        std::fill(rb.begin(), rb.end(), 0u);
        std::fill(g.begin(), g.end(), 0u);
        const int y0 = oy * f;
        const int y1 = std::min(h, y0 + f);
        for (int y = y0; y < y1; ++y) {
            const auto* line = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
            for (int ox = 0; ox < full; ++ox) {
                const uint32_t* block = line + static_cast<std::ptrdiff_t>(ox) * f;
                uint32_t sumRb = 0;
                uint32_t sumG = 0;
                for (int k = 0; k < f; ++k) {
                    sumRb += block[k] & 0x00FF00FFu;
                    // Green is added in place and shifted down once per block row; eight pixels
                    // reach only 8 × 0xFF00, far below 32 bits.
                    sumG += block[k] & 0x0000FF00u;
                }
                rb[static_cast<size_t>(ox)] += sumRb;
                g[static_cast<size_t>(ox)] += sumG >> 8;
            }
            // The leftover pixels go to the partial column at index `full`. When w is a multiple
            // of f that index does not exist, and the loop does not run.
            for (int x = full * f; x < w; ++x) {
                rb[static_cast<size_t>(full)] += line[x] & 0x00FF00FFu;
                g[static_cast<size_t>(full)] += (line[x] >> 8) & 0xFFu;
            }
        }
        auto* outLine = reinterpret_cast<uint32_t*>(out.scanLine(row + oy));
        // A source whose height is not a multiple of f ends in a short block row, averaged over
        // the rows it has. Twenty rows with f = 8 give blocks of 8, 8 and 4, which is why only the
        // last band of an image may have such a height.
        const bool fullRows = y1 - y0 == f;
        for (int ox = 0; ox < sw; ++ox) {
            const auto i = static_cast<size_t>(ox);
            if (fullRows && ox < full) {
                outLine[ox] = 0xFF000000u | (whole(rb[i] >> 16) << 16) | (whole(g[i]) << 8) | whole(rb[i] & 0xFFFFu);
                continue;
            }
            // Clipped blocks divide by their real pixel count, so edges do not darken. This
            // division truncates, while the whole-block path rounds.
            const int cols = std::min(w, ox * f + f) - ox * f;
            const auto n = static_cast<uint32_t>(cols * (y1 - y0));
            outLine[ox] = 0xFF000000u | (((rb[i] >> 16) / n) << 16) | ((g[i] / n) << 8) | ((rb[i] & 0xFFFFu) / n);
        }
    }
}

// Bilinear enlargement of `small` by f into `out` (pixel centres aligned). Every step is a plain
// byte loop that compilers vectorize: the two neighbours of each output column are gathered first.
void enlargeInto(const QImage& small, int f, QImage& out) {
    const int w = out.width();
    const int h = out.height();
    const int sw = small.width();
    const int sh = small.height();
    const std::size_t bytes = static_cast<std::size_t>(w) * 4;
    // Per output column: the left source column, and per output byte the weight (0 … 256) of the right one.
    std::vector<int> x0(static_cast<size_t>(w));
    std::vector<uint16_t> weightRight(bytes);
    for (int x = 0; x < w; ++x) {
        // Maps the centre of output pixel x to source coordinates. With f = 4, x = 2 gives s =
        // 0.125, hence column 0 with a right weight of 32; x = 0 gives -0.375, which lies before
        // the first centre.
        const double s = (x + 0.5) / f - 0.5;
        const int i = static_cast<int>(std::floor(s));
        x0[static_cast<size_t>(x)] = std::clamp(i, 0, sw - 1);
        // Beyond the first or last source centre there is nothing to interpolate towards, so the
        // weight is 0 and the edge pixel repeats.
        const auto b = static_cast<uint16_t>(i < 0 || i >= sw - 1 ? 0 : std::lround((s - i) * 256));
        for (int c = 0; c < 4; ++c)
            weightRight[static_cast<size_t>(x) * 4 + c] = b;
    }
    std::vector<uint32_t> left(static_cast<size_t>(w));
    std::vector<uint32_t> right(static_cast<size_t>(w));
    std::vector<uint8_t> rowA(bytes);
    std::vector<uint8_t> rowB(bytes);
    // rowA and rowB cache two source rows already widened to the output width; -1 marks a buffer
    // that holds none yet.
    int rowAIndex = -1;
    int rowBIndex = -1;
    // Looking up the neighbours is kept apart from blending them, so the blend loop runs over
    // contiguous bytes. `left` and `right` are scratch space overwritten by each call.
    const auto widen = [&](int sy, std::vector<uint8_t>& row) {
        const auto* line = reinterpret_cast<const uint32_t*>(small.constScanLine(sy));
        for (int x = 0; x < w; ++x) {
            const int i = x0[static_cast<size_t>(x)];
            left[static_cast<size_t>(x)] = line[i];
            right[static_cast<size_t>(x)] = line[std::min(i + 1, sw - 1)];
        }
        const auto* __restrict p = reinterpret_cast<const uint8_t*>(left.data());
        const auto* __restrict q = reinterpret_cast<const uint8_t*>(right.data());
        const uint16_t* __restrict wr = weightRight.data();
        uint8_t* __restrict o = row.data();
        for (std::size_t k = 0; k < bytes; ++k)
            o[k] = static_cast<uint8_t>(static_cast<uint16_t>(p[k] * (256 - wr[k]) + q[k] * wr[k]) >> 8);
    };
    for (int y = 0; y < h; ++y) {
        const double s = (y + 0.5) / f - 0.5;
        const int i = static_cast<int>(std::floor(s));
        const int y0 = std::clamp(i, 0, sh - 1);
        const int y1 = std::clamp(i + 1, 0, sh - 1);
        // Neighbouring output rows mostly share a source pair. When the pair moves down by one,
        // the old bottom row becomes the top one, so swapping the buffers and their indices
        // together leaves just one new row to widen.
        if (rowAIndex != y0) {
            if (rowBIndex == y0) {
                std::swap(rowA, rowB);
                std::swap(rowAIndex, rowBIndex);
            } else {
                widen(y0, rowA);
                rowAIndex = y0;
            }
        }
        if (rowBIndex != y1) {
            widen(y1, rowB);
            rowBIndex = y1;
        }
        const auto b = static_cast<uint16_t>(i < 0 || i >= sh - 1 ? 0 : std::lround((s - i) * 256));
        const auto a = static_cast<uint16_t>(256 - b);
        const uint8_t* __restrict top = rowA.data();
        const uint8_t* __restrict bottom = rowB.data();
        uint8_t* __restrict line = out.scanLine(y);
        // 255 × 256 fits in 16 bits; alpha stays 255.
        for (std::size_t k = 0; k < bytes; ++k)
            line[k] = static_cast<uint8_t>(static_cast<uint16_t>(top[k] * a + bottom[k] * b) >> 8);
    }
}

// One 8-bit channel of an image, row by row.
struct Plane {
    int w{0};
    int h{0};
    std::vector<uint8_t> v;
    [[nodiscard]] uint8_t* row(int y) { return v.data() + static_cast<std::size_t>(y) * w; }
};

// A box of radius r down every column at once, row by row, edges clamped (vectorizes across x).
void boxColumns(Plane& p, int r, std::vector<uint16_t>& sums, Plane& scratch) {
    const int w = p.w;
    const int h = p.h;
    scratch.w = w;
    scratch.h = h;
    // The output overwrites p row by row while the window still has to subtract rows above the
    // current one, so the sums must read from an unmodified copy.
    scratch.v = p.v;
    sums.assign(static_cast<std::size_t>(w), 0);
    const auto line = [&](int y) { return scratch.row(std::clamp(y, 0, h - 1)); };
    // Fills the window for row 0. Clamping counts the top row r + 1 times: once for itself and
    // once for each of the r rows above the image.
    for (int y = -r; y <= r; ++y) {
        const uint8_t* l = line(y);
        for (int x = 0; x < w; ++x)
            sums[static_cast<std::size_t>(x)] = static_cast<uint16_t>(sums[static_cast<std::size_t>(x)] + l[x]);
    }
    // sum × inverse >> 16 divides by the box size: sums stay below 255 × 257.
    const auto n = static_cast<uint32_t>(2 * r + 1);
    // The sums are 16 bits wide, so the box may span at most 257 pixels, which means a radius of
    // up to 128. The same limit holds in boxRows.
    const uint32_t inverse = (65536u + n / 2) / n;
    uint16_t* __restrict sum = sums.data();
    for (int y = 0; y < h; ++y) {
        uint8_t* __restrict out = p.row(y);
        const uint8_t* __restrict add = line(y + r + 1);
        const uint8_t* __restrict sub = line(y - r);
        for (int x = 0; x < w; ++x) {
            out[x] = static_cast<uint8_t>((uint32_t{sum[x]} * inverse + 32768u) >> 16);
            // Slides the window to the next row after this one has been written: row y + r + 1
            // enters and row y - r leaves. The cost per pixel therefore does not depend on r.
            sum[x] = static_cast<uint16_t>(sum[x] + add[x] - sub[x]);
        }
    }
}

// A box of radius r along every row, edges clamped: the 2r + 1 shifted copies of a padded row are
// summed (vectorizes across x; the radii used are small).
void boxRows(Plane& p, int r, std::vector<uint16_t>& sums, std::vector<uint8_t>& padded) {
    const int w = p.w;
    const auto n = static_cast<uint32_t>(2 * r + 1);
    const uint32_t inverse = (65536u + n / 2) / n;
    padded.resize(static_cast<std::size_t>(w) + 2 * static_cast<std::size_t>(r));
    sums.resize(static_cast<std::size_t>(w));
    for (int y = 0; y < p.h; ++y) {
        uint8_t* __restrict row = p.row(y);
        uint8_t* __restrict pad = padded.data();
        // Repeats the end pixels r times on both sides, so that the summing loop needs no edge
        // test.
        for (int i = 0; i < r; ++i) {
            pad[i] = row[0];
            pad[r + w + i] = row[w - 1];
        }
        std::copy(row, row + w, pad + r);
        uint16_t* __restrict sum = sums.data();
        std::fill(sum, sum + w, uint16_t{0});
        // Output x collects pad[x] to pad[x + 2r], which is the row from x - r to x + r. With r =
        // 1 the row 10, 20, 30 is padded to 10, 10, 20, 30, 30, sums to 40, 60, 80 and becomes 13,
        // 20, 27.
        for (int k = 0; k <= 2 * r; ++k) {
            const uint8_t* __restrict in = pad + k;
            for (int x = 0; x < w; ++x)
                sum[x] = static_cast<uint16_t>(sum[x] + in[x]);
        }
        for (int x = 0; x < w; ++x)
            row[x] = static_cast<uint8_t>((uint32_t{sum[x]} * inverse + 32768u) >> 16);
    }
}

} // namespace

// Splits the image into planes, blurs them one after another and packs them again. A radius of 0
// or less returns before any format conversion, leaving the image untouched.
void BackdropBlur::boxBlur(QImage& image, int radius, int passes) {
    if (radius <= 0 || image.isNull())
        return;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // Each channel as a plane of bytes, so that the passes vectorize.
    Plane planes[3];
    for (Plane& plane : planes) {
        plane.w = w;
        plane.h = h;
        plane.v.resize(static_cast<std::size_t>(w) * h);
    }
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        // Plane 0 is blue, 1 green and 2 red, following the byte shifts; the repacking below
        // relies on this order. Alpha is not kept.
        for (int c = 0; c < 3; ++c) {
            uint8_t* out = planes[c].row(y);
            for (int x = 0; x < w; ++x)
                out[x] = static_cast<uint8_t>(line[x] >> (8 * c));
        }
    }
    // These buffers are shared by all planes and passes, so their memory is reused.
    std::vector<uint16_t> sums;
    std::vector<uint8_t> padded;
    Plane scratch;
    for (auto& plane : planes) {
        for (int pass = 0; pass < passes; ++pass) {
            // A square box separates into a row pass and a column pass, which needs far fewer
            // additions than summing the square for each pixel.
            boxRows(plane, radius, sums, padded);
            boxColumns(plane, radius, sums, scratch);
        }
    }
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        const uint8_t* b = planes[0].row(y);
        const uint8_t* g = planes[1].row(y);
        const uint8_t* r = planes[2].row(y);
        for (int x = 0; x < w; ++x)
            line[x] = 0xFF000000u | (uint32_t{r[x]} << 16) | (uint32_t{g[x]} << 8) | b[x];
    }
}

int BackdropBlur::reductionFor(double blur) {
    // Small blurs run at full size, larger ones where the reduced box is a few pixels wide.
    if (blur >= 16)
        return 8;
    if (blur >= 8)
        return 4;
    return blur >= 6 ? 2 : 1;
}

// Rounds up so that a partial block at the edge gets its own pixel, matching reduceBy: 1921 × 1080
// at a blur of 16 becomes 241 × 135.
QSize BackdropBlur::reducedSize(QSize size, double blur) {
    const int f = reductionFor(blur);
    return {(size.width() + f - 1) / f, (size.height() + f - 1) / f};
}

// `row` counts rows of the reduced target, not of the source: at a factor of 8, a band starting at
// source row 64 goes to row 8.
void BackdropBlur::reduceInto(const QImage& source, double blur, QImage& target, int row) {
    if (source.isNull() || target.isNull() || row < 0 || row >= target.height())
        return;
    // Both formats store 32-bit words with the channels in the same places, so they are read
    // without conversion. Alpha is ignored, so a translucent premultiplied pixel comes out as if
    // laid over black.
    const bool direct =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage src = direct ? source : source.convertToFormat(QImage::Format_RGB32);
    switch (reductionFor(blur)) {
    case 1:
        for (int y = 0; y < std::min(src.height(), target.height() - row); ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(src.constScanLine(y));
            auto* out = reinterpret_cast<uint32_t*>(target.scanLine(row + y));
            for (int x = 0; x < std::min(src.width(), target.width()); ++x)
                out[x] = 0xFF000000u | in[x];
        }
        break;
    case 2:
        reduceBy<2>(src, target, row);
        break;
    case 4:
        reduceBy<4>(src, target, row);
        break;
    default:
        reduceBy<8>(src, target, row);
        break;
    }
}

void BackdropBlur::blurReduced(QImage& small, double blur, int passes) {
    // A box about `blur` wide, measured in the reduced image.
    const int radius = std::max(1, static_cast<int>(blur / 2.0 / reductionFor(blur) + 0.4));
    boxBlur(small, radius, passes);
}

QImage BackdropBlur::reduceAndBlur(const QImage& source, double blur, int passes) {
    if (source.isNull())
        return {};
    QImage small(reducedSize(source.size(), blur), QImage::Format_RGB32);
    reduceInto(source, blur, small, 0);
    blurReduced(small, blur, passes);
    return small;
}

void BackdropBlur::enlarge(const QImage& small, int factor, QImage& target) {
    if (small.isNull() || target.isNull())
        return;
    if (target.format() != QImage::Format_RGB32)
        target = target.convertToFormat(QImage::Format_RGB32);
    // Without a reduction the image is only cropped to the target's size. The target receives a
    // new pixel buffer here, whereas enlargeInto writes through its scan lines.
    if (factor <= 1) {
        target = small.copy(0, 0, target.width(), target.height());
        return;
    }
    enlargeInto(small, factor, target);
}

void BackdropBlur::tint(QImage& image, uint32_t color, double alpha) {
    // Written as a negated comparison so that NaN is rejected as well.
    if (image.isNull() || !(alpha > 0))
        return;
    if (image.format() != QImage::Format_RGB32)
        image = image.convertToFormat(QImage::Format_RGB32);
    // The scale runs to 256 rather than 255, so full opacity gives keep = 0 and replaces the pixel
    // completely.
    const auto a = static_cast<uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 256));
    const uint32_t keep = 256 - a;
    // The colour's share is the same for every pixel and is computed once. The mask drops the
    // fraction bits, which would otherwise spill into the neighbouring channel.
    const uint32_t rb = ((color & 0x00FF00FFu) * a) & 0xFF00FF00u;
    const uint32_t g = ((color & 0x0000FF00u) * a) & 0x00FF0000u;
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = line[x];
            // Both shares are truncated before they are added, so a channel cannot exceed 255. At
            // an alpha of 0.5, 201 under 101 gives 100 + 50 = 150.
            const uint32_t outRb = ((((p & 0x00FF00FFu) * keep) & 0xFF00FF00u) + rb) >> 8;
            const uint32_t outG = ((((p & 0x0000FF00u) * keep) & 0x00FF0000u) + g) >> 8;
            line[x] = 0xFF000000u | (outRb & 0x00FF00FFu) | (outG & 0x0000FF00u);
        }
    }
}

// The reduced copy is complete before enlarge() starts to overwrite `image`, so source and target
// can be the same. A null image passes through both steps unchanged.
void BackdropBlur::blur(QImage& image, double blur, int passes) {
    enlarge(reduceAndBlur(image, blur, passes), reductionFor(blur), image);
}

} // namespace tessaru
