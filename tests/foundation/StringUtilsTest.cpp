/*
 * Pins the exact output of the StringUtils helpers: GUIDs, random names, text transforms,
 * cropping, placeholders, BBCode, query parameters, links, encoding and address validation. Most
 * tests walk a table with EXPECT checks, so a failing row prints its input and the later rows
 * still run. The GUID tests rest on process-wide state: they put Clock on a manual time and seed
 * Random before generating, then return to the real clock. The serial counter is shared too and no
 * test resets it, so expectations are worked out from its present value.
 */
#include "foundation/StringUtils.h"
#include "foundation/Clock.h"
#include "foundation/Random.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QSet>

using namespace tessaru;

namespace {
// The mask keeps the low byte, so 256 gives "00" and -1 gives "ff"; the padding turns 5 into "05",
// without which the prefixes compared below would shift.
QString hexByte(int32_t n) {
    return QString::number(n & 0xff, 16).rightJustified(2, QLatin1Char('0'));
}
} // namespace

TEST(StringUtilsGuid, SerialPairsTimeAndForm) {
    // The fraction shows that milliseconds are cut, not rounded: 999.75 must give 999, where
    // rounding would carry into the next second.
    Clock::useManual(0, 1.7e12 + 999.75);
    Random::seed(1);
    // Reading the counter uses up a number itself, hence the + 1. Each GUID then takes two: if
    // this call returns 7, the first starts with "0809" and the second with "0a0b". Another serial
    // drawn in between would break both expectations.
    const int32_t next = StringUtils::getUniqueSerialNumber() + 1; // a fresh process would start at 0
    const QString first = StringUtils::generateGUID();
    const QString second = StringUtils::generateGUID();
    EXPECT_TRUE(first.startsWith(hexByte(next) + hexByte(next + 1))) << first.toStdString();
    EXPECT_TRUE(second.startsWith(hexByte(next + 2) + hexByte(next + 3))) << second.toStdString();
    EXPECT_EQ(first.mid(9, 4), "03e7"); // millisecond 999 of the wall clock

    // 28 hex digits and three hyphens make the 31 characters checked below, one group fewer than a
    // standard 36-character UUID.
    static const QRegularExpression form(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    // At two serials each, the four leading digits come round again after 128 GUIDs, so the later
    // ones can differ only through the digits behind them.
    for (int i = 0; i < 300; ++i) { // past 256 serials: only the low byte is kept
        const QString id = StringUtils::generateGUID();
        ASSERT_EQ(id.size(), 31);
        ASSERT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 300);
    Clock::useReal();
}

TEST(StringUtilsGuid, RepeatableWithSeed) {
    Clock::useManual(0, 1.7e12);
    Random::seed(99);
    // Dropping four characters removes the two serial bytes, which differ between the calls even
    // with the same seed.
    const QString a = StringUtils::generateGUID().mid(4);
    Random::seed(99);
    const QString b = StringUtils::generateGUID().mid(4);
    EXPECT_EQ(a, b); // all but the serial numbers come from the seeded generator and the clock
    Clock::useReal();
}

TEST(StringUtilsRandom, AlphanumericAndPropertyNames) {
    Random::seed(3);
    const QString text = StringUtils::getRandomAlphanumericString(500);
    EXPECT_EQ(text.size(), 500);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-Za-z]+$")).match(text).hasMatch());
    // Zero needs its own check because the pattern above demands at least one character.
    EXPECT_EQ(StringUtils::getRandomAlphanumericString(0), "");
    const QString name = StringUtils::generatePropertyName();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^f[0-9A-Za-z]{16}[0-9a-f]{8}$")).match(name).hasMatch())
        << name.toStdString();
}

