/*
 * Turns the script file's XML into the in-memory script model. fromXMLText parses the bytes and
 * hands the document to fromXML, which first checks that the four sections exist and then walks
 * them in turn with the small attribute readers. Failure gives null rather than a partly filled
 * model. References between entries, such as a character's alphabet or systems, stay plain text
 * and are not checked against the sections.
 */
#include "model/ScriptInformation.h"

#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"

#include <QDomDocument>
#include <QDomElement>

namespace tessaru {

namespace {

QString readText(const QDomElement& element, const QString& name) {
    return XMLUtils::getAttributeAsString(element, name);
}

bool readBoolean(const QDomElement& element, const QString& name) {
    return XMLUtils::getAttributeAsBoolean(element, name);
}

QStringList readList(const QDomElement& element, const QString& name) {
    return XMLUtils::getAttributeAsStringVector(element, name, QStringLiteral(","));
}

// Display names are references into the string list ("${language/systems/hepburn}").
QString processName(const QString& name) {
    // The text is resolved once, while the file is read, so later changes to the string list do
    // not reach the model.
    return StringList::getList().getProcessedString(name);
}

// Works for a type with id, name and isDefault members; the caller reads whatever else its type
// has, such as the old ids of a system.
template <class Entry> Entry readNamedEntry(const QDomElement& element) {
    Entry entry;
    entry.id = readText(element, QStringLiteral("id"));
    entry.name = processName(readText(element, QStringLiteral("name")));
    entry.isDefault = readBoolean(element, QStringLiteral("default"));
    return entry;
}

ScriptCharacter readCharacter(const QDomElement& element) {
    ScriptCharacter character;
    character.symbol = readText(element, QStringLiteral("symbol"));
    character.roman = readText(element, QStringLiteral("roman"));
    character.level = XMLUtils::getAttributeAsInt(element, QStringLiteral("level"), 1);
    character.alphabet = readText(element, QStringLiteral("alphabet"));
    character.systems = readList(element, QStringLiteral("systems"));
    character.groups = readList(element, QStringLiteral("groups"));
    return character;
}

template <class Fn> void forEachChild(const QDomElement& section, const QString& name, Fn&& fn) {
    // Visits direct children only, in file order, and passes over elements with another name.
    for (QDomElement child = section.firstChildElement(name); !child.isNull(); child = child.nextSiblingElement(name)) {
        fn(child);
    }
}

} // namespace

std::shared_ptr<ScriptInformation> ScriptInformation::fromXML(const QDomDocument& document) {
    const QDomElement root = document.documentElement();
    if (root.isNull()) {
        error("Script document is empty");
        return nullptr;
    }
    if (root.tagName() != QLatin1String("root")) {
        warn("Script document element is", root.tagName(), "instead of root; reading it anyway");
    }
    // Each section is required; only the first of each name is read.
    QDomElement sections[4];
    const QString names[4] = {QStringLiteral("systems"), QStringLiteral("alphabets"), QStringLiteral("groups"),
                              QStringLiteral("characters")};
    bool complete = true;
    // Goes through all four names even after a miss, so one attempt logs every missing section.
    for (int i = 0; i < 4; ++i) {
        sections[i] = root.firstChildElement(names[i]);
        if (sections[i].isNull()) {
            error("Script file is missing its", QStringLiteral("<%1>").arg(names[i]), "element");
            complete = false;
        }
    }
    if (!complete) {
        return nullptr;
    }
    // These names bind to the array's elements by position, so their order must match that of
    // `names`.
    const auto& [systemsNode, alphabetsNode, groupsNode, charactersNode] = sections;

    auto script = std::make_shared<ScriptInformation>();
    script->id = readText(root, QStringLiteral("id"));
    // Entries are stored as they come: repeated ids are not rejected, and getSystemById then finds
    // the first.
    forEachChild(systemsNode, QStringLiteral("system"), [&](const QDomElement& element) {
        auto system = readNamedEntry<ScriptSystem>(element);
        system.oldIds = readList(element, QStringLiteral("old-ids"));
        script->systems.push_back(std::move(system));
    });
    forEachChild(alphabetsNode, QStringLiteral("alphabet"), [&](const QDomElement& element) {
        script->alphabets.push_back(readNamedEntry<ScriptAlphabet>(element));
    });
    forEachChild(groupsNode, QStringLiteral("group"), [&](const QDomElement& element) {
        auto group = readNamedEntry<ScriptGroup>(element);
        group.systems = readList(element, QStringLiteral("systems"));
        script->groups.push_back(std::move(group));
    });
    forEachChild(charactersNode, QStringLiteral("character"), [&](const QDomElement& element) {
        // Each character is allocated on its own, so its address stays the same when the vector
        // grows.
        script->characters.push_back(std::make_shared<const ScriptCharacter>(readCharacter(element)));
    });
    return script;
}

std::shared_ptr<ScriptInformation> ScriptInformation::fromXMLText(const QByteArray& text) {
    QDomDocument document;
    QString message;
    if (!XMLUtils::parseDocument(text, document, &message)) {
        error("Script file could not be parsed:", message);
        return nullptr;
    }
    return fromXML(document);
}

const ScriptSystem* ScriptInformation::getSystemById(const QString& systemId) const {
    for (const auto& system : systems) {
        if (system.id == systemId) {
            // Points into `systems`, so the caller must keep the ScriptInformation alive and the
            // vector unchanged while it uses the result.
            return &system;
        }
    }
    return nullptr;
}

} // namespace tessaru
