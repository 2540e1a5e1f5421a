/*
 * Looks up texts, numbers, colours and arrays in a tree of named groups merged from XML, and
 * replaces "${path}" references by the entries they point to. A getter picks the languages, finds
 * the node, expands its text under a fresh Expansion and converts the result; getXML() only
 * copies. Expansion is recursive: expand() calls expandReference(), which goes through textOf()
 * and scalarOf() back to expand() for the target. The Expansion passed along stops cycles, deep
 * nesting and runaway growth. Expansion happens at look-up time, so a language change or a merge
 * shows in the next call.
 */
#include "StringList.h"

#include "Color.h"
#include "Console.h"
#include "DateUtils.h"
#include "StringListEvent.h"
#include "ValueArray.h"
#include "ValueString.h"
#include "ValueXML.h"

#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace tessaru {

namespace {

// Lists in creation order, and the lists that getList created. Never destroyed, so that lists held
// in other static objects may still unregister during static destruction.
struct Registry {
    // Not owning: a list enters in its constructor and leaves in its destructor.
    std::vector<StringList*> lists;
    // Held through pointers, so the references getList() hands out stay valid when this vector
    // grows.
    std::vector<std::unique_ptr<StringList>> created;
};

Registry& registry() {
    static auto* instance = new Registry;
    return *instance;
}

const QString nullText{QStringLiteral("null")};
const QString trueText{QStringLiteral("true")};
const QString falseText{QStringLiteral("false")};

// Unlike MathUtils::parseFloat(), this needs the whole trimmed text to be a number: "12px" gives
// NaN.
double parseNumber(QStringView text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : std::numeric_limits<double>::quiet_NaN();
}

QString formatNumber(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    // Negative zero compares equal too, so it loses its sign here.
    if (value == 0.0)
        return QStringLiteral("0");
    // The fewest digits that read back as the same double, so 0.1 prints as "0.1".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Only "true", in any letter case, counts as true; "1", "yes" and " true " are false.
bool parseBoolean(QStringView text) {
    return text.compare(u"true", Qt::CaseInsensitive) == 0;
}

uint32_t parseColor(QStringView text) {
    return static_cast<uint32_t>(Color::fromString(text).toAARRGGBB());
}

// The text form of an entry's converted value; null for a date that cannot be read.
QString textForm(ValueType type, const QString& text) {
    switch (type) {
    case ValueType::String:
        return text;
    case ValueType::Number:
        return formatNumber(parseNumber(text));
    // The round trip normalizes the text: "1.50" becomes "1.5" and an unreadable number becomes
    // "NaN".
    case ValueType::Boolean:
        return parseBoolean(text) ? trueText : falseText;
    case ValueType::Color:
        // A colour becomes a plain decimal number, so a packed value of 255 reads "255" and not a
        // hexadecimal form.
        return QString::number(parseColor(text));
    case ValueType::DateTime:
        if (const auto date = DateUtils::xsdDateTimeToDate(text))
            return date->toUTC().toString(Qt::ISODateWithMs);
        // A null string, which expandReference() turns into the word "null".
        return {};
    }
    return text;
}

// Reads an expanded text of an entry of type `type` as the type `wanted`: directly when they agree,
// else through the entry's text form.
template <class Read> auto readAs(ValueType wanted, ValueType type, const QString& text, Read read) {
    // The detour lets a colour entry be read as a number: parseNumber() gets the decimal text form
    // instead of the colour's own notation.
    return read(wanted == type ? text : textForm(type, text));
}

void reportGroup(const ValueNode& node) {
    warn("StringList :: Error trying to read node [" + node.name() + "] of type [group]");
}

} // namespace

// The state of one look-up's reference expansion. `depth` is the nesting level of the text being
// expanded (0: the entry or text asked for); characters created below level 0 count against
// MAX_EXPANDED_LENGTH, and once past it every further reference gives "null".
struct StringList::Expansion {
    // Refers to a list owned elsewhere, which must outlive the look-up.
    const QStringList& languages;
    // The entries being expanded, from the one asked for down to the current one. Nodes are
    // compared by address, so an entry reached by two different paths is still recognized as the
    // same.
    std::vector<const ValueNode*> active;
    int depth{0};
    qsizetype produced{0};
    bool overflowed{false};
    bool reported{false};

