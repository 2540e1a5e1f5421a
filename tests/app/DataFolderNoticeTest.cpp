// A data folder that cannot keep progress is told on the first main menu, and play goes on.

#include "AppTestSupport.h"

#include "platform/DataDirectory.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace tessaru::testing_app {
namespace {

// Makes a folder unwritable while it lives: by its mode, or where that is ignored (a process of the
// superuser) by the file system's immutable flag. ok() tells whether either took.
class UnwritableFolder {
public:
    explicit UnwritableFolder(const QString& path) : m_path(path) {
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
        if (!DataDirectory::checkWritable(path).isEmpty())
            return;
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        int flags = 0;
        if (m_fd >= 0 && ::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            m_immutable = ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
    }
    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;
    ~UnwritableFolder() {
        if (m_immutable) {
            int flags = 0;
            if (::ioctl(m_fd, FS_IOC_GETFLAGS, &flags) == 0) {
                flags &= ~FS_IMMUTABLE_FL;
                ::ioctl(m_fd, FS_IOC_SETFLAGS, &flags);
            }
        }
        if (m_fd >= 0)
            ::close(m_fd);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    [[nodiscard]] bool ok() const { return !DataDirectory::checkWritable(m_path).isEmpty(); }

private:
    QString m_path;
    int m_fd{-1};
    bool m_immutable{false};
};

class DataFolderNoticeTest : public AppTest {
protected:
    [[nodiscard]] static QString text(const char* key) {
        return StringList::getList().getString(QStringLiteral("generic/data-dir-unwritable/") + QLatin1String(key));
    }
    [[nodiscard]] QString dialogMessage() const {
        const auto dialog = std::dynamic_pointer_cast<Dialog>(viewer().dialogViewer().currentElement());
        return dialog ? dialog->message()->text() : QString();
    }
};

TEST_F(DataFolderNoticeTest, AFolderThatCannotBeWrittenIsToldOnceAndTheGameStillPlays) {
    QTemporaryDir scratch;
    const QString file = scratch.filePath(QStringLiteral("a <file>"));
    {
        QFile blocker(file);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* what;
        QString folder;
    } cases[] = {
        {"a file", file},
        // Not writable even for a process that ignores file modes.
        {"a read-only folder", QStringLiteral("/proc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString reason = DataDirectory::checkWritable(c.folder);
        ASSERT_FALSE(reason.isEmpty());
        LocalStore::setDataDirectory(c.folder);
        launch();
        advance(SETTLE_MS);
        EXPECT_EQ(pageNames(), QStringList{"MainPage"});
        EXPECT_EQ(dialogTitle(), text("title"));
        // The reason shows as written, a name in brackets included.
        const QString message = dialogMessage();
        EXPECT_TRUE(message.contains(RichTextSprite::escape(reason))) << message.toStdString();
        EXPECT_FALSE(message.contains(QLatin1String("[[")));
        EXPECT_TRUE(host.back());
        advance(SETTLE_MS);
        EXPECT_EQ(dialogTitle(), "");

        // A game is made and played; its failing saves are not told a second time.
        GameState::profileManager->addProfile(playableProfile(QStringLiteral("p"), QStringLiteral("Pia")));
        GameState::profileManager->waitForPendingWrites();
        main()->startGame();
        advance(SETTLE_MS);
        EXPECT_EQ(pageNames(), (QStringList{"MainPage", "GamePage"}));
        EXPECT_EQ(dialogTitle(), "");
        closeApp();
    }
}

// Saved progress that cannot be read, in a folder that cannot be written: both are told, one
// dialog after the other, neither hiding the other.
TEST_F(DataFolderNoticeTest, DamagedProgressInAFolderThatCannotBeWrittenIsToldAndThenTheFolder) {
    {
        QFile damaged(QDir(dataDir()).filePath("profile_manager.json"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("{\"profiles\": [ {\"na");
    }
    const UnwritableFolder folder(dataDir());
    if (!folder.ok())
        GTEST_SKIP() << "this file system lets the folder be written";
    launch();
    advance(SETTLE_MS);
    EXPECT_EQ(dialogTitle(), StringList::getList().getString("generic/store-recovery/title"));
    EXPECT_TRUE(host.back());
    advance(SETTLE_MS);
    EXPECT_EQ(dialogTitle(), text("title"));
    EXPECT_TRUE(host.back());
    advance(SETTLE_MS);
    EXPECT_EQ(dialogTitle(), "");
    closeApp();
}

} // namespace
} // namespace tessaru::testing_app
