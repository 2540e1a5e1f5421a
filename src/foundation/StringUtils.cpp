/*
 * Text helpers that make identifiers, fill placeholders, shorten text, and convert between plain
 * text, markup and URL form. The identifiers mix a serial counter kept for the whole run with
 * draws from Random, so seeding Random repeats only their random digits. The markup functions work
 * either on strings with regular expressions or on a parsed DOM tree, which private recursive
 * helpers walk and write out again. Those walks hand plain text to replaceHTMLLinks or escape it
 * themselves, because the parser has already decoded its entities.
 */
#include "StringUtils.h"

#include "Clock.h"
#include "Console.h"
#include "Random.h"
#include "XMLUtils.h"

#include <QDomNamedNodeMap>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tessaru {

namespace {

// Shared by GUIDs and property names, so a number used by one is skipped by the other. Unsigned,
// so that it wraps to 0 after 2^32 calls instead of overflowing.
uint32_t serialCounter = 0;

const QString kAlphanumeric = QStringLiteral("0123456789AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz");

// Pads with zeros on the left, then keeps the rightmost digits, so a value that is too large loses
// its high part: with 2 digits, 5 gives "05" and 0x1234 gives "34".
QString hexDigits(uint32_t value, int digits) {
    return QString::number(value, 16).rightJustified(digits, QLatin1Char('0')).right(digits);
}

QString lowByte(int32_t value) {
    return hexDigits(static_cast<uint32_t>(value) & 0xffU, 2);
}

QString randomByte() {
    return hexDigits(static_cast<uint32_t>(std::floor(Random::next() * 255.0 + 0.5)), 2);
}

// Replaces every match until none is left; each pass consumes one closing tag, so this ends.
QString replaceUntilGone(QString text, const QRegularExpression& pattern, const QString& open, const QString& close,
                         bool hasValue) {
    // Each search restarts at the beginning, and that is how nested tags resolve.
    // "[b]a[b]c[/b]d[/b]" first pairs the outer opening with the inner closing tag, giving
    // "<b>a[b]c</b>d[/b]"; the second pass gives "<b>a<b>c</b>d</b>".
    for (;;) {
        const QRegularExpressionMatch match = pattern.match(text);
        if (!match.hasMatch()) {
            return text;
        }
        QString replacement = open;
        // With a value, group 1 is the attribute and group 2 the body, and `open` ends inside the
        // attribute's quotes, which are closed here. Without one, group 1 is the body.
        if (hasValue) {
            replacement += match.captured(1).toHtmlEscaped() + QStringLiteral("\">");
        }
        // The body goes in unescaped because it can hold tags converted by earlier passes, which
        // escaping would turn into visible text.
        replacement += match.captured(hasValue ? 2 : 1) + close;
        text.replace(match.capturedStart(), match.capturedLength(), replacement);
    }
}

// Each attribute brings its own leading blank, so the result can directly follow the tag name and
// is empty without attributes. The values must stand in double quotes, since toHtmlEscaped leaves
// single quotes alone.
QString attributesText(const QDomElement& element) {
    QString text;
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        text += QLatin1Char(' ') + attribute.name() + QStringLiteral("=\"") + attribute.value().toHtmlEscaped() +
                QLatin1Char('"');
    }
    return text;
}

QString nodeMarkup(const QDomNode& node) {
    QString text;
    QTextStream stream(&text);
    // An indent of -1 adds no white space; indentation would show up as extra text in the markup.
    node.save(stream, -1);
    return text;
}

struct LinkTemplates {
    QString target;
    QString search;
    QString user;
};

// Declared ahead because linkElement and linkChildren call each other, one level of the tree per
// pair of calls.
QString linkChildren(const QDomElement& element, const LinkTemplates& links);

QString linkElement(const QDomElement& element, const LinkTemplates& links) {
    // An existing link is copied whole, in either letter case, so that no link is ever put inside
    // another.
    if (element.tagName().compare(QLatin1String("a"), Qt::CaseInsensitive) == 0) {
        return nodeMarkup(element);
    }
    return QLatin1Char('<') + element.tagName() + attributesText(element) + QLatin1Char('>') +
           linkChildren(element, links) + QStringLiteral("</") + element.tagName() + QLatin1Char('>');
}

