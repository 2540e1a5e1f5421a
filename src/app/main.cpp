// Starts the program in a window, or headless to write screenshots (--gallery --headless --out DIR).
// Until the screens are wired in, it shows a small scene of the display layer: a title, kana tiles
// that answer taps, and the effects the interface uses.

#include "Gallery.h"
#include "display/DisplayEvents.h"
#include "display/Sprite.h"
#include "display/Stage.h"
#include "display/TextLine.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/ZTween.h"
#include "platform/DeviceOptions.h"
#include "platform/FontRegistry.h"
#include "platform/HeadlessHost.h"
#include "platform/WindowHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QTextLayout>

#include <cstdio>
#include <memory>
#include <vector>

using namespace tessaru;

namespace {

// A folder named assets beside the executable wins over the path compiled in as
// TESSARU_ASSETS_DIR. applicationDirPath() needs the application object, so call this after main()
// has built it.
QString assetsDir() {
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
    if (QDir(beside).exists())
        return beside;
    return QStringLiteral(TESSARU_ASSETS_DIR);
}

std::shared_ptr<TextLine> textLine(const QString& text, const QString& font, double px, QColor color) {
    auto layout = std::make_shared<QTextLayout>(text, FontRegistry::font(font, px), FontRegistry::layoutDevice());
    layout->beginLayout();
    layout->createLine().setLineWidth(1e6);
    layout->endLayout();
    return std::make_shared<TextLine>(layout, 0, color);
}

// One tappable kana tile: a rounded face with a bevelled caption; a tap flips it green and back.
class Tile : public Sprite {
public:
    Tile(const QString& kana, double size) : m_size(size) {
        setCacheAsBitmap(true);
        setUseHandCursor(true);
        setMouseChildren(false);
        auto caption = textLine(kana, QStringLiteral("MSMincho"), size * 0.55, Qt::black);
        // The caption has no parent and still sits at 0,0 here, so these bounds carry no outside
        // offset. With a size of 90 and a caption 50 wide, x becomes (90 - 50) / 2 = 20.
        const QRectF r = caption->getBounds(nullptr);
        caption->setPosition((size - r.width()) / 2, (size - r.height()) / 2);
        // The highlight colour is dark and the shadow colour light. At 45 degrees the light comes
        // from the upper left, so the dark edge lies there and the pale one at the lower right,
        // which makes the kana look pressed in.
        caption->setFilters({BevelFilter{1, 45, 0x4C3A2C, 0.5, 0xFFFFF3, 1.0, 1, 1, 1, 1, BevelType::Outer}});
        addChild(caption);
        draw(0xF3E2C3);
        // The lambda holds a raw `this`. Passing `this` as the owner lets the base destructor
        // remove the listener along with the tile.
        addEventListener(MouseEvent::CLICK, this, [this](const Event&) {
            m_right = !m_right;
            draw(m_right ? 0x9BE07F : 0xF3E2C3);
        });
    }

private:
    // Clears first, since a tap redraws the tile and the shapes would otherwise pile up. The
    // translucent shadow goes down before the face: at size 100 it is shifted 3 right and 5 down,
    // so it shows along those two edges.
    void draw(uint32_t color) {
        graphics().clear();
        graphics().beginFill(0x5A3E2B, 0.35);
        graphics().drawRoundRect(m_size * 0.03, m_size * 0.05, m_size, m_size, m_size * 0.12);
        graphics().endFill();
        graphics().beginFill(color);
        graphics().drawRoundRect(0, 0, m_size, m_size, m_size * 0.12);
        graphics().endFill();
    }
    double m_size;
    bool m_right{false};
};

void buildScene(Stage& stage) {
    const double d = AppUtils::getScreenDensityScale();
    const double w = stage.stageWidth();
    stage.setColor(0x3B2A1E);
    auto title = stage.addChild(
        textLine(QStringLiteral("TESSARU"), QStringLiteral("HelveticaLightCondensed"), 36 * d, Qt::white));
    title->setFilters({DropShadowFilter{1 * d, 60, 0, 0.4, 2 * d, 2 * d}});
    title->setPosition((w - title->getBounds(nullptr).width()) / 2, 40 * d);
    const QStringList kana{QStringLiteral("か"), QStringLiteral("き"), QStringLiteral("く"),
                           QStringLiteral("け"), QStringLiteral("こ"), QStringLiteral("きゃ")};
    const double size = w / 4;
    for (int i = 0; i < kana.size(); ++i) {
        auto tile = stage.addChild(std::make_shared<Tile>(kana[i], size));
        // Columns are 1.15 tiles apart, and the last term adds half of the 0.15 gap to centre the
        // row. For w = 360 the size is 90 and x is 31.5, 135 and 238.5, leaving 31.5 free on both
        // sides.
        const double x = w / 2 + ((i % 3) - 1.5) * size * 1.15 + size * 0.075;
        // The integer division i / 3 picks the row: tiles 0 to 2 get 0, tiles 3 to 5 get 1.
        const double y = 120 * d + (i / 3) * size * 1.2;
        // Starts one stage width to the right and slides in, with a growing delay so that the
        // tiles arrive one after another.
        tile->setPosition(x + w, y);
        ZTween::add(tile.get(), {{QStringLiteral("x"), x}}, {.time = 0.8, .delay = 0.08 * i});
    }
}

// Returns the process exit code: 0 when the pictures were written, 1 when the folder or a file
// failed.
int runHeadless(const DeviceOptions& options) {
    const QString out = options.outDir.isEmpty() ? QStringLiteral("gallery") : options.outDir;
    if (!QDir().mkpath(out)) {
        std::fprintf(stderr, "Cannot create the output folder %s\n", qPrintable(out));
        return 1;
    }
    if (options.gallery) {
        QStringList written;
        QString error;
        const bool ok = Gallery::writePngs(out, written, error);
        // Files are listed before the result is checked, because a run that fails midway may
        // already have written some.
        for (const QString& file : written)
            std::printf("Wrote %s\n", qPrintable(file));
        if (!ok)
            std::fprintf(stderr, "%s\n", qPrintable(error));
        return ok ? 0 : 1;
    }
    HeadlessHost host(options.size.width(), options.size.height());
    buildScene(host.stage());
    // The last tile ends its slide at 0.08 × 5 + 0.8 = 1.2 seconds, so the clock must pass that
    // point before the grab or tiles would be caught on their way in.
    host.advance(1500);
    const QString file = QDir(out).filePath(QStringLiteral("demo.png"));
    if (!host.grab().save(file)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
        return 1;
    }
    std::printf("Wrote %s\n", qPrintable(file));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    const DeviceOptions options = DeviceOptions::parse(arguments);
    // Bad options exit with 2, even next to --help; --help alone prints the usage and exits with
    // 0.
    if (!options.errors.isEmpty() || arguments.contains(QStringLiteral("--help"))) {
        for (const QString& e : options.errors)
            std::fprintf(stderr, "%s\n", qPrintable(e));
        std::fprintf(stderr, "%s\n", qPrintable(DeviceOptions::usage()));
        return options.errors.isEmpty() ? 0 : 2;
    }
    // Qt reads this variable while QGuiApplication is being constructed, so the options are parsed
    // and the variable set before that.
    if (options.headless)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tessaru"));
    options.apply();
    if (!FontRegistry::registerFonts(assetsDir() + QStringLiteral("/fonts")))
        std::fprintf(stderr, "Some fonts are missing from %s/fonts; text may not show.\n", qPrintable(assetsDir()));
    if (options.headless)
        return runHeadless(options);
    // Declared after the application object, so it is destroyed first, and it lives until exec()
    // returns.
    WindowHost window(options);
    if (options.gallery)
        Gallery::show(window.stage());
    else
        buildScene(window.stage());
    window.start();
    return QGuiApplication::exec();
}
