#include "platform/WindowHost.h"

#include "display/DisplayEvents.h"
#include "display/InputFocusTarget.h"
#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/FrameTicker.h"
#include "foundation/ZTween.h"
#include "platform/DesktopKeys.h"
#include "platform/StageFit.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {
// The longest the wake timer sleeps at once; it looks again after that.
constexpr int64_t kMaxSleepMs = 3'600'000;
// Without a display-paced update request a frame is queued for at most this many intervals.
constexpr double kUpdateRequestPatience = 4.0;
} // namespace

WindowHost::WindowHost(const DeviceOptions& options)
    : m_options(options), m_stage(std::make_unique<Stage>(StageFit::phoneShaped(options.size).width(),
                                                          StageFit::phoneShaped(options.size).height())),
      m_backingStore(this) {
    setSurfaceType(QSurface::RasterSurface);
    setTitle(QStringLiteral("Tessaru"));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Fit the screen, and never draw a stage pixel larger than a device pixel.
        const double maxScale = 1.0 / std::max(1.0, screen->devicePixelRatio());
        m_viewScale = std::min({maxScale, available.width() * 0.95 / options.size.width(),
                                available.height() * 0.9 / options.size.height()});
        const double hz = screen->refreshRate();
        if (hz >= 20 && hz <= 500)
            m_frameIntervalMs = 1000.0 / hz;
    }
    const QSize window(std::max(1, static_cast<int>(std::lround(options.size.width() * m_viewScale))),
                       std::max(1, static_cast<int>(std::lround(options.size.height() * m_viewScale))));
    if (m_viewScale < 1.0 - 1e-6)
        (void)drawAtWindowSize(window);
    m_baseScale = m_viewScale;
    m_phone = QSize(m_stage->stageWidth(), m_stage->stageHeight());
    resize(window);
    m_paceTimer.setSingleShot(true);
    m_paceTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_paceTimer, &QTimer::timeout, this, [this] { runFrame(); });
    m_wakeTimer.setSingleShot(true);
    m_wakeTimer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_wakeTimer, &QTimer::timeout, this, [this] { scheduleFrame(); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                     [this](Qt::ApplicationState state) { m_stage->setActive(state == Qt::ApplicationActive); });
    qApp->installEventFilter(this);
    // Whatever ran in the event loop (input, a loader, a timer of Qt's) may have given the stage
    // something to do: look before the loop sleeps.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        m_aboutToBlock =
            QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { scheduleFrame(); });
    }
}

bool WindowHost::drawAtWindowSize(QSize window) {
    // The phone does not fit the screen at one stage pixel per window pixel: it is shown as the
    // same phone at a lower density, the stage the window's size, so that it is drawn at the
    // window's pixels (painted straight into the backing store, with no frame of the phone's size
    // beside it and no scaling each frame). Lengths in units stay as they were. A device whose
    // density does not follow its DPI (a desktop's is 1) keeps the scaled view.
    const DeviceInfo before = AppUtils::getDeviceInfo();
    const double density = AppUtils::getScreenDensityScale();
    const QSize phone = StageFit::phoneShaped(m_options.size);
    const QSize stage = StageFit::phoneShaped(window);
    const double ratio = static_cast<double>(stage.width()) / phone.width();
    DeviceInfo device = before;
    device.dpi *= ratio;
    device.screenWidth = window.width();
    device.screenHeight = window.height();
    AppUtils::setDeviceInfo(device);
    if (std::abs(AppUtils::getScreenDensityScale() - density * ratio) > 1e-9) {
        AppUtils::setDeviceInfo(before);
        return false;
    }
    m_stage->resize(stage.width(), stage.height());
    m_viewScale = 1.0;
    return true;
}

WindowHost::~WindowHost() {
    m_started = false;
    qApp->removeEventFilter(this);
    QObject::disconnect(m_aboutToBlock);
    m_paceTimer.stop();
    m_wakeTimer.stop();
    // Takes the platform window down while the stage is still there for the events that sends.
    destroy();
}

void WindowHost::start() {
    m_started = true;
    show();
    scheduleFrame();
}

QPointF WindowHost::toStage(QPointF p) const {
    return (p - m_offset) / m_viewScale;
}

QRectF WindowHost::toWindow(const QRectF& stageRect) const {
    return {stageRect.topLeft() * m_viewScale + m_offset, stageRect.size() * m_viewScale};
}

