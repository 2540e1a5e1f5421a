#pragma once

#include <QDomElement>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>

namespace tessaru {

// Text functions. generateGUID() makes the id of every new learning profile; the others are general
// helpers. Random choices draw from Random, times from Clock.
class StringUtils {
public:
    StringUtils() = delete;

    // The process-wide counter (0 at start): returns it, then adds 1 (wrapping at 32 bits).
    static int32_t getUniqueSerialNumber();
    // 31 characters: lower-case hex digits in groups of 8-4-4-12 joined by "-". The first 8 digits are
    // the low bytes of two fresh serial numbers and two random bytes, the next 4 the millisecond part of
    // the wall clock, the rest random bytes.
    [[nodiscard]] static QString generateGUID();
    // `chars` characters drawn uniformly from the 62 digits and letters.
    [[nodiscard]] static QString getRandomAlphanumericString(int chars = 1);
    // "f", 16 random alphanumeric characters and the next serial number as 8 hex digits.
    [[nodiscard]] static QString generatePropertyName();

    // A placeholder ("[[name]]") and the text that stands in for it.
    using Placeholder = std::pair<QStringView, QString>;
    // The text with every occurrence of each placeholder replaced, in one pass from the left: a value
    // put in is never searched for placeholders, and where several start at one position the first
    // listed wins. Empty placeholders are ignored.
    [[nodiscard]] static QString fillPlaceholders(QStringView text, std::span<const Placeholder> values);
    [[nodiscard]] static QString fillPlaceholders(QStringView text, std::initializer_list<Placeholder> values) {
        return fillPlaceholders(text, std::span<const Placeholder>(values.begin(), values.size()));
    }

    // Every "\r\n" becomes "\n"; a null text stays null.
    [[nodiscard]] static QString stripDoubleCRLF(const QString& text);
    // <span class='style'>text</span>, or <span>text</span> without a style.
    [[nodiscard]] static QString wrapSpanStyle(const QString& text, const QString& style = {});
    // The text as one character-data section; a "]]>" inside is split across two sections.
    [[nodiscard]] static QString wrapCDATA(const QString& text);
    // The text without colons.
    [[nodiscard]] static QString stripInvalidFileCharacters(const QString& text);
    // Lower-cased, the first blank turned into "-", then everything but a–z, 0–9 and "-" removed.
    [[nodiscard]] static QString makeStub(const QString& text);
    // Everything but word characters, "-" and blanks removed, runs of blanks turned into "-", lower-cased.
    [[nodiscard]] static QString slugify(const QString& text);
    // [size=], [color], [url=], [b] and [i] tags as HTML font, a, b and i elements (case-insensitive).
    [[nodiscard]] static QString parseBBCodeToHTML(const QString& text);
    // The text if it fits; else its first maxLength characters (breakAnywhere) or the text up to the last
    // blank that starts before maxLength (nothing when that blank is the first character or there is none),
    // followed by the suffix.
    [[nodiscard]] static QString cropText(const QString& text, int maxLength, bool breakAnywhere = false,
                                          const QString& suffix = {});
    // The value of "?name=" or "&name=" (case-insensitive) up to the next "&"; none when missing or empty.
    [[nodiscard]] static std::optional<QString> getQuerystringParameterValue(const QString& url, const QString& name);

    static const QString DEFAULT_SEARCH_TEMPLATE; // "[[string]]" stands for the escaped hashtag
    static const QString DEFAULT_USER_TEMPLATE;   // "[[user]]" stands for the name after the "@"
    // Plain text to HTML with hashtags, @mentions and web addresses (http:// or www.) as links opening in
    // `target`. The rest of the text is HTML-escaped, so it always shows literally. A find that begins
    // inside an earlier one (a "#fragment" of an address) stays part of that link.
    [[nodiscard]] static QString replaceHTMLLinks(const QString& text, const QString& target = QStringLiteral("_blank"),
                                                  const QString& searchTemplate = DEFAULT_SEARCH_TEMPLATE,
                                                  const QString& userTemplate = DEFAULT_USER_TEMPLATE);
    // The same for the text nodes of an XML element, recursively; "a" elements are kept as they are and
    // the other elements rewritten with double-quoted attributes. Markup that does not parse is returned
    // unchanged.
    [[nodiscard]] static QString replaceHTMLLinksInsideHTML(const QString& markup, const QString& target,
                                                            const QString& searchTemplate = DEFAULT_SEARCH_TEMPLATE,
                                                            const QString& userTemplate = DEFAULT_USER_TEMPLATE);
    [[nodiscard]] static QString replaceHTMLLinksInsideHTML(const QDomElement& element, const QString& target,
                                                            const QString& searchTemplate = DEFAULT_SEARCH_TEMPLATE,
                                                            const QString& userTemplate = DEFAULT_USER_TEMPLATE);
    // The escaped text content of an XML element with only the listed tags (and their attributes) kept.
    // Markup that does not parse gives "".
    [[nodiscard]] static QString getHTMLWithStrippedTags(const QString& markup, const QStringList& tagsToKeep = {});
    [[nodiscard]] static QString getHTMLWithStrippedTags(const QDomElement& element,
                                                         const QStringList& tagsToKeep = {});

    // ECMAScript escape(), with "@", "+" and "/" percent-encoded as well.
    [[nodiscard]] static QString URLEncode(const QString& text);
    // ECMAScript escape(): all but A–Z a–z 0–9 @*_+-./ as %XX or %uXXXX.
    [[nodiscard]] static QString escape(const QString& text);
    // Whether the pattern matches somewhere in the text.
    [[nodiscard]] static bool validate(const QString& text, const QRegularExpression& pattern);
    static const QRegularExpression VALIDATION_EMAIL;
};

} // namespace tessaru