// Text nodes go through replaceHTMLLinks, which also escapes them again. Nodes that are neither
// elements nor text, such as comments, are dropped.
QString linkChildren(const QDomElement& element, const LinkTemplates& links) {
    QString text;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement()) {
            text += linkElement(child.toElement(), links);
        } else if (child.isText()) { // also character data sections
            text +=
                StringUtils::replaceHTMLLinks(child.toCharacterData().data(), links.target, links.search, links.user);
        }
    }
    return text;
}

// Gives the content of the element without its own tag. A tag not in `keep` is removed but its
// content stays: with "b" kept, "<p>a<b>c</b><i>d</i></p>" gives "a<b>c</b>d". Names must match in
// letter case.
QString strippedChildren(const QDomElement& element, const QStringList& keep) {
    QString text;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isText()) {
            text += child.toCharacterData().data().toHtmlEscaped();
        } else if (child.isElement()) {
            const QDomElement e = child.toElement();
            const QString inner = strippedChildren(e, keep);
            if (keep.contains(e.tagName())) {
                text += QLatin1Char('<') + e.tagName() + attributesText(e) + QLatin1Char('>') + inner +
                        QStringLiteral("</") + e.tagName() + QLatin1Char('>');
            } else {
                text += inner;
            }
        }
    }
    return text;
}

} // namespace

// replaceHTMLLinks puts the escaped hashtag in place of [[string]], and the name without its "@"
// in place of [[user]]. A custom template needs the same markers.
const QString StringUtils::DEFAULT_SEARCH_TEMPLATE = QStringLiteral("https://twitter.com/search?q=[[string]]");
const QString StringUtils::DEFAULT_USER_TEMPLATE = QStringLiteral("https://twitter.com/[[user]]");
const QRegularExpression StringUtils::VALIDATION_EMAIL(QStringLiteral("^[a-z][\\w.-]*@\\w[\\w.-]*\\.[a-z]{2,}$"),
                                                       QRegularExpression::CaseInsensitiveOption);

int32_t StringUtils::getUniqueSerialNumber() {
    return static_cast<int32_t>(serialCounter++);
}

// Gives groups of 8, 4, 4 and 12 hexadecimal digits. The first group holds the low bytes of two
// serial numbers, then two random bytes; the second is the millisecond of the current second; the
// rest is random. The first call of a run that has used no serial number yet starts with "0001".
QString StringUtils::generateGUID() {
    const int32_t first = getUniqueSerialNumber(); // two statements: the order of the calls matters
    const int32_t second = getUniqueSerialNumber();
    const QString serials = lowByte(first) + lowByte(second);
    QString bytes[10];
    for (QString& byte : bytes) {
        byte = randomByte();
    }
    const auto wall = static_cast<int64_t>(std::floor(Clock::wallMs()));
    // The remainder of a negative time is negative in C++; adding 1000 brings it back into 0 to
    // 999, so -1 becomes 999, written "03e7".
    const auto millis = static_cast<uint32_t>(((wall % 1000) + 1000) % 1000);
    return serials + bytes[0] + bytes[1] + QLatin1Char('-') + hexDigits(millis, 4) + QLatin1Char('-') + bytes[2] +
           bytes[3] + QLatin1Char('-') + bytes[4] + bytes[5] + bytes[6] + bytes[7] + bytes[8] + bytes[9];
}

// Each character takes one draw, scaled to the 62 entries of the table: 0.5 gives index 31, which
// is "k". A count of zero or less gives an empty text and draws nothing.
QString StringUtils::getRandomAlphanumericString(int chars) {
    QString text;
    text.reserve(std::max(chars, 0));
    for (int i = 0; i < chars; ++i) {
        const auto index =
            static_cast<qsizetype>(std::floor(Random::next() * static_cast<double>(kAlphanumeric.size())));
        text += kAlphanumeric[std::min(index, kAlphanumeric.size() - 1)];
    }
    return text;
}