    void charge(qsizetype length) {
        // Level 0 text is bounded by what was stored or passed in, so only text that references
        // bring in is counted. Characters are charged where they are produced, not again as they
        // are passed up.
        if (depth == 0 || overflowed)
            return;
        produced += length;
        if (produced > MAX_EXPANDED_LENGTH)
            overflowed = true;
    }
    // One line per look-up is enough to point at the faulty entries.
    void report(const QString& message, QStringView path) {
        if (reported)
            return;
        reported = true;
        warn("StringList :: " + message + " [" + path.toString() + "], replaced by null");
    }
};

StringList::StringList(const QString& name) : m_name(name) {
    registry().lists.push_back(this);
}

StringList::~StringList() {
    std::erase(registry().lists, this);
}

StringList& StringList::getList(const QString& name) {
    Registry& r = registry();
    // The first list registered under a name wins, and it may be one constructed directly, which
    // the registry does not own.
    for (StringList* list : r.lists)
        if (list->m_name == name)
            return *list;
    // The constructor adds the list to r.lists itself, so only ownership is stored here.
    r.created.push_back(std::make_unique<StringList>(name));
    return *r.created.back();
}

StringList* StringList::getList(const QString& name, bool canCreate) {
    if (canCreate)
        return &getList(name);
    for (StringList* list : registry().lists)
        if (list->m_name == name)
            return list;
    return nullptr;
}

void StringList::setFromXML(const QDomDocument& document) {
    const QDomElement element = document.documentElement();
    if (element.isNull()) {
        warn("StringList :: Ignoring an empty document");
        return;
    }
    setFromXML(element);
}

void StringList::setFromXML(const QDomElement& element) {
    if (element.isNull())
        return;
    // Merging instead of replacing lets several documents fill one list; an element that yields no
    // group leaves the tree as it was.
    if (auto group = ValueGroup::fromElement(element))
        m_root.merge(std::move(*group));
}

void StringList::setCurrentLanguages(const QStringList& languages) {
    // Stored before the event goes out, so listeners that look up texts already get the new
    // languages. The event is sent even when the list is unchanged.
    m_currentLanguages = languages;
    dispatchEvent(StringListEvent::CHANGED_LANGUAGE);
}

// An empty list stands for the current languages. The result refers to the argument or the member,
// and an Expansion holds on to it, so neither may change during a look-up.
const QStringList& StringList::languagesFor(const QStringList& languages) const {
    return languages.isEmpty() ? m_currentLanguages : languages;
}

// Descends one group per name: "menu/file/open" finds "menu", then "file" inside it, then "open".
// The first missing name gives null, and the languages are passed on at every level. An empty path
// asks for an entry with an empty name.
const ValueNode* StringList::find(QStringView path, const QStringList& languages) const {
    const ValueGroup* group = &m_root;
    qsizetype start = 0;
    while (true) {
        const qsizetype slash = path.indexOf(u'/', start);
        const QStringView name = slash < 0 ? path.sliced(start) : path.sliced(start, slash - start);
        const ValueNode* node = group->find(name, languages);
        // A text entry ends the look-up even when names remain.
        if (node == nullptr || slash < 0 || node->kind() != ValueNode::Kind::Group)
            return node;
        group = static_cast<const ValueGroup*>(node);
        start = slash + 1;
    }
}

QString StringList::getString(const QString& path, const QStringList& languages) const {
    const QStringList& codes = languagesFor(languages);
    const ValueNode* node = find(path, codes);
    if (node == nullptr)
        return {};
    // Plain text without references needs neither expansion nor conversion, so the stored value is
    // returned directly.
    if (node->kind() == ValueNode::Kind::String) {
        const auto& entry = static_cast<const ValueString&>(*node);
        if (entry.valueType() == ValueType::String && !entry.hasReferences())
            return entry.value();
    }
    Expansion expansion{codes};
    return textOf(*node, expansion);
}

// No value means that the path is missing or names a group; an entry that is present but does not
// read as a number gives NaN.
std::optional<double> StringList::getNumber(const QString& path, const QStringList& languages) const {
    const auto scalar = scalarAt(path, languages);
    if (!scalar)
        return std::nullopt;
    return readAs(ValueType::Number, scalar->type, scalar->text, parseNumber);
}

std::optional<bool> StringList::getBoolean(const QString& path, const QStringList& languages) const {
    const auto scalar = scalarAt(path, languages);
    if (!scalar)
        return std::nullopt;
    return readAs(ValueType::Boolean, scalar->type, scalar->text, parseBoolean);
}

std::optional<uint32_t> StringList::getColor(const QString& path, const QStringList& languages) const {
    const auto scalar = scalarAt(path, languages);
    if (!scalar)
        return std::nullopt;
    return readAs(ValueType::Color, scalar->type, scalar->text, parseColor);
}

QDomElement StringList::getXML(const QString& path, const QStringList& languages) const {
    const ValueNode* node = find(path, languagesFor(languages));
    if (node == nullptr)
        return {};
    // Only a group is reported; text and array entries give a null element silently.
    if (node->kind() == ValueNode::Kind::Group)
        reportGroup(*node);
    if (node->kind() != ValueNode::Kind::XML)
        return {};
    // QDom nodes share their data when copied, so the deep clone keeps callers from editing the
    // stored entry.
    return static_cast<const ValueXML&>(*node).value().cloneNode(true).toElement();
}

std::optional<QStringList> StringList::getStringArray(const QString& path, const QStringList& languages) const {
    auto items = itemsAt(path, languages);
    if (!items)
        return std::nullopt;
    // Items of other types take their normalized form, so a number item "1.0" comes out as "1".
    for (QString& text : items->texts)
        text = textForm(items->type, text);
    return std::move(items->texts);
}

std::optional<QList<double>> StringList::getNumberArray(const QString& path, const QStringList& languages) const {
    const auto items = itemsAt(path, languages);
    if (!items)
        return std::nullopt;
    QList<double> values;
    values.reserve(items->texts.size());
    // An unreadable item becomes NaN in its place, so positions still match those in the entry.
    for (const QString& text : items->texts)
        values.append(readAs(ValueType::Number, items->type, text, parseNumber));
    return values;
}

std::optional<QList<bool>> StringList::getBooleanArray(const QString& path, const QStringList& languages) const {
    const auto items = itemsAt(path, languages);
    if (!items)
        return std::nullopt;
    QList<bool> values;
    values.reserve(items->texts.size());
    for (const QString& text : items->texts)
        values.append(readAs(ValueType::Boolean, items->type, text, parseBoolean));
    return values;
}

std::optional<QList<uint32_t>> StringList::getColorArray(const QString& path, const QStringList& languages) const {
    const auto items = itemsAt(path, languages);
    if (!items)
        return std::nullopt;
    QList<uint32_t> values;
    values.reserve(items->texts.size());
    for (const QString& text : items->texts)
        values.append(readAs(ValueType::Color, items->type, text, parseColor));
    return values;
}

// The given text is level 0 but no entry, so cycles are detected only among the entries it refers
// to.
QString StringList::getProcessedString(const QString& text, const QStringList& languages) const {
    Expansion expansion{languagesFor(languages)};
    return expand(text, expansion);
}

std::optional<StringList::Scalar> StringList::scalarAt(const QString& path, const QStringList& languages) const {
    const QStringList& codes = languagesFor(languages);
    const ValueNode* node = find(path, codes);
    if (node == nullptr)
        return std::nullopt;
    Expansion expansion{codes};
    return scalarOf(*node, expansion);
}

std::optional<StringList::Items> StringList::itemsAt(const QString& path, const QStringList& languages) const {
    const QStringList& codes = languagesFor(languages);
    const ValueNode* node = find(path, codes);
    if (node == nullptr)
        return std::nullopt;
    if (node->kind() == ValueNode::Kind::Group)
        reportGroup(*node);
    // A single text is not treated as an array of one item; it gives no value.
    if (node->kind() != ValueNode::Kind::Array)
        return std::nullopt;
    const auto& array = static_cast<const ValueArray&>(*node);
    // One Expansion serves all items, so they share the length limit and the single warning. The
    // array itself is active, which makes an item that refers back to it a cycle.
    Expansion expansion{codes};
    expansion.active.push_back(node);
    Items items{{}, array.valueType()};
    items.texts.reserve(array.items().size());
    for (const QString& item : array.items())
        items.texts.append(expand(item, expansion));
    return items;
}

// Gives the expanded text with its declared type but does not convert it, so that readAs() can
// read it directly when the types agree. XML and joined arrays come out as strings, and a group
// gives no value.
std::optional<StringList::Scalar> StringList::scalarOf(const ValueNode& node, Expansion& expansion) const {
    switch (node.kind()) {
    case ValueNode::Kind::Group:
        reportGroup(node);
        return std::nullopt;
    case ValueNode::Kind::XML: {
        QString markup;
        QTextStream stream(&markup);
        // An indent of -1 adds no white space to the markup. References inside it stay as written,
        // since it does not pass through expand().
        static_cast<const ValueXML&>(node).value().save(stream, -1);
        stream.flush();
        expansion.charge(markup.size());
        return Scalar{std::move(markup), ValueType::String};
    }
    case ValueNode::Kind::String: {
        const auto& entry = static_cast<const ValueString&>(node);
        // Active only while its own text is expanded, so using an entry twice side by side, as in
        // "${a} ${a}", is no cycle.
        expansion.active.push_back(&node);
        QString text = expand(entry.value(), expansion);
        expansion.active.pop_back();
        return Scalar{std::move(text), entry.valueType()};
    }
    case ValueNode::Kind::Array: {
        const auto& array = static_cast<const ValueArray&>(node);
        expansion.active.push_back(&node);
        QString joined;
        // Below level 0 an overflow discards the whole text, so joining can stop. At level 0 the
        // remaining items are still joined, with their references given as "null".
        for (qsizetype i = 0; i < array.items().size() && !(expansion.overflowed && expansion.depth > 0); ++i) {
            if (i > 0) {
                joined += u',';
                expansion.charge(1);
            }
            const QString item = textForm(array.valueType(), expand(array.items()[i], expansion));
            // String items were already charged inside expand(); the text form of the other types
            // is new text and is charged here.
            if (array.valueType() != ValueType::String)
                expansion.charge(item.size());
            joined += item;
        }
        expansion.active.pop_back();
        return Scalar{std::move(joined), ValueType::String};
    }
    }
    return std::nullopt;
}

QString StringList::textOf(const ValueNode& node, Expansion& expansion) const {
    const auto scalar = scalarOf(node, expansion);
    if (!scalar)
        return {};
    if (scalar->type == ValueType::String)
        return scalar->text;
    // A typed entry shows up in other texts in its converted form: a number stored as "1.50" is
    // inserted as "1.5".
    QString text = textForm(scalar->type, scalar->text);
    expansion.charge(text.size());
    return text;
}

QString StringList::expand(const QString& text, Expansion& expansion) const {
    if (!text.contains(u"${")) {
        expansion.charge(text.size());
        return text;
    }
    const QStringView view(text);
    QString out;
    // Marks how far the input has been handled. In "Hi ${name}!" start is 3 and end is 9: "Hi " is
    // copied, the reference "name" is expanded, copied becomes 10, and the tail adds "!".
    qsizetype copied = 0;
    qsizetype start = view.indexOf(u"${");
    while (start >= 0) {
        // A reference runs from "${" to the first "}" after at least one character, on one line.
        const qsizetype end = view.indexOf(u'}', start + 3);
        if (end < 0)
            break;
        const QStringView path = view.sliced(start + 2, end - start - 2);
        const qsizetype lineBreak = std::max(path.lastIndexOf(u'\n'), path.lastIndexOf(u'\r'));
        if (lineBreak >= 0) {
            // No "${" before the line break can end on this line either.
            start = view.indexOf(u"${", start + 2 + lineBreak + 1);
            continue;
        }
        out += view.sliced(copied, start - copied);
        expansion.charge(start - copied);
        out += expandReference(path, expansion);
        copied = end + 1;
        if (expansion.overflowed && expansion.depth > 0)
            return out; // the caller gives "null" for the whole reference
        start = view.indexOf(u"${", copied);
    }
    // The tail includes an opening "${" that never closes, so such text is kept as written.
    out += view.sliced(copied);
    expansion.charge(view.size() - copied);
    return out;
}

QString StringList::expandReference(QStringView path, Expansion& expansion) const {
    if (expansion.overflowed)
        return nullText;
    // The four characters belong to the referring text, so they are charged at its level, before
    // depth is raised.
    const auto nullHere = [&] {
        expansion.charge(nullText.size());
        return nullText;
    };
    if (expansion.depth >= MAX_REFERENCE_DEPTH) {
        expansion.report(QStringLiteral("References nested too deep at"), path);
        return nullHere();
    }
    const ValueNode* node = find(path, expansion.languages);
    // A missing target becomes "null" without a warning, unlike a cycle or too deep nesting.
    if (node == nullptr)
        return nullHere();
    // Going on here would recurse through the same entries until the depth limit: with "a" holding
    // "${b}" and "b" holding "${a}", asking for "a" stops at the second "a".
    if (std::find(expansion.active.begin(), expansion.active.end(), node) != expansion.active.end()) {
        expansion.report(QStringLiteral("Cyclic reference"), path);
        return nullHere();
    }
    // Raised only around the target, so that its characters count against the limit and the next
    // reference in the same text starts from the same level.
    ++expansion.depth;
    QString text = textOf(*node, expansion);
    --expansion.depth;
    // The partial text of the target is dropped, and each enclosing reference below the top does
    // the same on the way up.
    if (expansion.overflowed) {
        expansion.report(QStringLiteral("References produce too long a text at"), path);
        return nullText;
    }
    // A group or an unreadable date arrives as a null string and is replaced here.
    return text.isNull() ? nullHere() : text;
}

} // namespace tessaru
