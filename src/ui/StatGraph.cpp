/*
 * Counts frames and samples memory on each tick, then, once an interval has passed, turns the
 * totals into averages, a new pixel column at the right edge and three labels. Being put on the
 * stage runs start(), which builds the chart and labels, draws a first column and registers the
 * ticker and pointer callbacks; stop() takes these down again. A size change while running is a
 * stop followed by a start. The chart and label pointers are set only between those two calls, so
 * onFrame() and drawColumn() must run within that span, while updateInfo() and isInfoShown() check
 * for null.
 */
#include "ui/StatGraph.h"

#include "display/DisplayEvents.h"
#include "display/TextLine.h"
#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/FrameTicker.h"
#include "ui/FontLibrary.h"

#include <QFile>
#include <QLocale>
#include <QSysInfo>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <cstring>

#include <unistd.h>

namespace tessaru {

namespace {

constexpr double kLabelSize = 10;
// 100 × 1048576 bytes, so an average that the label shows as 50.0MB reaches half way up the band.
constexpr double kBytesFillingMemoryBand = 104857600.0;

// Sets the label's text: one line per paragraph, wrapped to `width` when it is given, lines
// that would pass `maxHeight` left out.
void setLabel(Sprite& label, const QString& text, double width = -1, double maxHeight = 1e9) {
    label.removeChildren();
    double y = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // The layout is held by a shared pointer because each TextLine made below keeps showing a
        // line of it after this function returns.
        auto layout = std::make_shared<QTextLayout>(paragraph, FontLibrary::font(FontLibrary::DROID_SANS, kLabelSize),
                                                    FontLibrary::layoutDevice());
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            if (width > 0)
                line.setLineWidth(width);
            else
                line.setNumColumns(static_cast<int>(paragraph.size()) + 1);
        }
        layout->endLayout();
        std::shared_ptr<const QTextLayout> shared = layout;
        for (int i = 0; i < layout->lineCount(); ++i) {
            // The first line that does not fit ends the whole label, later paragraphs included, so
            // no text shows up below a gap.
            if (y + layout->lineAt(i).height() > maxHeight)
                return;
            auto node = label.addChild(std::make_shared<TextLine>(shared, i, Qt::white));
            node->setY(y);
            y += layout->lineAt(i).height();
        }
    }
}

// Measures a sample digit in the label font, so drawColumn() can set a one-line label on the
// bottom of its band.
double labelHeight() {
    QTextLayout layout(QStringLiteral("0"), FontLibrary::font(FontLibrary::DROID_SANS, kLabelSize),
                       FontLibrary::layoutDevice());
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? line.height() : kLabelSize;
}

QString yesNo(bool v) {
    return v ? QStringLiteral("yes") : QStringLiteral("no");
}

} // namespace

StatGraph::StatGraph(double width, double height)
    : _width(std::isnan(width) ? DEFAULT_WIDTH : width), _height(std::isnan(height) ? DEFAULT_HEIGHT : height) {
    setAlpha(0.75);
    // Click and roll listeners are registered on the graph itself, so its labels and chart need no
    // pointer events of their own.
    setMouseChildren(false);
}

StatGraph::~StatGraph() {
    // The ticker's callbacks capture this, so they must not outlive the graph.
    FrameTicker::remove(this);
}

