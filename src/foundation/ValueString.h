#pragma once

#include "ValueNode.h"

namespace tessaru {

// A scalar entry ("string", "number", "boolean", "color", "datetime"): its text as written, which is
// converted by `valueType()` on every look-up after its `${…}` references are expanded.
class ValueString final : public ValueNode {
public:
    ValueString(QString name, QStringList languages, QString type, ValueType valueType, QString value)
        : ValueNode(std::move(name), std::move(languages), std::move(type)), m_valueType(valueType),
          m_value(std::move(value)), m_hasReferences(m_value.contains(u"${")) {}

    [[nodiscard]] Kind kind() const override { return Kind::String; }
    [[nodiscard]] ValueType valueType() const { return m_valueType; }
    [[nodiscard]] const QString& value() const { return m_value; }
    // False when the text holds no "${", so a look-up can return it as it stands.
    [[nodiscard]] bool hasReferences() const { return m_hasReferences; }

private:
    ValueType m_valueType;
    QString m_value;
    bool m_hasReferences;
};

} // namespace tessaru
