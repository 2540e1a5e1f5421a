#pragma once

#include "ValueNode.h"

namespace tessaru {

// An array entry ("string-array", "number-array", …): the texts of its `item` children in order,
// each converted by `valueType()` on look-up after its `${…}` references are expanded.
class ValueArray final : public ValueNode {
public:
    ValueArray(QString name, QStringList languages, QString type, ValueType valueType, QStringList items)
        : ValueNode(std::move(name), std::move(languages), std::move(type)), m_valueType(valueType),
          m_items(std::move(items)) {}

    [[nodiscard]] Kind kind() const override { return Kind::Array; }
    [[nodiscard]] ValueType valueType() const { return m_valueType; }
    [[nodiscard]] const QStringList& items() const { return m_items; }

private:
    ValueType m_valueType;
    QStringList m_items;
};

} // namespace tessaru
