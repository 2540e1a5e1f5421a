// What the learner is told when another game or another program has the saved profiles.

#include "AppTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace tessaru::testing_app {
namespace {

class StoreNoticeTest : public AppTest {
protected:
    StoreNoticeTest() {
        Main::quitApplication = [this] { ++quits; };
    }
    ~StoreNoticeTest() override { Main::quitApplication = nullptr; }

    [[nodiscard]] static QString text(const QString& key) { return StringList::getList().getString(key); }
    [[nodiscard]] QString dialogMessage() const {
        const auto dialog = std::dynamic_pointer_cast<Dialog>(viewer().dialogViewer().currentElement());
        return dialog ? dialog->message()->text() : QString();
    }
    [[nodiscard]] QString storeFile() const { return QDir(dataDir()).filePath(QStringLiteral("profile_manager.json")); }
    [[nodiscard]] QByteArray stored() const {
        QFile file(storeFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    int quits{0};
};

// A game started while another has the folder says so, saves nothing and closes once read; the
// notices of a damaged store are not shown then (that game does not tidy the folder).
TEST_F(StoreNoticeTest, ASecondGameOnTheFolderSaysSoAndCloses) {
    storeProfiles({playableProfile(QStringLiteral("p"), QStringLiteral("Pia"))});
    auto other = std::make_unique<ProfileManager>();
    const QByteArray before = stored();
    launch();
    advance(SETTLE_MS);
    EXPECT_TRUE(GameState::profileManager->isOpenElsewhere());
    EXPECT_EQ(dialogTitle(), text("generic/already-open/title"));
    EXPECT_EQ(quits, 0);

    GameState::profileManager->addProfile(playableProfile(QStringLiteral("q"), QStringLiteral("Quinn")));
    advance(100);
    EXPECT_EQ(dialogTitle(), text("generic/already-open/title")) << "no second notice of the saves it refuses";
    EXPECT_TRUE(host.back());
    advance(SETTLE_MS);
    EXPECT_EQ(quits, 1);
    closeApp();
    EXPECT_EQ(stored(), before);
    other.reset();
}

// Another program replaced the file while the game ran: the next save keeps that file aside and
// adds its profiles, and the learner is told where it was kept.
TEST_F(StoreNoticeTest, AFileReplacedWhileTheGameRunsIsToldWithWhereItWasKept) {
    storeProfiles({playableProfile(QStringLiteral("p"), QStringLiteral("Pia"))});
    launch();
    advance(SETTLE_MS);
    ASSERT_EQ(dialogTitle(), "");
    {
        LearningProfile theirs = playableProfile(QStringLiteral("t"), QStringLiteral("Theo"));
        QFile replacement(storeFile() + QStringLiteral(".synced"));
        ASSERT_TRUE(replacement.open(QIODevice::WriteOnly));
        replacement.write(QJsonDocument(QJsonObject{{"profiles", QJsonArray{theirs.toObject()}}}).toJson());
    }
    ASSERT_EQ(std::rename(QFile::encodeName(storeFile() + QStringLiteral(".synced")).constData(),
                          QFile::encodeName(storeFile()).constData()),
              0);
    GameState::profileManager->updateProfile(*GameState::profileManager->getProfile(QStringLiteral("p")));
    GameState::profileManager->waitForPendingWrites();
    advance(SETTLE_MS);
    EXPECT_EQ(dialogTitle(), text("generic/store-changed/title"));
    const QStringList aside = QDir(dataDir()).entryList({QStringLiteral("profile_manager.json.changed-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(dialogMessage().contains(aside[0])) << dialogMessage().toStdString();
    EXPECT_EQ(GameState::profileManager->numProfiles(), 2);
    closeApp();
    ProfileManager reopened;
    EXPECT_TRUE(reopened.getProfile(QStringLiteral("t")));
    EXPECT_TRUE(reopened.getProfile(QStringLiteral("p")));
}

} // namespace
} // namespace tessaru::testing_app
