/*
 * Joins the runs into one string and prepares a QTextLayout over it. Format ranges, contentFrom(),
 * runAt() and textEnd() all count positions in that joined text, so the end of one node's last
 * line can be passed to contentFrom() to get what the next node shows.
 */
#include "ui/TextBlock.h"

#include <QTextOption>

namespace tessaru {

TextBlock::TextBlock(TextContent content, const CharacterFormat& defaultFormat, QTextOption::WrapMode wrap)
    : m_content(std::move(content)) {
    QList<QTextLayout::FormatRange> formats;
    for (const TextRun& run : m_content) {
        // The range starts at the text's length so far, so it must be added before the run's text
        // is; empty runs have nothing to format.
        if (!run.text.isEmpty())
            formats.append(
                {static_cast<int>(m_text.size()), static_cast<int>(run.text.size()), run.format.charFormat()});
        m_text += run.text;
    }
    // QTextLayout breaks lines only at line separators; one for one keeps text positions.
    QString laid = m_text;
    for (QChar& c : laid)
        if (c == u'\n' || c == u'\r')
            c = QChar::LineSeparator;
    m_layout = std::make_shared<QTextLayout>(laid, defaultFormat.font());
    QTextOption option;
    option.setWrapMode(wrap);
    option.setUseDesignMetrics(true);
    m_layout->setTextOption(option);
    m_layout->setFormats(formats);
    m_layout->setCacheEnabled(true);
    m_constLayout = m_layout;
}

// With runs "Hello " and "world" and from = 8, the first ends at 6 and is dropped, and the second
// loses 2 characters, leaving "rld" with its format and data.
TextContent TextBlock::contentFrom(int from) const {
    TextContent rest;
    int start = 0;
    for (const TextRun& run : m_content) {
        const int end = start + static_cast<int>(run.text.size());
        if (end > from) {
            TextRun part = run;
            if (from > start)
                part.text = run.text.mid(from - start);
            rest.push_back(std::move(part));
        }
        start = end;
    }
    return rest;
}

int TextBlock::runAt(const TextContent& content, int index) {
    if (index < 0)
        return -1;
    int start = 0;
    for (int i = 0; i < static_cast<int>(content.size()); ++i) {
        start += static_cast<int>(content[static_cast<size_t>(i)].text.size());
        // The end is exclusive, so index 6 in "Hello " and "world" belongs to run 1, and empty
        // runs are never chosen.
        if (index < start)
            return i;
    }
    return -1;
}

double TextBlock::alignedX(TextSpriteAlign align, double boxWidth, double lineWidth) {
    if (align == TextSpriteAlign::Right)
        return boxWidth - lineWidth;
    if (align == TextSpriteAlign::Center)
        return boxWidth / 2 - lineWidth / 2;
    return 0;
}

int TextLineRef::textEnd() const {
    if (!isValid() || lineIndex >= block->sharedLayout()->lineCount())
        return 0;
    const QTextLine line = block->sharedLayout()->lineAt(lineIndex);
    return line.textStart() + line.textLength();
}

} // namespace tessaru
