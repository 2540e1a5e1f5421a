/*
 * Builds a tree of entries from XML, finds entries by name and language, and merges one tree into
 * another. fromElement() checks the nesting depth once, and only then do readGroup() and
 * readEntry() call each other down the tree. Appending and merging keep a flag current that lets
 * find() skip the language search. Merging goes by key: unmatched entries move over whole,
 * matching groups are merged level by level, and other matches are replaced in place, so a tree
 * merged later overrides an earlier one.
 */
#include "ValueGroup.h"

#include "Console.h"
#include "ValueArray.h"
#include "ValueString.h"
#include "ValueXML.h"
#include "XMLUtils.h"

#include <QDomNode>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace tessaru {

namespace {

struct ScalarKind {
    QStringView element;
    ValueType type;
    QStringView emptyText;
};

// Scalar element kinds with the text that stands for an empty element.
constexpr ScalarKind scalarKinds[] = {
    {u"string", ValueType::String, u""},
    {u"number", ValueType::Number, u"0"},
    {u"boolean", ValueType::Boolean, u"false"},
    {u"color", ValueType::Color, u"#000000"},
    {u"datetime", ValueType::DateTime, u"1980-01-01T00:00:00-06:00"},
};

// Matches the whole element name, case-sensitively. The result is a copy, but its views point at
// string literals and so stay valid.
std::optional<ScalarKind> scalarKind(QStringView element) {
    for (const ScalarKind& kind : scalarKinds)
        if (kind.element == element)
            return kind;
    return std::nullopt;
}

// The element's text, or the kind's text for an empty element; never a null string.
QString scalarText(const QDomElement& element, const ScalarKind& kind) {
    QString text = element.text();
    if (text.isEmpty())
        text = kind.emptyText.toString();
    if (text.isNull())
        text = QStringLiteral(""); // an empty entry is "", not none
    return text;
}

QStringList languagesOf(const QDomElement& element) {
    QStringList languages;
    // Held in a variable because the split views point into this string and must not outlive it.
    // "de, en," gives "de" and "en"; a missing attribute gives an empty list, which makes the
    // entry language-neutral.
    const QString attribute = element.attribute(QStringLiteral("language"));
    for (QStringView code : QStringView(attribute).split(u','))
        if (const QStringView trimmed = code.trimmed(); !trimmed.isEmpty())
            languages.append(trimmed.toString());
    return languages;
}

// Builds the paths shown in log messages: "title" at the top level, "menu/title" inside the group
// "menu".
QString keyPath(const QString& path, const QString& name) {
    return path.isEmpty() ? name : path + u'/' + name;
}

// What makes two entries namesakes for a merge: the name and the set of languages.
QString mergeKey(const ValueNode& node) {
    // Sorted on a copy, so "en,de" and "de,en" give the same key while the node keeps its own
    // order. The null character keeps the name and the languages from running together.
    QStringList languages = node.languages();
    languages.sort();
    return node.name() + QChar(u'\0') + languages.join(u',');
}

} // namespace

std::unique_ptr<ValueGroup> ValueGroup::fromElement(const QDomElement& element) {
    // This check must precede the recursion, since readGroup() and readEntry() set no limit of
    // their own. Null means the nesting was too deep; a group without entries is returned as an
    // empty group.
    if (!XMLUtils::nestsWithin(element)) {
        warn("StringList :: Refusing strings nested deeper than", XMLUtils::MAX_DEPTH, "levels");
        return nullptr;
    }
    return readGroup(element);
}

std::unique_ptr<ValueGroup> ValueGroup::readGroup(const QDomElement& element) {
    auto group = std::make_unique<ValueGroup>(element.attribute(QStringLiteral("name")), languagesOf(element));
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (auto entry = readEntry(child))
            group->append(std::move(entry));
    return group;
}

std::unique_ptr<ValueNode> ValueGroup::readEntry(const QDomElement& element) {
    const QString tag = element.tagName();
    if (tag == u"group")
        return readGroup(element);
    QString name = element.attribute(QStringLiteral("name"));
    if (tag == u"data")
        return std::make_unique<ValueXML>(std::move(name), languagesOf(element), element);
    if (const auto kind = scalarKind(tag))
        return std::make_unique<ValueString>(std::move(name), languagesOf(element), tag, kind->type,
                                             scalarText(element, *kind));
    if (tag.endsWith(u"-array")) {
        // Cuts the six characters of "-array", so "number-array" is looked up as "number". A
        // prefix that is no scalar kind, as in "group-array", falls through to the warning below.
        if (const auto kind = scalarKind(QStringView(tag).chopped(6))) {
            QStringList items;
            // Direct "item" children alone are read; other elements are passed over without a log
            // entry. An empty item takes the text of its kind, so an empty one in a "number-array"
            // becomes "0".
            for (QDomElement item = element.firstChildElement(QStringLiteral("item")); !item.isNull();
                 item = item.nextSiblingElement(QStringLiteral("item")))
                items.append(scalarText(item, *kind));
            return std::make_unique<ValueArray>(std::move(name), languagesOf(element), tag, kind->type,
                                                std::move(items));
        }
    }
    warn("StringList :: Error parsing string node of type [" + tag + "]");
    return nullptr;
}

