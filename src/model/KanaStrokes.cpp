/*
 * Turns the stroke data text into a table of parsed paths by character and lays out the drawing of
 * a symbol from it. fromText fills the table once, and the other methods only read it. drawingOf
 * first asks covers whether each character has strokes, which is what lets it dereference
 * strokesOf without a null check. Strokes keep the data's coordinates, apart from the sideways
 * shift in a compound.
 */
#include "model/KanaStrokes.h"

#include "foundation/Console.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace tessaru {

namespace {

// How far the next kana of a compound starts after the previous one, in data units: a little less
// than the box, as the kana of a compound sit close together.
constexpr double COMPOUND_ADVANCE = 92.0;

// Measures sampled points, so the result is as close as the sampling. Needs at least one stroke,
// or the rectangle stays inside out; fromText keeps no character without strokes.
QRectF boundsOf(const std::vector<StrokePath>& strokes) {
    double left = std::numeric_limits<double>::max();
    double top = left;
    double right = std::numeric_limits<double>::lowest();
    double bottom = right;
    for (const StrokePath& stroke : strokes) {
        for (const QPointF& p : stroke.sample(24)) {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
    }
    return {QPointF(left, top), QPointF(right, bottom)};
}

} // namespace

KanaStrokes KanaStrokes::fromText(const QString& text) {
    KanaStrokes data;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields[0] == QLatin1String("source")) {
            if (fields.size() >= 3) {
                data.m_sourceName = fields[1];
                data.m_sourceVersion = fields[2];
            }
            continue;
        }
        // A lone character without paths is refused here, so the loop below runs at least once and
        // an empty list after it can only mean a malformed path.
        if (fields.size() < 2 || fields[0].size() != 1) {
            warn(QStringLiteral("Stroke data line %1 is not a character with strokes").arg(n + 1));
            continue;
        }
        std::vector<StrokePath> strokes;
        for (qsizetype i = 1; i < fields.size(); ++i) {
            auto stroke = StrokePath::parse(fields[i]);
            if (!stroke) {
                // One bad path discards the whole character, as a partial list would shift the
                // stroke order.
                strokes.clear();
                break;
            }
            strokes.push_back(std::move(*stroke));
        }
        if (strokes.empty()) {
            warn(QStringLiteral("Stroke data line %1 has a malformed path").arg(n + 1));
            continue;
        }
        data.m_strokes.emplace(fields[0][0], std::move(strokes));
    }
    return data;
}

// The pointer leads into this object's table, so it must not be kept beyond the object's life.
const std::vector<StrokePath>* KanaStrokes::strokesOf(QChar character) const {
    const auto found = m_strokes.constFind(character);
    return found == m_strokes.constEnd() ? nullptr : &found.value();
}

bool KanaStrokes::covers(const QString& symbol) const {
    // all_of is true for an empty range, hence the separate test for an empty symbol.
    return !symbol.isEmpty() &&
           std::all_of(symbol.begin(), symbol.end(), [this](QChar c) { return strokesOf(c) != nullptr; });
}

KanaDrawing KanaStrokes::drawingOf(const QString& symbol) const {
    KanaDrawing drawing;
    if (!covers(symbol))
        return drawing;
    if (symbol.size() == 1 && isSmallKana(symbol[0])) {
        drawing.strokes = *strokesOf(symbol[0]);
        drawing.kanaOfStroke.assign(drawing.strokes.size(), 0);
        const QRectF bounds = boundsOf(drawing.strokes);
        // Only the frame changes, not the strokes: bounds of 40 × 50 give a square of side 50 ×
        // 1.3 = 65 around the same centre.
        const double side = std::max(bounds.width(), bounds.height()) * 1.3;
        drawing.box = QRectF(bounds.center() - QPointF(side, side) / 2.0, QSizeF(side, side));
        return drawing;
    }
    for (qsizetype i = 0; i < symbol.size(); ++i) {
        const QPointF offset(COMPOUND_ADVANCE * double(i), 0.0);
        for (const StrokePath& stroke : *strokesOf(symbol[i])) {
            drawing.strokes.push_back(i == 0 ? stroke : stroke.transformed(1.0, offset));
            drawing.kanaOfStroke.push_back(int(i));
        }
    }
    // Two kana give a box 109 + 92 = 201 wide, three give 293; the height stays 109.
    drawing.box = QRectF(0.0, 0.0, BOX + COMPOUND_ADVANCE * double(symbol.size() - 1), BOX);
    return drawing;
}

bool KanaStrokes::isSmallKana(QChar character) {
    static const QString small = QStringLiteral("ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ");
    return small.contains(character);
}

} // namespace tessaru
