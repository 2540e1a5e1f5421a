/*
 * Takes screenshots of the profile selector and the settings page, filled with three invented
 * learners. The screens read their data from global state, so the script, profile manager, current
 * profile, data directory and device are saved, replaced for the run and put back afterwards. The
 * profiles are written to a temporary directory, which keeps them apart from existing data. For
 * each density a series of scenes then opens a page, plays touch input where needed, lets the
 * animations run and grabs the stage.
 */
#include "GalleryProfiles.h"

#include "GalleryPageScene.h"

#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/StringUtils.h"
#include "model/CharacterProficiency.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "model/ScriptInformation.h"
#include "pages/StretchedImages.h"
#include "screens/ProfileSelectorPage.h"
#include "screens/SettingsPage.h"
#include "ui/AssetPaths.h"
#include "ui/ImageLibrary.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace tessaru {

namespace {

// Simulated milliseconds given to a page or a gesture to finish its animations before the grab.
constexpr double kSettleMs = 900;

// Three learners at different points: one finished, one in practice, one on the way.
void storeProfiles(ProfileManager& store) {
    // Every learner starts with the same defaults, which the edit function may override, and is
    // stored only after the edit. GameState::script must be set, because its id and groups are
    // read here.
    const auto add = [&store](const QString& name, const std::function<void(LearningProfile&)>& edit) {
        LearningProfile profile;
        profile.name = name;
        profile.id = StringUtils::generateGUID();
        profile.scriptId = GameState::script->id;
        profile.method = QString(LearningProfile::METHOD_READ);
        profile.system = QStringLiteral("hepburn");
        profile.alphabets = {QStringLiteral("hiragana")};
        for (const ScriptGroup& group : GameState::script->groups) {
            if (group.isDefault)
                profile.includeGroups << group.id;
        }
        edit(profile);
        store.addProfile(profile);
    };
    add(QStringLiteral("Aiko"), [](LearningProfile& p) {
        // This replaces the default groups filled in above instead of adding to them. Both group
        // lists are set before the eligible characters are requested, so that the answers go to
        // the right ones.
        p.includeGroups = {QStringLiteral("gojuon")};
        p.excludeGroups = {QStringLiteral("rare")};
        for (const auto& character : p.getEligibleCharacters())
            for (int i = 0; i < CharacterProficiency::DESIRED_CORRECT_ANSWERS; ++i)
                p.markCharacterProficiency(character->id(), true);
        p.hasPlayed = true;
        p.hasCompleted = true;
        // A fixed moment keeps the dates on the screen the same from run to run. The first game is
        // placed 20 days before it.
        const QDateTime finished(QDate(2026, 11, 14), QTime(21, 7));
        p.statistics.firstPlayTime = static_cast<double>(finished.addDays(-20).toMSecsSinceEpoch());
        p.statistics.finishedTime = static_cast<double>(finished.toMSecsSinceEpoch());
    });
    add(QStringLiteral("Ben"), [](LearningProfile& p) {
        p.method = QString(LearningProfile::METHOD_WRITE);
        p.alphabets = {QStringLiteral("katakana"), QStringLiteral("hiragana")};
        p.system = QStringLiteral("kunrei-shiki");
        p.hasCompleted = true;
        // Both times are the same current moment, so no time lies between the first game and the
        // finish.
        p.statistics.firstPlayTime = p.statistics.finishedTime = Clock::wallMs();
    });
    add(QString::fromUtf8("Kitsune きつね <3"), [](LearningProfile& p) {
        p.alphabets = {QStringLiteral("katakana")};
        const auto& eligible = p.getEligibleCharacters();
        // At most the first 12 characters get answers, and the remainder of c / 3 varies how many:
        // the full number, one fewer, two fewer, then the full number again. If 5 were wanted, the
        // characters would get 5, 4, 3, 5 and so on.
        for (std::size_t c = 0; c < 12 && c < eligible.size(); ++c)
            for (int i = 0; i < CharacterProficiency::DESIRED_CORRECT_ANSWERS - static_cast<int>(c % 3); ++i)
                p.markCharacterProficiency(eligible[c]->id(), true);
        p.hasPlayed = true;
    });
}

} // namespace