void WindowHost::scheduleFrame() {
    if (!m_started || m_frameQueued)
        return;
    const int64_t due = m_stage->nextFrameMs();
    if (due == FrameTicker::NEVER) {
        m_wakeTimer.stop();
        return;
    }
    const int64_t now = Clock::msSinceStart();
    if (due > now) {
        if (!m_wakeTimer.isActive() || m_wakeDue != due) {
            m_wakeDue = due;
            m_wakeTimer.start(static_cast<int>(std::min(due - now, kMaxSleepMs)));
        }
        return;
    }
    m_wakeTimer.stop();
    m_frameQueued = true;
    const double sinceFrame = m_sinceFrame.isValid() ? static_cast<double>(m_sinceFrame.nsecsElapsed()) / 1e6 : 1e9;
    if (isExposed()) {
        // The platform delivers the request at its next display refresh; should it never come
        // (the window was hidden meanwhile), the timer runs the frame.
        requestUpdate();
        m_paceTimer.start(static_cast<int>(std::ceil(m_frameIntervalMs * kUpdateRequestPatience)));
    } else {
        // Hidden: nothing reaches the screen, but tweens and timers go on at the display's rate.
        m_paceTimer.start(static_cast<int>(std::ceil(std::max(0.0, m_frameIntervalMs - sinceFrame))));
    }
}

void WindowHost::onUpdateRequest() {
    if (!m_frameQueued)
        return;
    // Platforms that do not tie update requests to the display answer them sooner than the
    // screen refreshes: hold the frame back to the refresh interval.
    const double rest =
        m_sinceFrame.isValid() ? m_frameIntervalMs - static_cast<double>(m_sinceFrame.nsecsElapsed()) / 1e6 : 0.0;
    if (rest > m_frameIntervalMs * 0.25) {
        m_paceTimer.start(static_cast<int>(std::ceil(rest)));
        return;
    }
    runFrame();
}

void WindowHost::runFrame() {
    m_paceTimer.stop();
    m_frameQueued = false;
    m_sinceFrame.start();
    ++m_framesRun;
    m_stage->frame();
    if (m_stage->paintsOwnFrame())
        present(m_stage->lastPaintedRegion());
    else
        paintDirectly();
    syncPlatformState();
    scheduleFrame();
}

void WindowHost::paintDirectly() {
    if (!isExposed()) {
        // Nothing reaches the screen: what changed is painted whole once it shows again.
        (void)m_stage->takeDamage();
        m_presentAll = true;
        m_backingStoreWhole = false;
        return;
    }
    const QRect windowRect(QPoint(0, 0), size());
    if (m_presentAll && m_backingStoreWhole) {
        // Exposed again (a window system sends several exposures as a window maps): what the
        // backing store holds is shown again, and only what changed since is painted.
        m_presentAll = false;
        m_backingStore.flush(QRegion(windowRect));
    }
    if (m_presentAll)
        m_stage->repaintAll();
    const QRegion region = m_stage->takeDamage();
    if (region.isEmpty())
        return;
    m_backingStore.beginPaint(region);
    auto* image = dynamic_cast<QImage*>(m_backingStore.paintDevice());
    const bool painted = image != nullptr && m_stage->paintRegion(*image, region);
    m_backingStore.endPaint();
    if (painted && region.contains(windowRect))
        m_backingStoreWhole = true;
    if (!painted) {
        // The backing store is no image of the stage's size (a platform of its own kind): the stage
        // keeps a frame of its own and is copied, as in a zoomed view.
        m_directAllowed = false;
        m_stage->setPaintsOwnFrame(true);
        m_presentAll = true;
        return;
    }
    m_presentAll = false;
    m_backingStore.flush(region);
}

bool WindowHost::canPaintDirectly() const {
    const double dpr = devicePixelRatio();
    return std::abs(m_viewScale - 1.0) < 1e-6 && std::abs(dpr - 1.0) < 1e-6 && m_offset.isNull() && !m_letterboxed &&
           size() == QSize(m_stage->stageWidth(), m_stage->stageHeight()) && m_directAllowed;
}

void WindowHost::present(const QRegion& stageRegion) {
    if (!m_stage->paintsOwnFrame()) {
        if (isExposed())
            paintDirectly();
        return;
    }
    if (!isExposed())
        return;
    const QImage& buffer = m_stage->frameBuffer();
    const bool all = m_presentAll;
    const QRegion region = all ? QRegion(buffer.rect()) : (stageRegion & buffer.rect());
    if (region.isEmpty())
        return;
    const double deviceScale = m_viewScale * devicePixelRatio();
    const bool exact = std::abs(deviceScale - 1.0) < 1e-6;
    // A zoomed view is filtered: a changed stage pixel reaches the window pixels around its own,
    // and those read stage pixels further out again.
    const int margin = exact ? 0 : 1 + static_cast<int>(std::ceil(1.0 / deviceScale));
    QRegion windowRegion;
    QRegion source;
    for (const QRect& r : region) {
        const QRect grown = r.adjusted(-margin, -margin, margin, margin);
        windowRegion += toWindow(QRectF(grown)).toAlignedRect();
        source += grown.adjusted(-margin, -margin, margin, margin) & buffer.rect();
    }
    const QRect windowRect(QPoint(0, 0), size());
    // The bars beside a letterboxed stage (and the rounding edge of a zoomed one) are plain.
    const QRegion bars = all ? QRegion(windowRect).subtracted(toWindow(QRectF(buffer.rect())).toRect()) : QRegion();
    windowRegion = (windowRegion | bars) & windowRect;
    if (windowRegion.isEmpty())
        return;
    m_presentAll = false;
    m_backingStore.beginPaint(windowRegion);
    QPainter painter(m_backingStore.paintDevice());
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRegion(windowRegion);
    for (const QRect& bar : bars)
        painter.fillRect(bar, QColor::fromRgb(BAR_COLOR));
    painter.translate(m_offset);
    painter.scale(m_viewScale, m_viewScale);
    if (!exact)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const QRect& s : source)
        painter.drawImage(QRectF(s), buffer, QRectF(s));
    painter.end();
    m_backingStore.endPaint();
    m_backingStore.flush(windowRegion);
}

