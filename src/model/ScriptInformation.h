#pragma once

#include "model/ScriptAlphabet.h"
#include "model/ScriptCharacter.h"
#include "model/ScriptGroup.h"
#include "model/ScriptSystem.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

class QDomDocument;

namespace tessaru {

// The parsed script file: systems, alphabets, groups and characters, each in file order. Built once
// at start-up and never changed afterwards. Characters are shared so that their address is their
// identity wherever lists of them are kept (eligible lists, round state).
class ScriptInformation {
public:
    QString id;
    std::vector<ScriptSystem> systems;
    std::vector<ScriptAlphabet> alphabets;
    std::vector<ScriptGroup> groups;
    std::vector<std::shared_ptr<const ScriptCharacter>> characters;

    // Builds the model from a parsed script document; names go through the string list, so it must
    // be filled first. Logs and returns null when a section is missing or the document is empty.
    [[nodiscard]] static std::shared_ptr<ScriptInformation> fromXML(const QDomDocument& document);
    // Parses the file's bytes (no DTD accepted) and builds the model; null when malformed.
    [[nodiscard]] static std::shared_ptr<ScriptInformation> fromXMLText(const QByteArray& text);

    // The first system with that id (old ids do not count), or null.
    [[nodiscard]] const ScriptSystem* getSystemById(const QString& systemId) const;
};

} // namespace tessaru
