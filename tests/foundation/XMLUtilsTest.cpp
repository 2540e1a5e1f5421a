/*
 * Exercises XML parsing with its refusals and size bounds, then the readers that turn attributes
 * and child nodes into typed values. The parsing tests build documents at and just past each bound
 * and expect a refusal to give both a message and an empty document. The reader tests parse one
 * small document through a shared helper and check when a value is converted and when the caller's
 * default is returned instead.
 */
#include "foundation/XMLUtils.h"

#include <gtest/gtest.h>

using namespace tessaru;

namespace {

// Uses EXPECT because ASSERT macros return without a value and so can't appear in a function that
// returns one. After a failed parse the test goes on with whatever root the document has.
QDomElement parseRoot(const QByteArray& xml) {
    static QDomDocument document; // keeps the element's document alive for the test's checks
    QString error;
    EXPECT_TRUE(XMLUtils::parseDocument(xml, document, &error)) << error.toStdString();
    return document.documentElement();
}

QByteArray nested(int depth) {
    return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// The root counts as an element, hence the minus one: flat(3) is "<r><e/><e/></r>".
QByteArray flat(qsizetype elements) {
    return "<r>" + QByteArray("<e/>").repeated(elements - 1) + "</r>";
}

} // namespace

TEST(XMLUtilsParse, AcceptsPlainDocumentsWithBomCdataAndComments) {
    QDomDocument document;
    // Inside CDATA "&amp;" is plain text and stays as written, while outside it becomes "&" and
    // "&#x41;" becomes "A". The first three bytes are the UTF-8 byte order mark, which must not
    // count as text before the XML declaration.
    const QByteArray xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- note -->"
                           "<root a=\"1\"><![CDATA[<b>&amp;</b>]]> &amp; &#x41;</root>";
    QString error;
    ASSERT_TRUE(XMLUtils::parseDocument(xml, document, &error)) << error.toStdString();
    EXPECT_EQ(document.documentElement().text(), QStringLiteral("<b>&amp;</b> & A"));
}

TEST(XMLUtilsParse, RefusesDtdsEntitiesAndMalformedDocuments) {
    const QByteArray cases[] = {
        "<?xml version=\"1.0\"?><!DOCTYPE r [<!ENTITY e \"boom\">]><r>&e;</r>",
        "<!DOCTYPE r SYSTEM \"file:///etc/passwd\"><r/>",
        "<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]><r>&b;</r>",
        "<r>&undeclared;</r>",
        "<r><unclosed></r>",
        "",
        "not xml at all",
    };
    for (const QByteArray& xml : cases) {
        QDomDocument document;
        QString error;
        EXPECT_FALSE(XMLUtils::parseDocument(xml, document, &error)) << xml.constData();
        EXPECT_FALSE(error.isEmpty()) << xml.constData();
        // A refusal must not leave a partly built tree that a caller could go on to use.
        EXPECT_TRUE(document.documentElement().isNull()) << xml.constData();
    }
    QDomDocument fromText;
    // The text overload refuses a DOCTYPE too, even one that declares no entities.
    EXPECT_FALSE(XMLUtils::parseDocument(QStringLiteral("<!DOCTYPE r><r/>"), fromText));
}

TEST(XMLUtilsParse, DocumentsBeyondTheDepthOrElementBoundAreRefusedBeforeTheDomIsBuilt) {
    struct Case {
        QByteArray xml;
        const char* refusal; // null: accepted
    };
    // Each bound is tested on both sides: the exact maximum passes, one more is refused. The
    // expected messages spell out 128 and 100000, so changing a constant means changing these
    // strings too.
    const Case cases[] = {
        {nested(XMLUtils::MAX_DEPTH), nullptr},
        {nested(XMLUtils::MAX_DEPTH + 1), "nested deeper than 128 levels"},
        // Took the DOM parser close to a minute.
        {nested(100000), "nested deeper than 128 levels"},
        {flat(XMLUtils::MAX_ELEMENTS), nullptr},
        {flat(XMLUtils::MAX_ELEMENTS + 1), "more than 100000 elements"},
        // Prefixes without declarations are names like any other, as the DOM reads them.
        {"<r><x:e y:a=\"1\"/></r>", nullptr},
    };
    for (const Case& c : cases) {
        // The largest inputs run to hundreds of kilobytes, so failure messages show just the first
        // 40 bytes.
        const std::string what = c.xml.left(40).toStdString();
        QDomDocument document;
        QString error;
        if (c.refusal == nullptr) {
            EXPECT_TRUE(XMLUtils::parseDocument(c.xml, document, &error)) << what << error.toStdString();
            continue;
        }
        EXPECT_FALSE(XMLUtils::parseDocument(c.xml, document, &error)) << what;
        EXPECT_TRUE(error.contains(QLatin1String(c.refusal))) << what << error.toStdString();
        EXPECT_TRUE(document.documentElement().isNull()) << what;
        EXPECT_FALSE(XMLUtils::parseDocument(QString::fromUtf8(c.xml), document)) << what;
    }
}

TEST(XMLUtilsParse, NestsWithinWalksAnyDepth) {
    // 50000 levels, built from the inside out (appending to an element walks its ancestors), beside a leaf.
    QDomDocument document;
    // Starts as the innermost element. The loop adds 49998 more around it, making 49999 levels,
    // and the root r below brings the total to 50000.
    QDomElement chain = document.createElement(QStringLiteral("e"));
    for (int i = 2; i < 50000; ++i) {
        QDomElement outer = document.createElement(QStringLiteral("e"));
        outer.appendChild(chain);
        chain = outer;
    }
    QDomElement root = document.appendChild(document.createElement(QStringLiteral("r"))).toElement();
    // The leaf comes before the chain, so a walk that looked only at first children would miss the
    // deep branch.
    root.appendChild(document.createElement(QStringLiteral("leaf")));
    root.appendChild(chain);
    EXPECT_FALSE(XMLUtils::nestsWithin(root));
    EXPECT_TRUE(XMLUtils::nestsWithin(root, 50000));
    EXPECT_FALSE(XMLUtils::nestsWithin(root, 49999));
    // Only the given element's own subtree counts: the leaf is one level, although its next
    // sibling is 49999 deep.
    EXPECT_TRUE(XMLUtils::nestsWithin(root.firstChildElement(QStringLiteral("leaf")), 1));
    EXPECT_TRUE(XMLUtils::nestsWithin(QDomElement()));
}

TEST(XMLUtilsReaders, AttributesFallBackToDefaults) {
    const QDomElement e = parseRoot("<e s=\"text\" empty=\"\" t=\"TRUE\" f=\"False\" yes=\"yes\" n=\"12.75px\" "
                                    "neg=\"-3.9\" x=\"px12\" list=\"a, b,,c\" big=\"4294967297\"/>");
    EXPECT_EQ(XMLUtils::getAttributeAsString(e, "s"), "text");
    // An attribute that is present but empty is treated like a missing one.
    EXPECT_EQ(XMLUtils::getAttributeAsString(e, "empty", "d"), "d");
    EXPECT_EQ(XMLUtils::getAttributeAsString(e, "missing", "d"), "d");
    EXPECT_TRUE(XMLUtils::getAttributeAsBoolean(e, "t"));
    EXPECT_FALSE(XMLUtils::getAttributeAsBoolean(e, "f", true));
    // "yes" is neither true nor false, so the default decides, as the two opposite defaults show.
    EXPECT_TRUE(XMLUtils::getAttributeAsBoolean(e, "yes", true));
    EXPECT_FALSE(XMLUtils::getAttributeAsBoolean(e, "yes", false));
    // A leading number is read and the unit after it ignored; "px12" has no leading number and
    // gives the default.
    EXPECT_DOUBLE_EQ(XMLUtils::getAttributeAsFloat(e, "n"), 12.75);
    EXPECT_DOUBLE_EQ(XMLUtils::getAttributeAsFloat(e, "x", 7.5), 7.5);
    EXPECT_EQ(XMLUtils::getAttributeAsInt(e, "n"), 12);
    // The fraction is cut toward zero: -3.9 gives -3, not -4.
    EXPECT_EQ(XMLUtils::getAttributeAsInt(e, "neg"), -3);
    EXPECT_EQ(XMLUtils::getAttributeAsInt(e, "missing", 9), 9);
    // 4294967297 is 2^32 + 1, so it wraps around to 1 in 32 bits.
    EXPECT_EQ(XMLUtils::getAttributeAsInt(e, "big"), 1);
    // Pieces are neither trimmed nor dropped when empty, so " b" keeps its blank and ",," yields
    // an empty entry.
    EXPECT_EQ(XMLUtils::getAttributeAsStringVector(e, "list", ","), QStringList({"a", " b", "", "c"}));
    EXPECT_EQ(XMLUtils::getAttributeAsStringVector(e, "empty", ",", {"d"}), QStringList({"d"}));
    EXPECT_EQ(XMLUtils::getAttributeAsString(QDomElement(), "s", "d"), "d");
}

TEST(XMLUtilsReaders, ChildNodesAndPaths) {
    const QDomElement e =
        parseRoot("<e><name>Kana</name><name>second</name><on>true</on><n>3.5</n><a><b><c>deep</c></b></a></e>");
    EXPECT_EQ(XMLUtils::getNodeAsString(e, "name"), "Kana");
    EXPECT_EQ(XMLUtils::getNodeAsString(e, "none", "d"), "d");
    EXPECT_TRUE(XMLUtils::getNodeAsBoolean(e, "on"));
    EXPECT_DOUBLE_EQ(XMLUtils::getNodeAsFloat(e, "n"), 3.5);
    EXPECT_EQ(XMLUtils::getNodeAsInteger(e, "n"), 3);
    EXPECT_EQ(XMLUtils::getNodePathAsString(e, "a/b/c"), "deep");
    // One missing step along the path is enough to give the default, even though a c element
    // exists deeper down.
    EXPECT_EQ(XMLUtils::getNodePathAsString(e, "a/x/c", "d"), "d");
    EXPECT_EQ(XMLUtils::getFirstNode(e.elementsByTagName("name")).text(), "Kana");
    EXPECT_TRUE(XMLUtils::getFirstNode(e.elementsByTagName("zzz")).isNull());
}