// 25 characters: a letter first, so that the name never starts with a digit, then 16 random ones
// and the full serial number. The serial part alone keeps names of one run apart until the counter
// wraps.
QString StringUtils::generatePropertyName() {
    return QLatin1Char('f') + getRandomAlphanumericString(16) +
           hexDigits(static_cast<uint32_t>(getUniqueSerialNumber()), 8);
}

// Goes through the text once and never rescans what it inserted, so a value that contains another
// placeholder stays as it is. At each position the first matching entry wins; a placeholder that
// begins with another one must therefore be listed before it.
QString StringUtils::fillPlaceholders(QStringView text, std::span<const Placeholder> values) {
    QString out;
    out.reserve(text.size() + 64);
    qsizetype i = 0;
    while (i < text.size()) {
        const Placeholder* found = nullptr;
        for (const Placeholder& value : values) {
            // An empty placeholder is skipped: it has no first character to compare, and matching
            // it would never advance the position. Comparing one character first saves most of the
            // full comparisons.
            if (!value.first.isEmpty() && value.first.front() == text[i] && text.mid(i).startsWith(value.first)) {
                found = &value;
                break;
            }
        }
        if (found != nullptr) {
            out += found->second;
            i += found->first.size();
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

QString StringUtils::stripDoubleCRLF(const QString& text) {
    if (text.isNull()) {
        return text;
    }
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString StringUtils::wrapSpanStyle(const QString& text, const QString& style) {
    if (style.isEmpty()) {
        return QStringLiteral("<span>") + text + QStringLiteral("</span>");
    }
    return QStringLiteral("<span class='") + style + QStringLiteral("'>") + text + QStringLiteral("</span>");
}

// A section ends at the first "]]>", so one inside the text is split over two sections: "a]]>b"
// becomes "<![CDATA[a]]]]><![CDATA[>b]]>", which reads back as the same text.
QString StringUtils::wrapCDATA(const QString& text) {
    return QStringLiteral("<![CDATA[") +
           QString(text).replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>")) + QStringLiteral("]]>");
}

QString StringUtils::stripInvalidFileCharacters(const QString& text) {
    return QString(text).remove(QLatin1Char(':'));
}

QString StringUtils::makeStub(const QString& text) {
    static const QRegularExpression invalid(QStringLiteral("[^a-z0-9-]"));
    // Lower-casing has to come before the filter, which admits only lower-case letters and would
    // delete capitals.
    QString stub = text.toLower();
    const qsizetype blank = stub.indexOf(QLatin1Char(' '));
    if (blank >= 0) {
        stub[blank] = QLatin1Char('-');
    }
    return stub.remove(invalid);
}

QString StringUtils::slugify(const QString& text) {
    static const QRegularExpression invalid(QStringLiteral("[^A-Za-z0-9_\\- ]"));
    static const QRegularExpression blanks(QStringLiteral(" +"));
    // Removing characters first lets the blanks around them join into one run: "A & B" becomes "A
    // B" and then "a-b". The other order would give "a--b".
    return QString(text).remove(invalid).replace(blanks, QStringLiteral("-")).toLower();
}

QString StringUtils::parseBBCodeToHTML(const QString& text) {
    using RE = QRegularExpression;
    // Dots match line breaks too, so a tag pair may span several lines. The bodies match as little
    // as possible, which ends each pair at the nearest closing tag.
    const auto options = RE::CaseInsensitiveOption | RE::DotMatchesEverythingOption;
    static const RE size(QStringLiteral("\\[size=([^\\]]*)\\](.*?)\\[/size\\]?"), options);
    static const RE color(QStringLiteral("\\[color=([^\\]]*)\\](.*?)\\[/color\\]?"), options);
    static const RE url(QStringLiteral("\\[url=([^\\]]*)\\](.*?)\\[/url\\]?"), options);
    static const RE bold(QStringLiteral("\\[b\\](.*?)\\[/b\\]?"), options);
    static const RE italic(QStringLiteral("\\[i\\](.*?)\\[/i\\]?"), options);
    QString html = stripDoubleCRLF(text);
    html = replaceUntilGone(html, size, QStringLiteral("<font size=\""), QStringLiteral("</font>"), true);
    html = replaceUntilGone(html, color, QStringLiteral("<font color=\""), QStringLiteral("</font>"), true);
    html = replaceUntilGone(html, url, QStringLiteral("<a href=\""), QStringLiteral("</a>"), true);
    html = replaceUntilGone(html, bold, QStringLiteral("<b>"), QStringLiteral("</b>"), false);
    return replaceUntilGone(html, italic, QStringLiteral("<i>"), QStringLiteral("</i>"), false);
}

// The suffix is added on top of maxLength, not counted in it. For "hello big world" and 8,
// breaking anywhere keeps "hello bi", while breaking at a blank keeps "hello".
QString StringUtils::cropText(const QString& text, int maxLength, bool breakAnywhere, const QString& suffix) {
    if (text.size() <= maxLength) {
        return text;
    }
    const qsizetype limit = std::max(maxLength, 0);
    if (breakAnywhere) {
        return text.left(limit) + suffix;
    }
    // Only a blank that starts before the limit ends the kept text; one standing at the limit would keep
    // a text of exactly maxLength characters followed by the suffix.
    const qsizetype blank = limit > 0 ? text.lastIndexOf(QLatin1Char(' '), limit - 1) : -1;
    // Without a usable blank the result is the suffix alone. The -1 must be raised to 0, since
    // left() with a negative length returns the whole text.
    return text.left(std::max<qsizetype>(blank, 0)) + suffix;
}

std::optional<QString> StringUtils::getQuerystringParameterValue(const QString& url, const QString& name) {
    // The name is escaped to be matched literally, and the "?" or "&" before it keeps "id" from
    // matching inside "grid=5". Letter case is ignored.
    const QRegularExpression pattern(QStringLiteral("[?&]") + QRegularExpression::escape(name) +
                                         QStringLiteral("=([^&]*)"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(url);
    // Only the first occurrence counts, and an empty value is reported like a missing parameter.
    // The value is returned as it stands in the URL, without decoding.
    if (!match.hasMatch() || match.capturedLength(1) == 0) {
        return std::nullopt;
    }
    return match.captured(1);
}

QString StringUtils::replaceHTMLLinks(const QString& text, const QString& target, const QString& searchTemplate,
                                      const QString& userTemplate) {
    enum class Kind { Hashtag, Mention, Address };
    struct Find {
        qsizetype start;
        qsizetype end;
        Kind kind;
    };
    static const QRegularExpression hashtags(QStringLiteral("(?<!\\w)#\\w+"));
    static const QRegularExpression mentions(QStringLiteral("@\\w+"));
    static const QRegularExpression addresses(QStringLiteral("(?:http://|www\\.)\\S+"),
                                              QRegularExpression::CaseInsensitiveOption);
    std::vector<Find> finds;
    const auto collect = [&](const QRegularExpression& pattern, Kind kind) {
        for (auto it = pattern.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            finds.push_back({match.capturedStart(), match.capturedEnd(), kind});
        }
    };
    collect(hashtags, Kind::Hashtag);
    collect(mentions, Kind::Mention);
    collect(addresses, Kind::Address);
    // The finds were collected kind by kind; the loop below copies the text from left to right and
    // needs them by position.
    std::stable_sort(finds.begin(), finds.end(), [](const Find& a, const Find& b) { return a.start < b.start; });

    QString html;
    qsizetype done = 0;
    for (const Find& find : finds) {
        // A find inside an earlier one (the "#part" or "@name" of an address) is left to that link;
        // linking it again would repeat its text.
        if (find.start < done) {
            continue;
        }
        // Escaping happens piece by piece, on the gaps and on the links, because escaping the
        // whole text beforehand would shift the recorded positions and escaping it afterwards
        // would destroy the new tags.
        if (find.start > done) {
            html += text.mid(done, find.start - done).toHtmlEscaped();
        }
        const QString found = text.mid(find.start, find.end - find.start);
        QString href = found;
        if (find.kind == Kind::Hashtag) {
            // The "#" stays part of the search text and is escaped with it, so "#tag" is inserted
            // as "%23tag".
            href = QString(searchTemplate).replace(QStringLiteral("[[string]]"), escape(found));
        } else if (find.kind == Kind::Mention) {
            href = QString(userTemplate).replace(QStringLiteral("[[user]]"), found.mid(1));
        }
        html += QStringLiteral("<a href=\"") + href.toHtmlEscaped() + QStringLiteral("\" target=\"") +
                target.toHtmlEscaped() + QStringLiteral("\">") + found.toHtmlEscaped() + QStringLiteral("</a>");
        done = find.end;
    }
    return html + text.mid(done).toHtmlEscaped();
}

QString StringUtils::replaceHTMLLinksInsideHTML(const QString& markup, const QString& target,
                                                const QString& searchTemplate, const QString& userTemplate) {
    QDomDocument document;
    QString message;
    if (!XMLUtils::parseDocument(markup, document, &message)) {
        warn("Cannot read the markup:", message);
        // Unreadable markup comes back unchanged, whereas getHTMLWithStrippedTags returns a null
        // text, so its result never carries tags it was meant to remove.
        return markup;
    }
    return replaceHTMLLinksInsideHTML(document.documentElement(), target, searchTemplate, userTemplate);
}

QString StringUtils::replaceHTMLLinksInsideHTML(const QDomElement& element, const QString& target,
                                                const QString& searchTemplate, const QString& userTemplate) {
    // Without this check a null element would be written as "<></>".
    if (element.isNull()) {
        return {};
    }
    return linkElement(element, {target, searchTemplate, userTemplate});
}

QString StringUtils::getHTMLWithStrippedTags(const QString& markup, const QStringList& tagsToKeep) {
    QDomDocument document;
    QString message;
    if (!XMLUtils::parseDocument(markup, document, &message)) {
        warn("Cannot read the markup:", message);
        return {};
    }
    return getHTMLWithStrippedTags(document.documentElement(), tagsToKeep);
}

// The tag of the outermost element is never part of the result, even when tagsToKeep names it. A
// null element has no children and gives a null text.
QString StringUtils::getHTMLWithStrippedTags(const QDomElement& element, const QStringList& tagsToKeep) {
    return strippedChildren(element, tagsToKeep);
}

// Works on UTF-16 units: letters, digits and the characters of `plain` stay, units below 256
// become "%" and two digits ("é" gives "%E9"), others "%u" and four ("€" gives "%u20AC"). A
// character outside the basic plane gives two "%u" groups.
QString StringUtils::escape(const QString& text) {
    static const QString plain = QStringLiteral("@*_+-./");
    QString escaped;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || plain.contains(c)) {
            escaped += c;
        } else if (u < 256) {
            escaped += QLatin1Char('%') + QString::number(u, 16).toUpper().rightJustified(2, QLatin1Char('0'));
        } else {
            escaped += QStringLiteral("%u") + QString::number(u, 16).toUpper().rightJustified(4, QLatin1Char('0'));
        }
    }
    return escaped;
}

QString StringUtils::URLEncode(const QString& text) {
    // These three are characters that escape() leaves alone. They are replaced after it, as it
    // would otherwise escape the new percent signs again and turn "%40" into "%2540".
    return escape(text)
        .replace(QLatin1Char('@'), QStringLiteral("%40"))
        .replace(QLatin1Char('+'), QStringLiteral("%2B"))
        .replace(QLatin1Char('/'), QStringLiteral("%2F"));
}

// A match anywhere in the text is enough; a pattern meant for the whole text has to bring its own
// anchors.
bool StringUtils::validate(const QString& text, const QRegularExpression& pattern) {
    return pattern.match(text).hasMatch();
}

} // namespace tessaru
