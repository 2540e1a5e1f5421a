#pragma once

#include "model/StrokePath.h"

#include <QHash>
#include <QRectF>
#include <QString>

#include <vector>

namespace tessaru {

// The strokes of a symbol in writing order, laid out in one box of data units (y down): a single
// kana fills the data's 109 × 109 square; a compound (キャ) puts its kana side by side; a small kana
// alone is framed closely, so that it shows as large as a full-size one.
struct KanaDrawing {
    std::vector<StrokePath> strokes;
    // Per stroke, the index of the kana of the symbol it belongs to.
    std::vector<int> kanaOfStroke;
    QRectF box;

    [[nodiscard]] bool isEmpty() const { return strokes.empty(); }
};

// The stroke data file (data/strokes.txt): a line a character, the character then one SVG path a
// stroke, tab-separated; "source" lines name where it comes from; "#" lines are comments. Every path
// is parsed once, when the file is read.
class KanaStrokes {
public:
    static constexpr double BOX = 109.0;

    // Malformed lines are logged and left out; an empty or unreadable text gives no characters.
    [[nodiscard]] static KanaStrokes fromText(const QString& text);

    [[nodiscard]] QString sourceName() const { return m_sourceName; }
    [[nodiscard]] QString sourceVersion() const { return m_sourceVersion; }
    [[nodiscard]] int characterCount() const { return int(m_strokes.size()); }

    // The strokes of one character, or null when the data has none.
    [[nodiscard]] const std::vector<StrokePath>* strokesOf(QChar character) const;
    // Every character of the symbol has strokes (an empty symbol has none).
    [[nodiscard]] bool covers(const QString& symbol) const;
    // The whole symbol's drawing; empty when a character of it has no strokes.
    [[nodiscard]] KanaDrawing drawingOf(const QString& symbol) const;

    [[nodiscard]] static bool isSmallKana(QChar character);

private:
    QString m_sourceName;
    QString m_sourceVersion;
    QHash<QChar, std::vector<StrokePath>> m_strokes;
};

} // namespace tessaru
