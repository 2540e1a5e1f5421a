// The yardstick of start-up in a window: a bare Qt program that registers the game's five font
// files, opens a 1080 × 2340 window and paints one frame with text, then exits as soon as that
// frame is on the screen. It links nothing of the game's, so it costs what Qt itself costs.
//   bare_window [--size WxH]

#include <QBackingStore>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QWindow>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

class BareWindow : public QWindow {
public:
    BareWindow() : m_store(this) {}

protected:
    void exposeEvent(QExposeEvent*) override {
        if (!isExposed())
            return;
        const QRect area(QPoint(0, 0), size());
        m_store.resize(size());
        m_store.beginPaint(area);
        {
            QPainter p(m_store.paintDevice());
            p.fillRect(area, QColor(0x2A1D14));
            p.setPen(Qt::white);
            QFont font(QStringLiteral("Roboto Condensed"));
            font.setPixelSize(150);
            p.setFont(font);
            p.drawText(area, Qt::AlignCenter, QStringLiteral("TESSARU"));
        }
        m_store.endPaint();
        m_store.flush(area);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak_rss_kb %ld\n", usage.ru_maxrss);
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    QBackingStore m_store;
};

} // namespace

int main(int argc, char** argv) {
    int width = 1080;
    int height = 2340;
    // Only the screen: it is the yardstick startup_bench runs, with nothing of the game's.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 && width > 0 &&
            height > 0) {
            ++i;
            continue;
        }
        std::fprintf(stderr, "%s %s\nUsage: bare_window [--size WIDTHxHEIGHT]\n",
                     arg == "--size" ? "Bad value for" : "Unknown option", argv[i]);
        return 2;
    }
    QGuiApplication app(argc, argv);
    for (const char* file : {"ipaexm.ttf", "DroidSansFallback.ttf", "Roboto-Regular.ttf", "RobotoCondensed-Light.ttf",
                             "RobotoCondensed-Bold.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(TESSARU_ASSETS_DIR "/fonts/") + QLatin1String(file));
    BareWindow window;
    window.resize(width, height);
    window.show();
    return QGuiApplication::exec();
}
