#include "LaunchData.h"

#include "ApplicationConstants.h"
#include "ApplicationFrame1.h"

#include "foundation/AssetLibrary.h"
#include "foundation/TextLoader.h"
#include "foundation/XMLUtils.h"
#include "model/ScriptInformation.h"

namespace tessaru {

namespace {

LaunchData::File collectFile(const AssetLibrary* library, const QString& name, const QString& file) {
    LaunchData::File result{file, {}, {}};
    const auto record = library ? library->getAssetItemInfoByName(name) : nullptr;
    const auto loader = record ? std::dynamic_pointer_cast<TextLoader>(record->loadingObject) : nullptr;
    if (!record || !record->isLoaded || !loader) {
        QString reason = QStringLiteral("it was not loaded");
        if (record && record->loadingObject && !record->loadingObject->errorText().isEmpty())
            reason = record->loadingObject->errorText();
        // A file that was there but could not be taken (far too large) is damaged, not missing.
        const bool damaged = record && record->loadingObject && record->loadingObject->failedOnContent();
        result.problems.push_back({file, !damaged, reason});
        return result;
    }
    result.bytes = loader->data();
    return result;
}

// The file's document, or the problem with it.
bool parseFile(const LaunchData::File& file, QDomDocument& document, std::vector<LaunchData::Problem>& problems) {
    if (!file.problems.empty()) {
        problems.insert(problems.end(), file.problems.begin(), file.problems.end());
        return false;
    }
    QString message;
    if (!XMLUtils::parseDocument(file.bytes, document, &message)) {
        problems.push_back({file.file, false, QStringLiteral("it is not well-formed XML: ") + message});
        return false;
    }
    return true;
}

} // namespace

LaunchData::Files LaunchData::collect(const AssetLibrary* library) {
    return {collectFile(library, ApplicationConstants::NAME_XML_STRINGS,
                        QString::fromLatin1(ApplicationFrame1::URL_STRINGS)),
            collectFile(library, ApplicationConstants::NAME_XML_SCRIPT,
                        QString::fromLatin1(ApplicationFrame1::URL_SCRIPT))};
}

LaunchData::Parsed LaunchData::parse(const Files& files) {
    Parsed parsed;
    QDomDocument strings;
    parseFile(files.strings, strings, parsed.problems);
    parseFile(files.script, parsed.script, parsed.problems);
    return parsed;
}

LaunchData LaunchData::finish(Parsed parsed) {
    LaunchData data;
    data.problems = std::move(parsed.problems);
    if (!data.problems.empty())
        return data;
    data.script = ScriptInformation::fromXML(parsed.script);
    if (!data.script)
        data.problems.push_back({QString::fromLatin1(ApplicationFrame1::URL_SCRIPT), false,
                                 QStringLiteral("it is not a script file (a section is missing)")});
    return data;
}

} // namespace tessaru