void WindowHost::syncPlatformState() {
    if (m_stage->cursorShape() != m_cursor) {
        m_cursor = m_stage->cursorShape();
        setCursor(m_cursor);
    }
    QInputMethod* im = QGuiApplication::inputMethod();
    InputFocusTarget* target = m_stage->focus();
    if (target != m_focused) {
        m_focused = target;
        m_inputRect = QRectF();
        m_inputHints = target ? target->inputMethodHints() : Qt::ImhNone;
        im->update(Qt::ImQueryAll);
        if (target)
            im->show();
        else
            im->hide();
    }
    if (target) {
        const Qt::InputMethodHints hints = target->inputMethodHints();
        if (hints != m_inputHints) {
            m_inputHints = hints;
            im->update(Qt::ImHints);
        }
        const QRectF r = target->inputRectangle();
        if (r != m_inputRect) {
            m_inputRect = r;
            im->setInputItemRectangle(toWindow(r));
            im->update(Qt::ImCursorRectangle);
        }
    }
}

bool WindowHost::answerInputMethodQuery(QInputMethodQueryEvent* query) {
    InputFocusTarget* target = m_stage->focus();
    const Qt::InputMethodQueries queries = query->queries();
    for (int bit = 0; bit < 32; ++bit) {
        const auto q = static_cast<Qt::InputMethodQuery>(1u << bit);
        if (!(queries & q))
            continue;
        switch (q) {
        case Qt::ImEnabled:
            query->setValue(q, target != nullptr);
            break;
        case Qt::ImCursorRectangle:
        case Qt::ImInputItemClipRectangle:
            if (target) {
                const QRectF r = target->inputRectangle();
                query->setValue(q, toWindow(r));
            }
            break;
        case Qt::ImSurroundingText:
            if (target)
                query->setValue(q, target->surroundingText());
            break;
        case Qt::ImCursorPosition:
        case Qt::ImAnchorPosition:
            if (target)
                query->setValue(q, target->cursorPosition());
            break;
        case Qt::ImHints:
            query->setValue(q, static_cast<int>(target ? target->inputMethodHints() : Qt::ImhNone));
            break;
        case Qt::ImEnterKeyType:
            query->setValue(q, static_cast<int>(Qt::EnterKeyDone));
            break;
        default:
            break;
        }
    }
    query->accept();
    return true;
}

bool WindowHost::eventFilter(QObject* watched, QEvent* e) {
    // Input, a loader's callback or a timer may start tweens: after a sleep, time them from now
    // rather than from the last frame (which would make them jump ahead).
    if (!m_sinceFrame.isValid() || static_cast<double>(m_sinceFrame.nsecsElapsed()) / 1e6 > m_frameIntervalMs)
        ZTween::updateTime();
    return QWindow::eventFilter(watched, e);
}

bool WindowHost::event(QEvent* e) {
    bool handled = true;
    switch (e->type()) {
    case QEvent::UpdateRequest:
        onUpdateRequest();
        return true;
    case QEvent::InputMethodQuery:
        handled = answerInputMethodQuery(static_cast<QInputMethodQueryEvent*>(e));
        break;
    case QEvent::InputMethod: {
        auto* ime = static_cast<QInputMethodEvent*>(e);
        m_stage->inputMethodCommit(ime->commitString(), ime->preeditString(), ime->replacementStart(),
                                   ime->replacementLength());
        ime->accept();
        break;
    }
    case QEvent::Leave:
        m_stage->pointerLeave();
        handled = QWindow::event(e);
        break;
    default:
        handled = QWindow::event(e);
        break;
    }
    // Input, a resize or an expose may have given the stage something to draw.
    scheduleFrame();
    return handled;
}