void ValueGroup::append(std::unique_ptr<ValueNode> node) {
    // Read the languages before the move on the next line, which leaves `node` null. The flag only
    // ever turns on here, as appending cannot remove a variant.
    m_hasLanguageVariants = m_hasLanguageVariants || !node->languages().isEmpty();
    m_items.push_back(std::move(node));
}

void ValueGroup::updateLanguageVariants() {
    m_hasLanguageVariants =
        std::any_of(m_items.begin(), m_items.end(), [](const auto& item) { return !item->languages().isEmpty(); });
}

const ValueNode* ValueGroup::find(QStringView name, const QStringList& languages) const {
    const auto named = [&](const std::unique_ptr<ValueNode>& item) {
        return item->name().size() == name.size() && item->name() == name;
    };
    // Without variants the language search could match nothing and the neutral search would accept
    // each namesake, so one pass by name gives the same result whatever languages are asked for.
    if (!m_hasLanguageVariants) {
        const auto found = std::find_if(m_items.begin(), m_items.end(), named);
        return found == m_items.end() ? nullptr : found->get();
    }
    // The order of the languages outranks the order of the entries: asked for "de" then "en", an
    // "en" entry standing before its "de" namesake still loses to it.
    for (const QString& language : languages)
        for (const auto& item : m_items)
            if (named(item) && item->hasLanguage(language))
                return item.get();
    for (const auto& item : m_items)
        if (named(item) && item->languages().isEmpty())
            return item.get();
    return nullptr;
}

void ValueGroup::merge(ValueGroup&& other) {
    mergeAt(std::move(other), QString());
}

void ValueGroup::mergeAt(ValueGroup&& other, const QString& path) {
    // The first namesake of each key, so that a large file merges in linear time.
    QHash<QString, std::size_t> namesakes;
    namesakes.reserve(static_cast<qsizetype>(m_items.size()));
    // Runs backwards so that the lowest index is written last and wins: with keys a, b, a the map
    // ends with a at 0 and b at 1. This matches find(), which also returns the first namesake.
    for (std::size_t i = m_items.size(); i-- > 0;)
        namesakes.insert(mergeKey(*m_items[i]), i);
    // Entries of this group that came from `other`: meeting one again is a duplicate within one file.
    QSet<const ValueNode*> fromOther;
    for (auto& entry : other.m_items) {
        const QString key = mergeKey(*entry);
        const QString entryPath = keyPath(path, entry->name());
        const auto found = namesakes.constFind(key);
        if (found == namesakes.cend()) {
            // A group that moves over whole is never passed to mergeAt(), so duplicates inside it
            // stay as they are. They are reported here, before the move empties `entry`.
            if (entry->kind() == Kind::Group)
                static_cast<const ValueGroup&>(*entry).reportKeptDuplicates(entryPath);
            // The size before push_back() is the index the entry is about to get. The pointer is
            // likewise recorded before the move.
            namesakes.insert(key, m_items.size());
            fromOther.insert(entry.get());
            m_items.push_back(std::move(entry));
            continue;
        }
        auto& namesake = m_items[*found];
        const bool groups = namesake->kind() == Kind::Group && entry->kind() == Kind::Group;
        if (fromOther.contains(namesake.get()))
            warn("StringList :: Duplicate key [" + entryPath + "] in one file:",
                 groups ? "the groups are merged" : "the later entry is used");
        if (groups) {
            // Only the contents move; the group already here keeps its place, name and languages.
            // The path goes along so that warnings from deeper levels show the full key.
            static_cast<ValueGroup&>(*namesake).mergeAt(std::move(static_cast<ValueGroup&>(*entry)), entryPath);
        } else {
            // The old node is freed by the assignment below, so its pointer must leave the set
            // first.
            fromOther.remove(namesake.get());
            namesake = std::move(entry);
        }
        // Marks the place as filled from `other`, for merged groups too, so a third entry with the
        // same key is reported as well.
        fromOther.insert(namesake.get());
    }
    // The moved entries have left null pointers behind, which find() would dereference; clearing
    // leaves `other` a valid empty group.
    other.m_items.clear();
    other.m_hasLanguageVariants = false;
    // Entries were pushed straight into m_items without append(), so the flag has to be worked out
    // again.
    updateLanguageVariants();
}

void ValueGroup::reportKeptDuplicates(const QString& path) const {
    QSet<QString> keys;
    for (const auto& item : m_items) {
        const QString itemPath = keyPath(path, item->name());
        // A repeated group is reported but not descended into, since look-ups reach only the first
        // one.
        if (const QString key = mergeKey(*item); keys.contains(key))
            warn("StringList :: Duplicate key [" + itemPath + "] in one file: the first entry is used");
        else if (keys.insert(key); item->kind() == Kind::Group)
            static_cast<const ValueGroup&>(*item).reportKeptDuplicates(itemPath);
    }
}

} // namespace tessaru
