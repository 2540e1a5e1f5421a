// Every string literal under src/ that looks like a key path ("pages/main/title") names a text of
// the strings file; a literal ending in "/" (a prefix that code joins with an id) names a group.

#include "StringsFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QRegularExpression>

#include <utility>
#include <vector>

namespace tessaru::stringsfile {
namespace {

// String literals of a C++ source with their line numbers; comments, character literals, digit
// separators and #include lines are skipped, raw strings are read whole.
struct Literal {
    // The characters between the quotes as written in the source: escapes are not decoded, so \"
    // stays two characters.
    QString text;
    // Counted from 1; the line on which the literal opens, also for a raw string that spans
    // several.
    int line;
};

// Makes one pass over the text. Each branch leaves i on the last character it used, and the loop's
// own step moves past it. Newlines are counted at the top of the loop, so a branch either stops
// just before one or, for block comments and raw strings, adds those it jumps over.
std::vector<Literal> stringLiterals(const QString& src) {
    std::vector<Literal> out;
    int line = 1;
    bool lineStart = true;
    const auto isWord = [](QChar c) { return c.isLetterOrNumber() || c == '_'; };
    for (qsizetype i = 0; i < src.size(); ++i) {
        const QChar c = src[i];
        const QChar next = i + 1 < src.size() ? src[i + 1] : QChar();
        if (c == '\n') {
            ++line;
            lineStart = true;
            continue;
        }
        if (c.isSpace())
            continue;
        // The first character that is not a space clears the flag, so a # counts as a directive
        // only when nothing but spaces precedes it on its line.
        const bool atLineStart = std::exchange(lineStart, false);
        if (atLineStart && c == '#' && QStringView(src).mid(i + 1).trimmed().startsWith(u"include")) {
            // Stops one before the newline so that the loop still counts it. With no newline left,
            // indexOf gives -1, i becomes -2 and the reading ends.
            i = src.indexOf('\n', i) - 1;
            if (i < 0)
                break;
        } else if (c == '/' && next == '/') {
            i = src.indexOf('\n', i) - 1;
            if (i < 0)
                break;
        } else if (c == '/' && next == '*') {
            const qsizetype end = src.indexOf("*/", i + 2);
            line += QStringView(src).mid(i, (end < 0 ? src.size() : end) - i).count('\n');
            if (end < 0)
                break;
            i = end + 1;
        } else if (c == '"' && i > 0 && src[i - 1] == 'R') {
            const qsizetype paren = src.indexOf('(', i);
            // The closing mark repeats the delimiter between the quote and the parenthesis: R"key(
            // is closed by )key" and a plain R"( by )". A quote inside the raw text therefore does
            // not end it.
            const QString close = ")" + src.mid(i + 1, paren - i - 1) + "\"";
            const qsizetype end = src.indexOf(close, paren);
            if (paren < 0 || end < 0)
                break;
            // Stored before the newlines inside the text are added, which keeps the line that of
            // the opening quote.
            out.push_back({src.mid(paren + 1, end - paren - 1), line});
            line += QStringView(src).mid(i, end - i).count('\n');
            i = end + close.size() - 1;
        } else if (c == '"' || c == '\'') {
            if (c == '\'' && i > 0 && isWord(src[i - 1])) {
                // Walks back to the start of the word before the quote. In 1'000'000 that word
                // starts with a digit at both quotes, so they are separators; in u'x' it starts
                // with u, so a character literal follows.
                qsizetype start = i - 1;
                while (start > 0 && isWord(src[start - 1]))
                    --start;
                if (src[start].isDigit())
                    continue; // digit separator
            }
            qsizetype j = i + 1;
            // A backslash takes the next character with it, so an escaped quote does not close the
            // literal.
            while (j < src.size() && src[j] != c && src[j] != '\n')
                j += src[j] == '\\' ? 2 : 1;
            // Character literals are read but not kept. They have to be consumed whole, or the
            // quote in '"' would open a false string.
            if (c == '"')
                out.push_back({src.mid(i + 1, j - i - 1), line});
            i = j < src.size() && src[j] == '\n' ? j - 1 : j; // an unclosed literal ends at its line
        }
    }
    return out;
}

// Asks for one of three roots, a slash and at least one more character. The dot is allowed, so an
// include such as "pages/PageViewer.h" would match too, which is why the reader skips include
// lines.
const QRegularExpression& keyLiteral() {
    static const QRegularExpression re("^(generic|language|pages)/[A-Za-z0-9_./-]+$");
    return re;
}

TEST(StringKeyLiterals, ReaderFindsKeysAndSkipsEverythingElse) {
    const QString src = "#include \"pages/PageViewer.h\"\n"
                        "  #  include <pages/Other.h>\n"
                        "// getString(\"pages/in-a-comment\")\n"
                        "/* \"pages/in-a-block\"\n \"x\" */\n"
                        "char q = '\"'; int n = 1'000'000; auto k = u'x';\n"
                        "auto a = getString(\"pages/main/title\"); auto b = QStringLiteral(\"language/alphabets/\");\n"
                        "auto r = R\"key(pages/game/hud/bar-label)key\"; auto e = \"say \\\"hi\\\"\";\n"
                        "auto c = \"pages/stats/title\";\n";
    QStringList keys;
    QList<int> lines;
    for (const Literal& l : stringLiterals(src))
        if (keyLiteral().match(l.text).hasMatch()) {
            keys << l.text;
            lines << l.line;
        }
    EXPECT_EQ(keys, (QStringList{"pages/main/title", "language/alphabets/", "pages/game/hud/bar-label",
                                 "pages/stats/title"}));
    EXPECT_EQ(lines, (QList<int>{7, 7, 8, 9}));
}

TEST(StringKeyLiterals, EveryKeyLiteralInTheSourcesExists) {
    // Stops here if the strings file could not be read, since otherwise every key would be
    // reported as missing.
    ASSERT_TRUE(strings().error.isEmpty()) << strings().error.toStdString();
    QStringList missing;
    int checked = 0;
    QDirIterator files(kSourceDir + "/src", {"*.h", "*.hpp", "*.cpp", "*.cc"}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const auto bytes = readFile(path);
        ASSERT_TRUE(bytes) << path.toStdString();
        for (const Literal& l : stringLiterals(QString::fromUtf8(*bytes))) {
            if (!keyLiteral().match(l.text).hasMatch())
                continue;
            ++checked;
            // "language/alphabets/" is looked up as the group "language/alphabets", without its
            // slash. The id joined to it at run time is not checked here.
            const bool prefix = l.text.endsWith('/');
            const bool found = prefix ? strings().groups.contains(l.text.chopped(1)) : strings().hasText(l.text);
            if (!found)
                missing << QString("%1:%2: \"%3\" is not a %4 of the strings file")
                               .arg(QDir(kSourceDir).relativeFilePath(path))
                               .arg(l.line)
                               .arg(l.text, prefix ? "group" : "text entry");
        }
    }
    // Misses are collected over all the files, so one run names every wrong key with its file and
    // line.
    EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
    // Puts the number of compared literals into the test report, where a sudden drop would show
    // that the search no longer finds them.
    RecordProperty("key_literals_checked", checked);
}

} // namespace
} // namespace tessaru::stringsfile
