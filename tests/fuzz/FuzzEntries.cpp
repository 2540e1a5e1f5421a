#include "FuzzEntries.h"

#include "foundation/StringList.h"
#include "foundation/ValueGroup.h"
#include "foundation/XMLUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "model/ScriptInformation.h"
#include "platform/FontRegistry.h"
#include "platform/HeadlessHost.h"
#include "ui/RichTextMarkup.h"
#include "ui/StyledTextSprite.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tessaru::fuzz {

namespace {

struct Process {
    std::unique_ptr<QGuiApplication> application;
    std::unique_ptr<QTemporaryDir> dataFolder;
    std::shared_ptr<const ScriptInformation> script;
    std::unique_ptr<HeadlessHost> host;
};

// Never destroyed: the application object must outlive every static that Qt and the program
// tear down at exit, and a fuzz target ends by exit() from anywhere.
Process& process() {
    static auto* instance = new Process;
    return *instance;
}

void require(bool condition, const char* rule) {
    if (!condition) {
        std::fprintf(stderr, "fuzz entry: broken rule: %s\n", rule);
        std::abort();
    }
}

QByteArray readAsset(const char* relative) {
    QFile file(QStringLiteral(TESSARU_ASSETS_DIR "/") + QLatin1String(relative));
    require(file.open(QIODevice::ReadOnly), "the application's data files are installed");
    return file.readAll();
}

// Every key path of the tree under `group`, prefixed by `path`.
void collectPaths(const ValueGroup& group, const QString& path, QStringList& paths) {
    for (const auto& item : group.items()) {
        const QString itemPath = path.isEmpty() ? item->name() : path + u'/' + item->name();
        paths.append(itemPath);
        if (item->kind() == ValueNode::Kind::Group)
            collectPaths(static_cast<const ValueGroup&>(*item), itemPath, paths);
    }
}

// What the script model is used for: a profile of its first system and every alphabet, upgraded
// against it, with its eligible characters and grades.
void useScript(const std::shared_ptr<const ScriptInformation>& script) {
    for (const auto& character : script->characters)
        (void)character->id();
    GameState::script = script;
    LearningProfile profile = LearningProfile::fromObject(QJsonObject{});
    if (!script->systems.empty())
        profile.system = script->systems.front().id;
    for (const ScriptAlphabet& alphabet : script->alphabets)
        profile.alphabets.append(alphabet.id);
    for (const ScriptGroup& group : script->groups)
        (void)profile.getNumberOfCharactersOnAGroup(group.id);
    const auto& eligible = profile.getEligibleCharacters(true);
    if (!eligible.empty())
        profile.markCharacterProficiency(eligible.front()->id(), true);
    (void)profile.getScriptProficiencyGrade();
    (void)profile.getNumCompletedCharacters();
    (void)profile.getSystemInfo();
    (void)LearningProfile::fromObject(profile.toObject());
    GameState::script = process().script;
}

void runScript(const QByteArray& bytes) {
    if (const auto script = ScriptInformation::fromXMLText(bytes))
        useScript(script);
}

// A strings file merged over another, then every entry read in every form, in the current and in
// two given languages, and every text expanded again as the script's names are.
void runStrings(const QByteArray& bytes) {
    const TwoFiles files = splitAtNul(bytes);
    StringList list(QStringLiteral("fuzz"));
    for (const QByteArray* file : {&files.first, &files.second}) {
        QDomDocument document;
        if (XMLUtils::parseDocument(*file, document))
            list.setFromXML(document);
    }
    list.setCurrentLanguages({QStringLiteral("en")});
    QStringList paths;
    collectPaths(list.root(), QString(), paths);
    const QStringList languages[] = {{}, {QStringLiteral("fr"), QStringLiteral("de")}};
    for (const QString& path : paths) {
        for (const QStringList& codes : languages) {
            const QString text = list.getString(path, codes);
            (void)list.getNumber(path, codes);
            (void)list.getBoolean(path, codes);
            (void)list.getColor(path, codes);
            (void)list.getXML(path, codes);
            (void)list.getStringArray(path, codes);
            (void)list.getNumberArray(path, codes);
            (void)list.getBooleanArray(path, codes);
            (void)list.getColorArray(path, codes);
            (void)list.getProcessedString(text, codes);
            (void)list.getProcessedString(QStringLiteral("${") + path + u'}', codes);
        }
    }
}

// The store file (and after a NUL its previous generation) in a data folder of its own, read by a
// new profile manager; every profile is then looked up and used as the screens use it, and one is
// saved.
void runStore(const QByteArray& bytes) {
    const TwoFiles files = splitAtNul(bytes);
    QDir folder(process().dataFolder->path());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden))
        folder.remove(name);
    const auto write = [&](const QString& name, const QByteArray& content) {
        QFile file(folder.filePath(name));
        require(file.open(QIODevice::WriteOnly) && file.write(content) == content.size(), "the store file is written");
    };
    write(QStringLiteral("profile_manager.json"), files.first);
    if (!files.second.isEmpty())
        write(QStringLiteral("profile_manager.json.bak"), files.second);

    ProfileManager manager;
    const int32_t count = manager.numProfiles();
    require(count >= 0, "a store holds no negative number of profiles");
    for (int32_t i = 0; i < count && i < 64; ++i) {
        const auto profile = manager.getProfileAt(i);
        require(profile != nullptr, "a profile inside the list reads");
        (void)manager.getProfile(profile->id);
        (void)manager.getProfileByName(profile->name);
        (void)profile->getEligibleCharacters();
        (void)profile->getScriptProficiencyGrade();
        (void)profile->getNumCompletedCharacters();
        for (const auto& proficiency : profile->proficiencies)
            (void)profile->getCharacterTimeSinceLastPlay(proficiency.characterId());
        (void)LearningProfile::fromObject(profile->toObject());
    }
    (void)manager.getProfileAt(count);

    // Saving one profile writes the others back as they were read, without encoding them again:
    // the file must still hold exactly what the store holds.
    if (count > 0) {
        manager.updateProfile(*manager.getProfileAt(0));
        manager.waitForPendingWrites();
        QFile stored(folder.filePath(QStringLiteral("profile_manager.json")));
        if (!manager.store().lastWriteFailed() && stored.open(QIODevice::ReadOnly)) {
            const QJsonDocument written = QJsonDocument::fromJson(stored.readAll());
            require(written.object() == manager.store().data(), "a save writes back exactly what the store holds");
        }
    }
}