TEST(StringUtilsText, SimpleTransforms) {
    struct Case {
        // Only functions taking a single string fit this pointer, so wrapSpanStyle with its
        // optional class is checked after the loop.
        QString (*function)(const QString&);
        const char* input;
        const char* expected;
    };
    // Slugs turn a run of blanks into one hyphen, while stubs turn only the first blank into a
    // hyphen and drop the next. A "]]>" inside CDATA would end the section early, so it is split:
    // one section ends after "]]" and another opens before ">".
    const Case cases[] = {
        {StringUtils::slugify, "Hello  big World!", "hello-big-world"},
        {StringUtils::slugify, "a_b-c   d", "a_b-c-d"},
        {StringUtils::makeStub, "Hello big World", "hello-bigworld"},
        {StringUtils::makeStub, "Ça va? Oui", "a-vaoui"},
        {StringUtils::stripInvalidFileCharacters, "C:/a:b", "C/ab"},
        {StringUtils::stripDoubleCRLF, "a\r\nb\r\n\r\nc\rd", "a\nb\n\nc\rd"},
        {StringUtils::wrapCDATA, "x<y", "<![CDATA[x<y]]>"},
        {StringUtils::wrapCDATA, "a]]>b", "<![CDATA[a]]]]><![CDATA[>b]]>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.function(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    }
    // isNull is needed here, as comparing with "" would accept both a null and an empty string.
    EXPECT_TRUE(StringUtils::stripDoubleCRLF(QString()).isNull());
    EXPECT_EQ(StringUtils::wrapSpanStyle("t"), "<span>t</span>");
    EXPECT_EQ(StringUtils::wrapSpanStyle("t", "big"), "<span class='big'>t</span>");
}

TEST(StringUtilsText, CropText) {
    struct Case {
        QString text;
        int maxLength;
        bool breakAnywhere;
        QString suffix;
        QString expected;
    };
    // Text of at most maxLength characters returns whole, without the suffix. Otherwise the cut
    // falls at the last blank within the limit: 12 gives "hello big wo", whose last blank is at
    // index 9, leaving "hello big". The suffix comes on top of the limit, so 7 with breakAnywhere
    // yields ten characters.
    const Case cases[] = {
        {"hello big world", 15, false, "", "hello big world"},
        {"hello big world", 12, false, "…", "hello big…"},
        // A blank standing exactly at the limit does not end the kept text: the last one before it does.
        {"Hello big world", 9, false, "...", "Hello..."},
        {"hello world", 5, false, "…", "…"},
        {"hello big world", 4, false, "…", "…"},
        {"hello big world", 7, true, "...", "hello b..."},
        // Only a leading blank (or none) before the limit leaves just the suffix.
        {" abc def", 4, false, "…", "…"},
        {" abcdef", 3, false, "", ""},
        {" hello world", 6, false, "…", "…"},
        {" hello world", 8, false, "…", " hello…"},
        {"helloworld", 5, false, "…", "…"},
        {"hello world", 0, false, "…", "…"},
        {"hello world", -3, true, "…", "…"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtils::cropText(c.text, c.maxLength, c.breakAnywhere, c.suffix), c.expected)
            << c.text.toStdString() << " at " << c.maxLength;
    }
}

TEST(StringUtilsText, FillPlaceholdersInOnePass) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // [[a]] → "[[b]]" and [[b]] → "B": a value put in is never searched for the next placeholder.
    const Case cases[] = {
        {"[[a]] and [[b]]", "[[b]] and B"},
        {"[[b]][[b]]-[[a]]", "BB-[[b]]"},
        {"[[[a]]]", "[[[b]]]"},
        {"[[c]] [[a", "[[c]] [[a"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // Replacing one placeholder after the other would turn the first row into "B and B".
        // Unknown or unclosed placeholders stay as written.
        EXPECT_EQ(StringUtils::fillPlaceholders(QString::fromUtf8(c.text), {{u"[[a]]", "[[b]]"}, {u"[[b]]", "B"}}),
                  QString::fromUtf8(c.expected))
            << c.text;
    }
    // Where two start at one place the first listed wins; an empty placeholder matches nothing.
    EXPECT_EQ(StringUtils::fillPlaceholders(u"[[x]]y", {{u"", "!"}, {u"[[x]]y", "1"}, {u"[[x]]", "2"}}), "1");
}

TEST(StringUtilsText, BBCode) {
    struct Case {
        const char* bbcode;
        const char* html;
    };
    // Tag names match in any case, and an unclosed tag stays as text. Quotes in an address become
    // &quot;, otherwise the value would end the href and add an attribute of its own.
    const Case cases[] = {
        {"[b]bold[/b] and [I]it[/i]", "<b>bold</b> and <i>it</i>"},
        {"[size=12]s[/size", "<font size=\"12\">s</font>"},
        {"[color=#ff0000]r[/color]", "<font color=\"#ff0000\">r</font>"},
        {"[url=http://x.org]x[/url]", "<a href=\"http://x.org\">x</a>"},
        {"[b][b]x[/b][/b]", "<b><b>x</b></b>"},
        {"[b]a\r\nb[/b]", "<b>a\nb</b>"},
        {"[url=\"onclick=\"x]y[/url]", "<a href=\"&quot;onclick=&quot;x\">y</a>"},
        {"[b]never closed", "[b]never closed"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtils::parseBBCodeToHTML(c.bbcode), c.html) << c.bbcode;
    }
}

TEST(StringUtilsText, QueryParameters) {
    const QString url = QStringLiteral("http://x.org/p?Name=kana&mode=&id=7#top");
    EXPECT_EQ(StringUtils::getQuerystringParameterValue(url, "name"), "kana");
    EXPECT_EQ(StringUtils::getQuerystringParameterValue(url, "id"), "7#top");
    // An empty value reads the same as a missing parameter, so callers cannot tell them apart.
    EXPECT_FALSE(StringUtils::getQuerystringParameterValue(url, "mode").has_value());
    EXPECT_FALSE(StringUtils::getQuerystringParameterValue(url, "ame").has_value());
    EXPECT_FALSE(StringUtils::getQuerystringParameterValue(url, "missing").has_value());
    // The name is matched as literal text; taken as a pattern, this one would match some
    // parameter.
    EXPECT_FALSE(StringUtils::getQuerystringParameterValue(url, ".*").has_value());
}

TEST(StringUtilsLinks, HashtagsMentionsAndAddresses) {
    // The input is plain text, so & and < are escaped in the output. [[string]] receives the
    // hashtag with its # encoded as %23, [[user]] the name without the @, and the # within a#b
    // starts no link.
    const QString html = StringUtils::replaceHTMLLinks(QStringLiteral("Hi @kana, see #learn a#b www.x.org/a?b=1&c <3"),
                                                       "_top", "s?q=[[string]]", "u/[[user]]");
    EXPECT_EQ(html, "Hi <a href=\"u/kana\" target=\"_top\">@kana</a>, see "
                    "<a href=\"s?q=%23learn\" target=\"_top\">#learn</a> a#b "
                    "<a href=\"www.x.org/a?b=1&amp;c\" target=\"_top\">www.x.org/a?b=1&amp;c</a> &lt;3");
    EXPECT_EQ(StringUtils::replaceHTMLLinks("http://a.b/\"><b>x"),
              "<a href=\"http://a.b/&quot;&gt;&lt;b&gt;x\" target=\"_blank\">http://a.b/&quot;&gt;&lt;b&gt;x</a>");
    // A hashtag or mention inside an address belongs to the address: its text appears once.
    EXPECT_EQ(StringUtils::replaceHTMLLinks("www.x.org/@kana#top #go", "_top", "s/[[string]]", "u/[[user]]"),
              "<a href=\"www.x.org/@kana#top\" target=\"_top\">www.x.org/@kana#top</a> "
              "<a href=\"s/%23go\" target=\"_top\">#go</a>");
}

TEST(StringUtilsLinks, InsideMarkupAndStrippedTags) {
    // #no already sits in an anchor and must stay alone, or links would nest. Attributes come back
    // in double quotes because the markup is parsed and written out again.
    const QString markup = QStringLiteral("<p class='c'>go #kana <a href='h'>#no</a><i>@me</i></p>");
    EXPECT_EQ(StringUtils::replaceHTMLLinksInsideHTML(markup, "_blank", "s/[[string]]", "u/[[user]]"),
              "<p class=\"c\">go <a href=\"s/%23kana\" target=\"_blank\">#kana</a> <a href=\"h\">#no</a>"
              "<i><a href=\"u/me\" target=\"_blank\">@me</a></i></p>");
    // Markup that is not well-formed comes back unchanged.
    EXPECT_EQ(StringUtils::replaceHTMLLinksInsideHTML(QStringLiteral("<p>unclosed"), "_blank"), "<p>unclosed");

    const QString page = QStringLiteral("<div><b id='1'>bold</b>, <span>&amp; <i>it</i></span></div>");
    // The entity stays escaped, so the result is still markup and not plain text.
    EXPECT_EQ(StringUtils::getHTMLWithStrippedTags(page), "bold, &amp; it");
    EXPECT_EQ(StringUtils::getHTMLWithStrippedTags(page, {"b", "i"}), "<b id=\"1\">bold</b>, &amp; <i>it</i>");
}

TEST(StringUtilsEncoding, EscapeAndValidate) {
    // Characters below 256 become %XX and higher ones %uXXXX, as in JavaScript's escape; URLEncode
    // also encodes @, + and /.
    EXPECT_EQ(StringUtils::escape(QStringLiteral("a b#é\u3042@*_+-./")), "a%20b%23%E9%u3042@*_+-./");
    EXPECT_EQ(StringUtils::URLEncode(QStringLiteral("a@b+c/d e")), "a%40b%2Bc%2Fd%20e");

    struct Case {
        const char* address;
        bool valid;
    };
    // The pairs around each limit matter: "b.co" passes while "example.c" fails for its one-letter
    // ending, and a leading digit is refused.
    const Case cases[] = {
        {"kana.learner@example.com", true}, {"A-b_c@mail.example.org", true}, {"x@b.co", true},
        {"1abc@example.com", false},        {"abc@example", false},           {"abc@example.c", false},
        {"abc example@x.com", false},       {"@example.com", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StringUtils::validate(c.address, StringUtils::VALIDATION_EMAIL), c.valid) << c.address;
    }
}