void WindowHost::exposeEvent(QExposeEvent*) {
    if (!isExposed())
        return;
    m_presentAll = true;
    if (m_started && m_stage->nextFrameMs() <= Clock::msSinceStart())
        runFrame();
    else
        present({});
}

void WindowHost::resizeEvent(QResizeEvent*) {
    m_backingStore.resize(size());
    m_backingStoreWhole = false;
    m_presentAll = true;
    // The narrowest stage laid out is never wider than the phone given, so that a window of the
    // phone's own size shows it pixel for pixel.
    const double pixelsPerPoint =
        std::min({StageFit::pixelsPerPoint(AppUtils::getScreenDensityScale()), m_phone.width() / StageFit::MIN_WIDTH,
                  m_phone.height() / StageFit::MIN_HEIGHT});
    const StageFit fit = StageFit::fit(QSizeF(size()), m_baseScale,
                                       QSize(m_stage->stageWidth(), m_stage->stageHeight()), pixelsPerPoint);
    m_viewScale = fit.scale;
    m_offset = fit.offset;
    m_letterboxed = fit.letterboxed;
    m_stage->resize(fit.stage.width(), fit.stage.height());
    // A window showing the stage pixel for pixel paints it straight into its backing store, with
    // no frame buffer of the stage's own (a whole screen's worth of memory less).
    m_stage->setPaintsOwnFrame(!canPaintDirectly());
}

bool WindowHost::isOnStage(QPointF stagePoint) const {
    return stagePoint.x() >= 0 && stagePoint.y() >= 0 && stagePoint.x() < m_stage->stageWidth() &&
           stagePoint.y() < m_stage->stageHeight();
}

QPointF WindowHost::clampToStage(QPointF stagePoint) const {
    return {std::clamp(stagePoint.x(), 0.0, m_stage->stageWidth() - 1.0),
            std::clamp(stagePoint.y(), 0.0, m_stage->stageHeight() - 1.0)};
}

void WindowHost::pointerPress(QPointF windowPoint) {
    // The bars beside a letterboxed stage are not the application's: a press there (over
    // content that lies beyond the stage's edge, such as the next page) reaches nothing.
    const QPointF p = toStage(windowPoint);
    if (isOnStage(p))
        m_stage->pointerDown(p);
}

void WindowHost::pointerMove(QPointF windowPoint) {
    const QPointF p = toStage(windowPoint);
    if (isOnStage(p))
        m_stage->pointerMove(p);
    else if (m_stage->isPointerDown())
        m_stage->pointerMove(clampToStage(p)); // a drag goes on along the edge
    else if (m_stage->hasPointer())
        m_stage->pointerLeave();
}

void WindowHost::pointerRelease(QPointF windowPoint) {
    if (m_stage->isPointerDown())
        m_stage->pointerUp(clampToStage(toStage(windowPoint)));
}

void WindowHost::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        pointerPress(e->position());
    } else if (e->button() == Qt::RightButton) {
        if (const QPointF p = toStage(e->position()); isOnStage(p) && !m_stage->isPointerDown())
            m_stage->contextMenu(p);
    } else if (DesktopKeys::isBackButton(e->button())) {
        m_stage->keyDown(KeyCode::BACK);
        m_stage->keyUp(KeyCode::BACK);
    }
}

void WindowHost::mouseMoveEvent(QMouseEvent* e) {
    pointerMove(e->position());
}

void WindowHost::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        pointerRelease(e->position());
}

void WindowHost::wheelEvent(QWheelEvent* e) {
    // One notch (120 eighths of a degree) is three steps, as desktop wheels usually scroll.
    const QPointF p = toStage(e->position());
    if (isOnStage(p))
        m_stage->wheel(p, e->angleDelta().y() / 40.0);
}

void WindowHost::touchEvent(QTouchEvent* e) {
    // The first finger drives the pointer; touches arrive as pointer input.
    if (e->points().isEmpty())
        return;
    const QEventPoint& p = e->points().first();
    switch (p.state()) {
    case QEventPoint::Pressed:
        pointerPress(p.position());
        break;
    case QEventPoint::Updated:
        pointerMove(p.position());
        break;
    case QEventPoint::Released:
        pointerRelease(p.position());
        m_stage->pointerLeave();
        break;
    default:
        break;
    }
    e->accept();
}

int WindowHost::translateKey(const QKeyEvent* e) const {
    return DesktopKeys::toStage(e->key(), e->modifiers(), m_stage->focus() != nullptr);
}

void WindowHost::keyPressEvent(QKeyEvent* e) {
    // A back key nobody takes does nothing: the window never minimises or closes by itself.
    e->setAccepted(m_stage->keyDown(translateKey(e), e->text(), e->modifiers()));
}

void WindowHost::keyReleaseEvent(QKeyEvent* e) {
    m_stage->keyUp(translateKey(e));
}

} // namespace tessaru