// The text as markup can show it: line ends as line feeds, characters that XML cannot hold as U+FFFD.
QString showable(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    for (QChar& c : text)
        if (c.unicode() < 0x20 ? c != u'\t' && c != u'\n' : c.unicode() >= 0xFFFE)
            c = QChar::ReplacementCharacter;
    return text;
}

// Markup shown in the house style, wrapped and tapped across; and the same text escaped, which
// must read back as that text alone.
void runStyledText(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    HeadlessHost& host = *process().host;
    auto sprite = host.stage().addChild(std::make_shared<StyledTextSprite>());
    sprite->setWidth(180);
    sprite->setText(text);
    for (int y = 4; y < 100; y += 24)
        for (int x = 10; x < 180; x += 60)
            host.tap(x, y);
    host.frame();
    sprite->setAutoSize(true);
    sprite->setText(RichTextMarkup::escape(text));
    host.stage().removeChild(sprite.get());
    // A frame also takes the removed text's damage, which otherwise piles up.
    host.frame();

    const auto pieces = RichTextMarkup::parse(RichTextMarkup::escape(text));
    require(pieces.has_value(), "escaped text is well-formed markup");
    QString shown;
    for (const RichTextMarkup::Piece& piece : *pieces) {
        require(!piece.element, "escaped text makes no element");
        shown += piece.text;
    }
    require(shown == showable(text), "escaped text reads back as itself");
}

constexpr Entry kEntries[] = {
    {"script", runScript},
    {"strings", runStrings},
    {"store", runStore},
    {"styled_text", runStyledText},
};

} // namespace

std::span<const Entry> entries() {
    return kEntries;
}

const Entry* findEntry(const char* name) {
    for (const Entry& entry : kEntries)
        if (qstrcmp(entry.name, name) == 0)
            return &entry;
    return nullptr;
}

TwoFiles splitAtNul(const QByteArray& bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    if (nul < 0)
        return {bytes, {}};
    return {bytes.left(nul), bytes.mid(nul + 1)};
}

void setUp(int* argc, char** argv) {
    Process& p = process();
    if (p.application)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    p.application = std::make_unique<QGuiApplication>(*argc, argv);
    require(FontRegistry::registerFonts(QStringLiteral(TESSARU_ASSETS_DIR "/fonts")), "the fonts are installed");
    QDomDocument strings;
    require(XMLUtils::parseDocument(readAsset("data/strings.xml"), strings), "the strings file parses");
    StringList::getList().setFromXML(strings);
    StringList::getList().setCurrentLanguages({QStringLiteral("en")});
    p.script = ScriptInformation::fromXMLText(readAsset("data/script.xml"));
    require(p.script != nullptr, "the script file parses");
    GameState::script = p.script;
    // In memory where there is such a folder: every store read may write and sync files.
    const QString memory = QStringLiteral("/dev/shm");
    p.dataFolder = QDir(memory).exists()
                       ? std::make_unique<QTemporaryDir>(memory + QStringLiteral("/tessaru-fuzz-XXXXXX"))
                       : std::make_unique<QTemporaryDir>();
    require(p.dataFolder->isValid(), "a data folder can be made");
    // The process object is never destroyed; its folder still goes at exit.
    std::atexit([] { process().dataFolder->remove(); });
    LocalStore::setDataDirectory(p.dataFolder->path());
    p.host = std::make_unique<HeadlessHost>(200, 140);
}

} // namespace tessaru::fuzz