QStringList GalleryProfiles::writePngs(const QString& outDir, const QList<double>& densities) {
    QStringList written;
    QDir().mkpath(outDir);
    gallery::loadStrings();
    // The directory is deleted when the function returns, so the old data directory has to be set
    // again before that.
    QTemporaryDir storeDir;
    const QString previousDataDir = LocalStore::dataDirectory();
    const auto previousScript = GameState::script;
    // Holding the old manager here keeps it alive while the global points to the temporary one.
    const auto previousStore = GameState::profileManager;
    const auto previousProfile = GameState::currentProfile;
    const DeviceInfo previousDevice = AppUtils::getDeviceInfo();
    // The redirection comes before the new ProfileManager is created, so that it starts out on the
    // temporary directory.
    LocalStore::setDataDirectory(storeDir.path());
    QFile script(AssetPaths::path(QStringLiteral("data/script.xml")));
    // If the file can't be opened, a script that was already loaded stays in use. Without any
    // script the pictures are skipped, but the state below is still put back.
    if (script.open(QIODevice::ReadOnly))
        GameState::script = ScriptInformation::fromXMLText(script.readAll());
    if (GameState::script) {
        GameState::profileManager = std::make_shared<ProfileManager>();
        storeProfiles(*GameState::profileManager);
        // Indices count from 0, so this is the third profile in the manager's order.
        GameState::currentProfile = GameState::profileManager->getProfileAt(2);
        for (const double density : densities) {
            gallery::usePhone(density);
            const auto save = [&](const QString& name, const QImage& image) {
                // For example, the selector at density 1 is saved as screens-selector-1x.png.
                const QString path = QDir(outDir).filePath(QStringLiteral("screens-%1-%2x.png").arg(name).arg(density));
                if (image.save(path))
                    written << path;
            };
            {
                gallery::PageScene scene(density);
                scene.show<ProfileSelectorPage>(kSettleMs);
                save(QStringLiteral("selector"), scene.host.grab());
            }
            {
                gallery::PageScene scene(density);
                auto page = scene.show<ProfileSelectorPage>(kSettleMs);
                // The item's centre is taken after the page has settled, because the press needs
                // its final place on the stage.
                const QPointF at = scene.centreOf(*page->list()->getItems().at(1));
                scene.host.press(at.x(), at.y());
                // The finger stays down for 800 simulated milliseconds, which makes this a long
                // press instead of a tap.
                scene.host.advance(800);
                scene.host.release(at.x(), at.y());
                scene.host.advance(kSettleMs);
                save(QStringLiteral("selector-menu"), scene.host.grab());
            }
            {
                gallery::PageScene scene(density);
                auto page = scene.show<ProfileSelectorPage>(kSettleMs);
                const QPointF at = scene.centreOf(*page->list()->getItems().at(2));
                // The distance grows with the density, so the swipe covers the same share of the
                // screen: 80 of 360 pixels at density 1 and 240 of 1080 at density 3.
                scene.host.drag(at, at + QPointF(80 * density, 0), 8, 120);
                scene.host.advance(kSettleMs);
                save(QStringLiteral("selector-delete"), scene.host.grab());
            }
            {
                gallery::PageScene scene(density);
                auto page = scene.show<SettingsPage>(kSettleMs);
                save(QStringLiteral("settings"), scene.host.grab());
                // The same scene gives a second picture: the list is moved only after the first
                // grab and then gets time to settle.
                page->scrollView()->setListPosition(1);
                scene.host.advance(kSettleMs);
                save(QStringLiteral("settings-end"), scene.host.grab());
            }
        }
    }
    // From here on the code runs whether or not there were pictures, so the caller gets its own
    // state back in either case.
    GameState::currentProfile = previousProfile;
    GameState::profileManager = previousStore;
    GameState::script = previousScript;
    LocalStore::setDataDirectory(previousDataDir);
    AppUtils::setDeviceInfo(previousDevice);
    // Images made for the last simulated phone must not be reused on the restored device.
    ImageLibrary::clearCache();
    StretchedImages::clear();
    return written;
}

} // namespace tessaru
