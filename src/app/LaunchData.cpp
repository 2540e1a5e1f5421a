#include "LaunchData.h"

#include "ApplicationConstants.h"
#include "ApplicationFrame1.h"

#include "foundation/AssetLibrary.h"
#include "foundation/TextLoader.h"
#include "model/ScriptInformation.h"

namespace tessaru {

namespace {

// The file's document (when `document` is given; otherwise whether it is one: the string list has
// parsed it already), or the problem with it.
bool readDocument(const AssetLibrary* library, const QString& name, const QString& file, QDomDocument* document,
                  std::vector<LaunchData::Problem>& problems) {
    const auto record = library ? library->getAssetItemInfoByName(name) : nullptr;
    const auto loader = record ? std::dynamic_pointer_cast<TextLoader>(record->loadingObject) : nullptr;
    if (!record || !record->isLoaded || !loader) {
        QString reason = QStringLiteral("it was not loaded");
        if (record && record->loadingObject && !record->loadingObject->errorText().isEmpty())
            reason = record->loadingObject->errorText();
        // A file that was there but could not be taken (far too large) is damaged, not missing.
        const bool damaged = record && record->loadingObject && record->loadingObject->failedOnContent();
        problems.push_back({file, !damaged, reason});
        return false;
    }
    QString message;
    if (document)
        *document = loader->document(&message);
    else
        (void)loader->isWellFormed(&message);
    if (!message.isEmpty()) {
        problems.push_back({file, false, QStringLiteral("it is not well-formed XML: ") + message});
        return false;
    }
    return true;
}

} // namespace

LaunchData LaunchData::read(const AssetLibrary* library) {
    LaunchData data;
    readDocument(library, ApplicationConstants::NAME_XML_STRINGS, QString::fromLatin1(ApplicationFrame1::URL_STRINGS),
                 nullptr, data.problems);
    QDomDocument script;
    const QString scriptFile = QString::fromLatin1(ApplicationFrame1::URL_SCRIPT);
    if (readDocument(library, ApplicationConstants::NAME_XML_SCRIPT, scriptFile, &script, data.problems)) {
        data.script = ScriptInformation::fromXML(script);
        if (!data.script)
            data.problems.push_back(
                {scriptFile, false, QStringLiteral("it is not a script file (a section is missing)")});
    }
    if (!data.problems.empty())
        data.script.reset();
    return data;
}

} // namespace tessaru