uint32_t StatGraph::bandBackground(uint32_t lineColor) {
    // The cast cuts the fraction off: 0xFF2200 has channels 255, 34 and 0, which become 25, 3 and
    // 0, giving 0x190300.
    const auto channel = [lineColor](int shift) { return static_cast<uint32_t>(((lineColor >> shift) & 0xFF) * 0.1); };
    return (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

double StatGraph::currentMemory() {
    // Resident pages, the second field of /proc/self/statm (Linux and Android).
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    // The field counts pages, hence the factor: 5000 pages of 4096 bytes are 20480000 bytes, shown
    // as 19.5MB.
    return fields[1].toDouble() * static_cast<double>(sysconf(_SC_PAGESIZE));
}

void StatGraph::setWidth(double value) {
    // NaN is replaced before the comparison because NaN equals nothing, not even itself, and would
    // otherwise restart the graph on every call.
    if (std::isnan(value))
        value = DEFAULT_WIDTH;
    if (value == _width)
        return;
    _width = value;
    // When stopped, the stored size is enough: the next start() builds the chart from it.
    if (m_isRunning) {
        stop();
        start();
    }
}

void StatGraph::setHeight(double value) {
    if (std::isnan(value))
        value = DEFAULT_HEIGHT;
    if (value == _height)
        return;
    _height = value;
    if (m_isRunning) {
        stop();
        start();
    }
}

void StatGraph::onAddedToStage() {
    start();
}

void StatGraph::onRemovedFromStage() {
    stop();
}

void StatGraph::start() {
    if (m_isRunning)
        return;
    m_isRunning = true;
    // At least one pixel each way, since drawColumn() and plot() write to column width - 1.
    const int w = std::max(1, static_cast<int>(std::lround(_width)));
    const int h = std::max(1, static_cast<int>(std::lround(_height)));
    m_chart = std::make_shared<BitmapData>(w, h, false, 0xFF000000);
    // Children are added back to front, so the labels lie over the chart.
    m_chartNode = addChild(std::make_shared<Bitmap>(m_chart));
    m_fpsLabel = addChild(std::make_shared<Sprite>());
    m_msLabel = addChild(std::make_shared<Sprite>());
    m_memoryLabel = addChild(std::make_shared<Sprite>());
    m_infoLabel = addChild(std::make_shared<Sprite>());
    // The offset of 50 and 1 is matched in updateInfo(), which takes the same amounts off the room
    // for the text.
    m_infoLabel->setPosition(50, 1);
    m_infoLabel->setAlpha(0.5);
    m_infoLabel->setVisible(false);

    m_framesExecuted = 0;
    m_memoryTotal = 0;
    m_memoryTotalEntries = 0;
    // Set before the forced frame, so that frame measures almost no elapsed time and its column
    // starts near zero for rate and duration. The chart and labels must exist by then, as
    // drawColumn() uses them unchecked.
    m_lastUpdateTime = Clock::msSinceStart();
    onFrame(true);

    // A host that sleeps while idle still wakes for the next column, so the chart shows idle time.
    FrameTicker::add(
        this, [this] { onFrame(false); }, [this] { return nextColumnMs(); });
    addEventListener(MouseEvent::CLICK, this, [this](const Event&) {
        // There is no collector to ask in C++; the click only turns the page.
        m_infoStage = (m_infoStage + 1) % NUM_INFO_STAGES;
        updateInfo();
    });
    addEventListener(MouseEvent::ROLL_OVER, this, [this](const Event&) {
        // The page is rebuilt before it is shown, because frames do not refresh it and the size or
        // stage may have changed since.
        updateInfo();
        m_infoLabel->setVisible(true);
    });
    addEventListener(MouseEvent::ROLL_OUT, this, [this](const Event&) { m_infoLabel->setVisible(false); });
}

// Callbacks go first and the chart and labels after, since a tick would use them. The info stage
// and the last value texts are kept, so a restart continues on the same page.
void StatGraph::stop() {
    if (!m_isRunning)
        return;
    m_isRunning = false;
    FrameTicker::remove(this);
    removeEventListeners(this);
    removeChildren();
    if (m_chart)
        m_chart->dispose();
    m_chart.reset();
    m_chartNode.reset();
    m_fpsLabel.reset();
    m_msLabel.reset();
    m_memoryLabel.reset();
    m_infoLabel.reset();
}

void StatGraph::onFrame(bool force) {
    ++m_framesExecuted;
    // Memory is summed on each frame, so a column shows the average over its interval and not one
    // momentary reading.
    m_memoryTotal += currentMemory();
    ++m_memoryTotalEntries;
    const int64_t now = Clock::msSinceStart();
    const double elapsed = static_cast<double>(now - m_lastUpdateTime);
    if (elapsed >= _timeInterval || force)
        drawColumn(elapsed);
    // Tested apart from force: a forced column drawn before the interval is over leaves the totals
    // and the start time running.
    if (elapsed >= _timeInterval) {
        m_framesExecuted = 0;
        m_memoryTotal = 0;
        m_memoryTotalEntries = 0;
        m_lastUpdateTime = now;
    }
}

int64_t StatGraph::nextColumnMs() const {
    if (!m_isRunning)
        return FrameTicker::NEVER;
    // Rounded up, since a wake before the full interval would draw nothing. With a last update at
    // 1000 and an interval of 250 the answer is 1250.
    return m_lastUpdateTime + static_cast<int64_t>(std::ceil(_timeInterval));
}

// Repaints the band's part of the last column and sets one pixel for the value, 0 on the band's
// bottom row and 1 on its top row. At height 60, band 1 covers rows 20 to 39, and 0.5 lands on row
// 30.
void StatGraph::plot(int band, double value, uint32_t color) {
    QImage& image = m_chart->image();
    const double third = image.height() / 3.0;
    const int top = static_cast<int>(std::lround(band * third));
    const int bottom = static_cast<int>(std::lround((band + 1) * third)) - 1;
    const int x = image.width() - 1;
    const QRgb background = 0xFF000000u | bandBackground(color);
    for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y)
        image.setPixel(x, y, background);
    // Values beyond 0…1 stay on the band's edge instead of drawing into the next band.
    const double v = std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 1.0);
    const int y = static_cast<int>(std::lround(bottom + v * (top - bottom)));
    if (y >= 0 && y < image.height())
        image.setPixel(x, y, 0xFF000000u | color);
}

