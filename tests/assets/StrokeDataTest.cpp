// The stroke data file: every character the script uses has its strokes, every line of the file
// reads, and the data's licence and source travel with it.

#include "model/KanaStrokes.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QFile>
#include <QSet>

namespace tessaru {
namespace {

// Checks data files straight from the source tree: a relative path is joined to TESSARU_SOURCE_DIR
// and the bytes are decoded as UTF-8. The first test parses the stroke text, compares the parser's
// character count with its own count of lines, then looks up each symbol of script.xml. The second
// test searches the licence and the notice for fixed words. A file that does not open is recorded
// as a failure, but the test goes on with empty text.
QString readFile(const QString& relative) {
    QFile file(QStringLiteral(TESSARU_SOURCE_DIR "/") + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST(StrokeDataTest, EveryCharacterOfTheScriptHasStrokesAndEveryLineReads) {
    const QString text = readFile(QStringLiteral("assets/data/strokes.txt"));
    const KanaStrokes strokes = KanaStrokes::fromText(text);
    EXPECT_EQ(strokes.sourceName(), "@madcat/kanjivg");
    EXPECT_FALSE(strokes.sourceVersion().isEmpty());

    // Counted apart from the parser: one comment line, one source line, one blank line and two
    // others give 2.
    int records = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        records += !line.isEmpty() && !line.startsWith(QLatin1Char('#')) && !line.startsWith(QLatin1String("source"));
    EXPECT_EQ(strokes.characterCount(), records) << "a line of the file does not read";

    QDomDocument script;
    ASSERT_TRUE(script.setContent(readFile(QStringLiteral("assets/data/script.xml"))));
    const QDomNodeList characters = script.elementsByTagName(QStringLiteral("character"));
    // With an empty list the loop below would pass without checking a symbol.
    ASSERT_GT(characters.size(), 0);
    QSet<QString> missing;
    for (int i = 0; i < characters.size(); ++i) {
        const QString symbol = characters.at(i).toElement().attribute(QStringLiteral("symbol"));
        if (!strokes.covers(symbol))
            missing.insert(symbol);
    }
    EXPECT_TRUE(missing.isEmpty()) << QStringList(missing.begin(), missing.end()).join(u' ').toStdString();
}

TEST(StrokeDataTest, TheLicenceAndTheNoticeTravelWithTheData) {
    EXPECT_TRUE(readFile(QStringLiteral("assets/data/strokes-LICENSE.txt")).contains(QLatin1String("Attribution")));
    const QString notice = readFile(QStringLiteral("THIRD-PARTY-NOTICES.md"));
    EXPECT_TRUE(notice.contains(QLatin1String("KanjiVG")));
    EXPECT_TRUE(notice.contains(QLatin1String("assets/data/strokes.txt")));
}

} // namespace
} // namespace tessaru
