// Starts the game in a window, or headless to write screenshots of it (--headless --out DIR). With
// --gallery the interface kit's gallery is shown (or written) instead.

#include "app/ApplicationConstants.h"
#include "app/ApplicationFrame1.h"
#include "app/gallery/Gallery.h"
#include "app/gallery/Screenshots.h"
#include "foundation/AppUtils.h"
#include "foundation/AssetLoader.h"
#include "foundation/Console.h"
#include "platform/DataDirectory.h"
#include "platform/DeviceOptions.h"
#include "platform/FontRegistry.h"
#include "platform/ProcessMemory.h"
#include "platform/QuitSignals.h"
#include "platform/WindowHost.h"
#include "ui/AssetPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QIcon>

#include <cstdio>

using namespace tessaru;

namespace {

// The data folder beside the executable, else the installed one relative to it (so that a staged
// or moved install uses its own), else the build's.
QString assetsDir() {
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& dir :
         {bin.filePath(QStringLiteral("assets")), bin.filePath(QStringLiteral(TESSARU_INSTALLED_ASSETS))})
        if (QDir(dir).exists())
            return QDir::cleanPath(dir);
    return QStringLiteral(TESSARU_ASSETS_DIR);
}

int runHeadless(const DeviceOptions& options) {
    const QString fallback = options.gallery ? QStringLiteral("gallery") : QStringLiteral("screenshots");
    const QString out = options.outDir.isEmpty() ? fallback : options.outDir;
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "Cannot create the output folder %s\n", qPrintable(out));
        return 1;
    }
    QStringList written;
    QString error;
    const bool ok =
        options.gallery ? Gallery::writePngs(out, written, error) : Screenshots::writePngs(out, written, error);
    for (const QString& file : written)
        std::printf("Wrote %s\n", qPrintable(file));
    if (!ok)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    ProcessMemory::configure();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const DeviceOptions options = DeviceOptions::parse(arguments);
    if (!options.errors.isEmpty() || options.help) {
        for (const QString& e : options.errors)
            std::fprintf(stderr, "%s\n", qPrintable(e));
        std::fprintf(stderr, "%s\n", qPrintable(DeviceOptions::usage()));
        return options.errors.isEmpty() ? 0 : 2;
    }
    if (options.version) {
        std::printf("Tessaru %s\n", ApplicationConstants::META_APP_VERSION.data());
        return 0;
    }
    if (options.headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tessaru"));
    QGuiApplication::setDesktopFileName(QStringLiteral(TESSARU_APP_ID));
    // The installed icon, for window managers that show a window's own (none in a build folder).
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(TESSARU_APP_ID)));
    options.apply();
    if (const QString reason = DataDirectory::checkWritable(options.dataDir); !reason.isEmpty())
        std::fprintf(stderr, "Progress cannot be saved: %s The game can still be played.\n", qPrintable(reason));
    const QString assets = assetsDir();
    if (!FontRegistry::registerFonts(assets + QStringLiteral("/fonts")))
        std::fprintf(stderr, "Some fonts are missing from %s/fonts; text may not show.\n", qPrintable(assets));
    AssetPaths::setAssetsDir(assets);
    AssetLoader::setBaseDirectory(assets);
    // The gallery and the pictures start pages without stage 1, which sets the log outputs; a release
    // build writes no line there either.
    if ((options.headless || options.gallery) && !AppUtils::isDebugBuild())
        Console::setUseTrace(false);
    if (options.headless)
        return runHeadless(options);
    WindowHost window(options);
    std::shared_ptr<DisplayObject> root;
    if (options.gallery)
        root = Gallery::show(window.stage());
    else
        root = ApplicationFrame1Abstract::make<ApplicationFrame1>(window.stage());
    // A logout, `kill` or Ctrl+C quits as closing the window does, after the last saves.
    const QuitSignals quitSignals;
    window.start();
    const int status = QGuiApplication::exec();
    root->removeFromParent();
    return status;
}
