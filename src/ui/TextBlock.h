#pragma once

#include "ui/CharacterFormat.h"
#include "ui/TextSpriteAlign.h"

#include <QMap>
#include <QString>
#include <QTextLayout>
#include <QTextOption>

#include <memory>
#include <optional>
#include <vector>

namespace tessaru {

// The element a run of rich text came from (its name and attributes), kept as the run's data.
struct TextRunData {
    QString name;
    QMap<QString, QString> attributes;
};

// One run of text in one character format.
struct TextRun {
    QString text;
    CharacterFormat format;
    std::optional<TextRunData> data;
};

using TextContent = std::vector<TextRun>;

// Laid-out content: the runs, their joined text and the QTextLayout whose lines a TextSprite
// shows. Immutable once built and shared by the lines that show it, so a line of one node can
// name where another node continues the text.
class TextBlock {
public:
    // Lays nothing out yet: lines are created by the caller between layout().beginLayout() and
    // endLayout(). Line feeds and carriage returns force line breaks.
    TextBlock(TextContent content, const CharacterFormat& defaultFormat,
              QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere);

    [[nodiscard]] const TextContent& content() const { return m_content; }
    [[nodiscard]] const QString& text() const { return m_text; }
    [[nodiscard]] QTextLayout& layout() { return *m_layout; }
    [[nodiscard]] const std::shared_ptr<const QTextLayout>& sharedLayout() const { return m_constLayout; }

    // The runs from text position `from` on (the text a following node continues with).
    [[nodiscard]] TextContent contentFrom(int from) const;
    // The index of the run holding the character at `index`, or -1.
    [[nodiscard]] static int runAt(const TextContent& content, int index);
    // Where a line `lineWidth` wide starts in a box `boxWidth` wide: Right and Center move it,
    // every other alignment keeps it at 0.
    [[nodiscard]] static double alignedX(TextSpriteAlign align, double boxWidth, double lineWidth);

private:
    TextContent m_content;
    QString m_text;
    std::shared_ptr<QTextLayout> m_layout;
    std::shared_ptr<const QTextLayout> m_constLayout;
};

// A line of a laid-out block: what TextSprite::lastTextLine() returns and previousTextLine takes.
struct TextLineRef {
    std::shared_ptr<const TextBlock> block;
    int lineIndex{-1};

    [[nodiscard]] bool isValid() const { return block && lineIndex >= 0; }
    // The text position right after the line.
    [[nodiscard]] int textEnd() const;
    bool operator==(const TextLineRef& other) const { return block == other.block && lineIndex == other.lineIndex; }
};

} // namespace tessaru