void StatGraph::drawColumn(double elapsed) {
    QImage& image = m_chart->image();
    const int w = image.width();
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Shifts each row one pixel left; the ranges overlap, which memmove allows and memcpy does
        // not. The cast needs an image with 32 bits per pixel.
        std::memmove(line, line + 1, sizeof(QRgb) * static_cast<std::size_t>(w - 1));
        line[w - 1] = 0xFF000000u;
    }

    // For 15 frames in 250 ms this gives 60 frames per second and 16.7 ms per frame, so at the
    // default target the first band is full and the labels read 60FPS and 17MS/F.
    const double fps = elapsed > 0 ? m_framesExecuted / (elapsed / 1000.0) : 0.0;
    const double ms = m_framesExecuted > 0 ? elapsed / m_framesExecuted : 0.0;
    const double memory = m_memoryTotalEntries > 0 ? m_memoryTotal / m_memoryTotalEntries : 0.0;
    plot(0, m_targetFrameRate > 0 ? fps / m_targetFrameRate : 0.0, COLOR_FPS);
    // The band spans a full second per frame, so 500 ms reaches its middle.
    plot(1, ms / 1000.0, COLOR_MS);
    plot(2, memory / kBytesFillingMemoryBand, COLOR_MEMORY);
    // The pixels were written straight into the image, so the change is announced once, after all
    // three bands.
    m_chart->notifyChanged();

    m_fpsText = QString::number(std::lround(fps)) + QStringLiteral("FPS");
    m_msText = QString::number(std::lround(ms)) + QStringLiteral("MS/F");
    m_memoryText = QString::number(memory / 1048576.0, 'f', 1) + QStringLiteral("MB");
    const std::shared_ptr<Sprite> labels[] = {m_fpsLabel, m_msLabel, m_memoryLabel};
    const QString texts[] = {m_fpsText, m_msText, m_memoryText};
    const double lineHeight = labelHeight();
    for (int band = 0; band < 3; ++band) {
        setLabel(*labels[band], texts[band]);
        // Same rounding as in plot(), so each label sits on its own band's lower edge: 20, 40 and
        // 60 at height 60.
        const double bottom = std::round((band + 1) * image.height() / 3.0);
        labels[band]->setPosition(2, bottom - lineHeight);
    }
}

// Builds four lines: heading, two facts and the click hint. The stage counts from 0 but is shown
// from 1, so stage 0 ends in [1/7].
QString StatGraph::infoText() const {
    const DeviceInfo& device = AppUtils::getDeviceInfo();
    QString heading;
    QString first;
    QString second;
    switch (m_infoStage) {
    case 0:
        heading = QStringLiteral("PLAYER INFO");
        first = QStringLiteral("Qt ") + QString::fromLatin1(qVersion()) +
                (AppUtils::isDebugBuild() ? QStringLiteral(" debug") : QString()) + QStringLiteral(", ") +
                runtimeKindName(AppUtils::getDeviceInfo().runtime);
        second = QSysInfo::currentCpuArchitecture();
        break;
    case 1:
        heading = QStringLiteral("PLAYER INFO (continued)");
        first = QLocale::system().name();
        second = device.operatingSystemText.isEmpty() ? QSysInfo::prettyProductName() : device.operatingSystemText;
        break;
    case 2:
        heading = QStringLiteral("PLAYER INFO (continued)");
        first = device.manufacturer.isEmpty() ? QStringLiteral("unknown manufacturer") : device.manufacturer;
        second = QStringLiteral("32-bit: ") + yesNo(QSysInfo::WordSize == 32) + QStringLiteral(", 64-bit: ") +
                 yesNo(QSysInfo::WordSize == 64);
        break;
    case 3:
        heading = QStringLiteral("INTERFACES");
        first = QStringLiteral("host page bridge: no");
        second = QStringLiteral("local file reading disabled: no");
        break;
    case 4:
        heading = QStringLiteral("SCREEN");
        first = QStringLiteral("pixel aspect ratio 1, ") + QString::number(device.dpi) + QStringLiteral(" DPI");
        second = QStringLiteral("colour");
        break;
    case 5:
        heading = QStringLiteral("AUDIO");
        first = QStringLiteral("audio: no, encoder: no");
        second = QStringLiteral("MP3: no, streaming: no");
        break;
    // Reached by stage 6, the last one, as the click handler keeps the stage below
    // NUM_INFO_STAGES.
    default:
        heading = QStringLiteral("VIDEO");
        first = QStringLiteral("embedded video: no, encoder: no");
        second = QStringLiteral("streaming video: no");
        break;
    }
    return heading + QLatin1Char('\n') + first + QLatin1Char('\n') + second + QLatin1Char('\n') +
           QStringLiteral("Click for more + GC [") + QString::number(m_infoStage + 1) + QLatin1Char('/') +
           QString::number(NUM_INFO_STAGES) + QStringLiteral("] ");
}

bool StatGraph::isInfoShown() const {
    // False while stopped, when there is no label.
    return m_infoLabel && m_infoLabel->visible();
}

void StatGraph::updateInfo() {
    // At the default size this leaves 160 × 59 pixels; lines beyond that height are dropped by
    // setLabel().
    if (m_infoLabel)
        setLabel(*m_infoLabel, infoText(), _width - 50, _height - 1);
}

} // namespace tessaru
