#pragma once

#include "AnalyticsRecorder.h"
#include "ScopedDevice.h"

#include "app/ApplicationConstants.h"
#include "app/ApplicationFrame1.h"
#include "app/ApplicationFrame2.h"
#include "app/HeadlessLaunch.h"
#include "app/Main.h"

#include "analytics/AnalyticsUtils.h"
#include "foundation/AppUtils.h"
#include "foundation/AssetLoader.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/LocalStore.h"
#include "model/ProfileManager.h"
#include "pages/Dialog.h"
#include "pages/DialogViewer.h"
#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "platform/HeadlessHost.h"
#include "ui/StyledTextSprite.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace tessaru::testing_app {

using testing_support::AnalyticsRecord;

// A profile that plays the katakana of the basic group in Revised Hepburn.
inline LearningProfile playableProfile(const QString& id, const QString& name) {
    LearningProfile profile;
    profile.id = id;
    profile.name = name;
    profile.method = QStringLiteral("read");
    profile.system = QStringLiteral("hepburn");
    profile.alphabets = {QStringLiteral("katakana")};
    profile.includeGroups = {QStringLiteral("gojuon")};
    return profile;
}

// The application on a headless phone 320 × 480 at density 1, on a fresh data folder and, unless a
// test installs its own data files, the build's assets. launch() starts it; analytics is recorded.
class AppTest : public ::testing::Test {
protected:
    static constexpr int WIDTH = 320;
    static constexpr int HEIGHT = 480;
    // Longer than the cover's fade (2 s) and any slide or dialog fade.
    static constexpr double SETTLE_MS = 2500;

    AppTest() {
        AppUtils::setDeviceInfo(testing_support::phoneDevice(1));
        LocalStore::setDataDirectory(m_dataDir.path());
        AssetLoader::setBaseDirectory(QStringLiteral(TESSARU_ASSETS_DIR));
        AnalyticsUtils::reset();
        AnalyticsUtils::setClient(std::make_unique<testing_support::AnalyticsRecorder>(analytics));
    }
    ~AppTest() override {
        m_launch.reset();
        ApplicationFrame1Abstract::setContentSource({});
        AssetLoader::setBaseDirectory({});
        LocalStore::setDataDirectory({});
        AnalyticsUtils::reset();
        PageServices::resetPaddings();
        ApplicationConstants::PADDING_TOP = 0;
        ApplicationConstants::PADDING_BOTTOM = 0;
        // The string list lives for the whole run: give every test the strings file as it stands.
        restoreStrings();
    }

    HeadlessLaunch& launch(bool run = true) {
        closeApp();
        m_launch = std::make_unique<HeadlessLaunch>(host);
        if (run) {
            EXPECT_TRUE(m_launch->run());
        }
        return *m_launch;
    }
    // Ends the running application (its last saves included).
    void closeApp() { m_launch.reset(); }
    [[nodiscard]] HeadlessLaunch& launched() const { return *m_launch; }
    [[nodiscard]] Main* main() const { return m_launch ? m_launch->main() : nullptr; }
    [[nodiscard]] PageViewer& viewer() const { return *main()->pageViewer(); }
    void advance(double ms) { m_launch->advance(ms); }

    [[nodiscard]] QString dataDir() const { return m_dataDir.path(); }
    void storeProfiles(const QList<LearningProfile>& profiles) const {
        ProfileManager manager;
        for (const auto& profile : profiles)
            manager.addProfile(profile);
    }
    // Data files of the test's own: a folder holding copies of the installed ones, where the test
    // changes what it wants before launch().
    QString ownDataFiles() {
        EXPECT_TRUE(m_assetsDir.isValid());
        QDir().mkpath(m_assetsDir.filePath(QStringLiteral("data")));
        QFile::remove(m_assetsDir.filePath(QLatin1String(ApplicationFrame1::URL_STRINGS_LOCALIZED)));
        for (const char* file : {ApplicationFrame1::URL_SCRIPT, ApplicationFrame1::URL_STRINGS}) {
            QFile::remove(m_assetsDir.filePath(QLatin1String(file)));
            EXPECT_TRUE(QFile::copy(QStringLiteral(TESSARU_ASSETS_DIR "/") + QLatin1String(file),
                                    m_assetsDir.filePath(QLatin1String(file))));
        }
        AssetLoader::setBaseDirectory(m_assetsDir.path());
        return m_assetsDir.path();
    }
    void writeDataFile(const char* file, const QByteArray& bytes) {
        QFile out(m_assetsDir.filePath(QLatin1String(file)));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(bytes);
    }
    void removeDataFile(const char* file) { ASSERT_TRUE(QFile::remove(m_assetsDir.filePath(QLatin1String(file)))); }

    // The title of the dialog on screen, or "" when none is.
    [[nodiscard]] QString dialogTitle() const {
        const DialogViewer& layer = viewer().dialogViewer();
        if (!layer.isVisible())
            return {};
        const auto dialog = std::dynamic_pointer_cast<Dialog>(layer.currentElement());
        return dialog ? dialog->title()->text() : QString();
    }
    [[nodiscard]] QStringList pageNames() const {
        QStringList names;
        for (const auto& page : viewer().pages())
            names << page->className();
        return names;
    }

    static void restoreStrings() {
        QFile strings(QStringLiteral(TESSARU_ASSETS_DIR "/data/strings.xml"));
        QDomDocument document;
        if (strings.open(QIODevice::ReadOnly) && XMLUtils::parseDocument(strings.readAll(), document))
            StringList::getList().setFromXML(document);
    }

    HeadlessHost host{WIDTH, HEIGHT};
    std::shared_ptr<AnalyticsRecord> analytics = std::make_shared<AnalyticsRecord>();

private:
    QTemporaryDir m_dataDir;
    QTemporaryDir m_assetsDir;
    std::unique_ptr<HeadlessLaunch> m_launch;
};

} // namespace tessaru::testing_app
