#pragma once

#include "EventDispatcher.h"
#include "ValueGroup.h"

#include <QDateTime>
#include <QDomDocument>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace tessaru {

// Every text of the interface by key path ("pages/main/title"), read from XML string files, with
// variants per language, typed entries and `${path}` references expanded on look-up. Placeholders in
// double square brackets are returned untouched. Sends StringListEvent::CHANGED_LANGUAGE.
//
// Look-ups take the path and, optionally, language codes that replace the current languages for that
// call. "None" (no entry, or a path that ends on a group) is a null QString for getString and
// getProcessedString, a null element for getXML and std::nullopt for the others. An entry of another
// kind than asked for is read through its text form (getNumber of a string "12" is 12); an array
// look-up of a non-array entry yields none. getString of an entry without references returns the
// stored text without copying it.
//
// References are expanded at most MAX_REFERENCE_DEPTH levels deep, and the references of one look-up
// may produce at most MAX_EXPANDED_LENGTH characters: a reference to a missing entry or a group, one
// that would recurse into an entry it is already expanding (a cycle), one nested too deep and, once
// the length is exhausted, the one being expanded and all after it, give "null".
class StringList : public EventDispatcher {
public:
    static inline const QString LANGUAGE_LIST_SEPARATOR{QStringLiteral(",")};
    static inline const QString ID_HYERARCHY_SEPARATOR{QStringLiteral("/")};
    static constexpr int MAX_REFERENCE_DEPTH{16};
    static constexpr qsizetype MAX_EXPANDED_LENGTH{65536};

    // Creates an empty list and registers it; the destructor takes it out of the registry.
    explicit StringList(const QString& name = {});
    ~StringList() override;

    // The first registered list with that name; when there is none, a new one (kept by the registry
    // for the rest of the run).
    [[nodiscard]] static StringList& getList(const QString& name = {});
    // As above, but with canCreate false yields null instead of creating a list.
    [[nodiscard]] static StringList* getList(const QString& name, bool canCreate);

    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] const ValueGroup& root() const { return m_root; }

    // Merges the document element's children over the entries read so far. A null document is ignored;
    // one nested deeper than XMLUtils::MAX_DEPTH is refused whole (logged) and changes nothing. Keys
    // that the file holds more than once are logged (ValueGroup::merge).
    void setFromXML(const QDomDocument& document);
    void setFromXML(const QDomElement& element);

    // Replaces the current languages, in order, and sends CHANGED_LANGUAGE.
    void setCurrentLanguages(const QStringList& languages);
    [[nodiscard]] QStringList getCurrentLanguages() const { return m_currentLanguages; }

    // The entry's text: a string as written (references expanded), a number in its shortest decimal
    // form, "true"/"false", a colour as the decimal of its 0xAARRGGBB value, a date in ISO 8601 UTC
    // with milliseconds, an array's items joined with ",", a data element as XML markup.
    [[nodiscard]] QString getString(const QString& path, const QStringList& languages = {}) const;
    // A decimal number (NaN when the text is not one).
    [[nodiscard]] std::optional<double> getNumber(const QString& path, const QStringList& languages = {}) const;
    // True when the text is "true" in any letter case.
    [[nodiscard]] std::optional<bool> getBoolean(const QString& path, const QStringList& languages = {}) const;
    // 0xAARRGGBB, read by Color::fromString.
    [[nodiscard]] std::optional<uint32_t> getColor(const QString& path, const QStringList& languages = {}) const;
    // A copy of a `data` entry's element.
    [[nodiscard]] QDomElement getXML(const QString& path, const QStringList& languages = {}) const;
    [[nodiscard]] std::optional<QStringList> getStringArray(const QString& path,
                                                            const QStringList& languages = {}) const;
    [[nodiscard]] std::optional<QList<double>> getNumberArray(const QString& path,
                                                              const QStringList& languages = {}) const;
    [[nodiscard]] std::optional<QList<bool>> getBooleanArray(const QString& path,
                                                             const QStringList& languages = {}) const;
    [[nodiscard]] std::optional<QList<uint32_t>> getColorArray(const QString& path,
                                                               const QStringList& languages = {}) const;

    // `text` with its references expanded in the given (else the current) languages.
    [[nodiscard]] QString getProcessedString(const QString& text, const QStringList& languages = {}) const;

private:
    struct Expansion;
    struct Scalar {
        QString text; // references expanded
        ValueType type{ValueType::String};
    };
    struct Items {
        QStringList texts; // references expanded
        ValueType type{ValueType::String};
    };

    [[nodiscard]] const QStringList& languagesFor(const QStringList& languages) const;
    [[nodiscard]] const ValueNode* find(QStringView path, const QStringList& languages) const;
    [[nodiscard]] std::optional<Scalar> scalarAt(const QString& path, const QStringList& languages) const;
    [[nodiscard]] std::optional<Items> itemsAt(const QString& path, const QStringList& languages) const;
    [[nodiscard]] std::optional<Scalar> scalarOf(const ValueNode& node, Expansion& expansion) const;
    [[nodiscard]] QString textOf(const ValueNode& node, Expansion& expansion) const;
    [[nodiscard]] QString expand(const QString& text, Expansion& expansion) const;
    [[nodiscard]] QString expandReference(QStringView path, Expansion& expansion) const;

    QString m_name;
    ValueGroup m_root;
    QStringList m_currentLanguages;
};

} // namespace tessaru
