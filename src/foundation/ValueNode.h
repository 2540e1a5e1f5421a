#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tessaru {

// How the text of a scalar entry (or of each item of an array entry) converts on look-up.
enum class ValueType { String, Number, Boolean, Color, DateTime };

// One element of a string list's tree: a name (its key component), the language codes it is meant
// for (empty: language-neutral) and the element type it was read from ("string", "number-array",
// "data", "group", …).
class ValueNode {
public:
    enum class Kind { String, Array, XML, Group };

    virtual ~ValueNode() = default;
    ValueNode(const ValueNode&) = delete;
    ValueNode& operator=(const ValueNode&) = delete;

    [[nodiscard]] virtual Kind kind() const = 0;
    [[nodiscard]] const QString& name() const { return m_name; }
    [[nodiscard]] const QStringList& languages() const { return m_languages; }
    [[nodiscard]] const QString& type() const { return m_type; }
    [[nodiscard]] bool hasLanguage(QStringView language) const {
        for (const QString& code : m_languages)
            if (code == language)
                return true;
        return false;
    }

protected:
    ValueNode(QString name, QStringList languages, QString type)
        : m_name(std::move(name)), m_languages(std::move(languages)), m_type(std::move(type)) {}

private:
    QString m_name;
    QStringList m_languages;
    QString m_type;
};

} // namespace tessaru
