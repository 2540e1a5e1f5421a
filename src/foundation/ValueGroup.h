#pragma once

#include "ValueNode.h"

#include <QDomElement>

#include <memory>
#include <vector>

namespace tessaru {

// A `group` entry: child entries in document order. It owns them.
class ValueGroup final : public ValueNode {
public:
    explicit ValueGroup(QString name = {}, QStringList languages = {})
        : ValueNode(std::move(name), std::move(languages), QStringLiteral("group")) {}

    // Reads the child elements of `element` as the entries of a new group named by its "name" and
    // "language" attributes. Comments and text are ignored; unknown element kinds are logged and skipped.
    // An element nested deeper than XMLUtils::MAX_DEPTH is refused whole (logged, null), so that
    // reading, merging and freeing a tree never recurse without bound.
    [[nodiscard]] static std::unique_ptr<ValueGroup> fromElement(const QDomElement& element);

    [[nodiscard]] Kind kind() const override { return Kind::Group; }
    [[nodiscard]] const std::vector<std::unique_ptr<ValueNode>>& items() const { return m_items; }
    void append(std::unique_ptr<ValueNode> node);

    // The entry for a look-up: for each language in order, the first entry of that name meant for it;
    // else the first language-neutral entry of that name; else null.
    [[nodiscard]] const ValueNode* find(QStringView name, const QStringList& languages) const;

    // Takes the other group's entries in order. An entry replaces, at its place, the first entry of
    // the same name and the same languages; two such groups are merged by this same rule instead.
    // Entries without such a namesake are appended. Namesakes within `other` itself (duplicate keys of
    // one file) are logged with their key path and with which of them look-ups will use.
    void merge(ValueGroup&& other);

private:
    [[nodiscard]] static std::unique_ptr<ValueGroup> readGroup(const QDomElement& element);
    // One entry from an element, or null (logged) for an element kind that is not an entry.
    [[nodiscard]] static std::unique_ptr<ValueNode> readEntry(const QDomElement& element);
    void mergeAt(ValueGroup&& other, const QString& path);
    // Logs the entries of this tree that repeat an earlier sibling's name and languages (look-ups
    // find the earlier one); `path` is this group's key path.
    void reportKeptDuplicates(const QString& path) const;
    void updateLanguageVariants();

    std::vector<std::unique_ptr<ValueNode>> m_items;
    bool m_hasLanguageVariants{false}; // some item carries languages; else find() takes the first namesake
};

} // namespace tessaru
