#include "platform/WindowHost.h"

#include "display/DisplayEvents.h"
#include "display/InputFocusTarget.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace tessaru {

WindowHost::WindowHost(const DeviceOptions& options)
    : m_options(options), m_stage(std::make_unique<Stage>(options.size.width(), options.size.height())),
      m_backingStore(this) {
    setSurfaceType(QSurface::RasterSurface);
    setTitle(QStringLiteral("Tessaru"));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        m_viewScale = std::min(
            {1.0, available.width() * 0.95 / options.size.width(), available.height() * 0.9 / options.size.height()});
    }
    resize(std::max(1, static_cast<int>(std::lround(options.size.width() * m_viewScale))),
           std::max(1, static_cast<int>(std::lround(options.size.height() * m_viewScale))));
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(16);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { onFrame(); });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this,
                     [this](Qt::ApplicationState state) { m_stage->setActive(state == Qt::ApplicationActive); });
}

WindowHost::~WindowHost() {
    m_timer.stop();
}

void WindowHost::start() {
    show();
    m_timer.start();
}

QPointF WindowHost::toStage(QPointF p) const {
    return p / m_viewScale;
}

void WindowHost::onFrame() {
    if (m_stage->frame())
        present(m_stage->lastPaintedRegion());
    syncPlatformState();
}

void WindowHost::present(const QRegion& stageRegion) {
    if (!isExposed() || stageRegion.isEmpty())
        return;
    // The window region covering the stage area, rounded outwards when zoomed.
    QRegion windowRegion;
    for (const QRect& r : stageRegion) {
        const QRectF scaled(r.x() * m_viewScale, r.y() * m_viewScale, r.width() * m_viewScale,
                            r.height() * m_viewScale);
        windowRegion += scaled.toAlignedRect();
    }
    windowRegion &= QRect(QPoint(0, 0), size());
    if (windowRegion.isEmpty())
        return;
    m_backingStore.beginPaint(windowRegion);
    QPainter painter(m_backingStore.paintDevice());
    painter.setClipRegion(windowRegion);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    if (m_viewScale == 1.0) {
        for (const QRect& r : windowRegion)
            painter.drawImage(r.topLeft(), m_stage->frameBuffer(), r);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(m_viewScale, m_viewScale);
        for (const QRect& r : stageRegion)
            painter.drawImage(r.topLeft(), m_stage->frameBuffer(),
                              r.adjusted(-1, -1, 1, 1) & m_stage->frameBuffer().rect());
    }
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
        im->update(Qt::ImQueryAll);
        if (target)
            im->show();
        else
            im->hide();
    }
    if (target) {
        const QRectF r = target->inputRectangle();
        if (r != m_inputRect) {
            m_inputRect = r;
            const QRectF inWindow(r.topLeft() * m_viewScale, r.size() * m_viewScale);
            im->setInputItemRectangle(inWindow);
            im->update(Qt::ImCursorRectangle);
        }
    }
}

bool WindowHost::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::InputMethodQuery: {
        auto* query = static_cast<QInputMethodQueryEvent*>(e);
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
                    query->setValue(q, QRectF(r.topLeft() * m_viewScale, r.size() * m_viewScale));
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
                query->setValue(q, static_cast<int>(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase));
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
    case QEvent::InputMethod: {
        auto* ime = static_cast<QInputMethodEvent*>(e);
        m_stage->inputMethodCommit(ime->commitString(), ime->preeditString(), ime->replacementStart(),
                                   ime->replacementLength());
        ime->accept();
        return true;
    }
    case QEvent::Leave:
        m_stage->pointerLeave();
        return QWindow::event(e);
    default:
        return QWindow::event(e);
    }
}

void WindowHost::exposeEvent(QExposeEvent*) {
    if (!isExposed())
        return;
    m_stage->paint();
    present(QRegion(m_stage->frameBuffer().rect()));
}

void WindowHost::resizeEvent(QResizeEvent*) {
    m_backingStore.resize(size());
    const int w = std::max(1, static_cast<int>(std::lround(width() / m_viewScale)));
    const int h = std::max(1, static_cast<int>(std::lround(height() / m_viewScale)));
    m_stage->resize(w, h);
}

void WindowHost::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        m_stage->pointerDown(toStage(e->position()));
}

void WindowHost::mouseMoveEvent(QMouseEvent* e) {
    m_stage->pointerMove(toStage(e->position()));
}

void WindowHost::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton)
        m_stage->pointerUp(toStage(e->position()));
}

void WindowHost::wheelEvent(QWheelEvent* e) {
    // One notch (120 eighths of a degree) is three steps, as desktop wheels usually scroll.
    m_stage->wheel(toStage(e->position()), e->angleDelta().y() / 40.0);
}

void WindowHost::touchEvent(QTouchEvent* e) {
    // The first finger drives the pointer; touches arrive as pointer input.
    if (e->points().isEmpty())
        return;
    const QEventPoint& p = e->points().first();
    const QPointF at = toStage(p.position());
    switch (p.state()) {
    case QEventPoint::Pressed:
        m_stage->pointerDown(at);
        break;
    case QEventPoint::Updated:
        m_stage->pointerMove(at);
        break;
    case QEventPoint::Released:
        m_stage->pointerUp(at);
        m_stage->pointerLeave();
        break;
    default:
        break;
    }
    e->accept();
}

int WindowHost::translateKey(const QKeyEvent* e) const {
    if (e->key() == Qt::Key_Back || e->key() == Qt::Key_Escape)
        return KeyCode::BACK;
    return e->key();
}

void WindowHost::keyPressEvent(QKeyEvent* e) {
    const bool consumed = m_stage->keyDown(translateKey(e), e->text(), e->modifiers());
    if (!consumed && translateKey(e) == KeyCode::BACK && m_options.os == QLatin1String("android"))
        showMinimized(); // Android's default: the application goes to the background
    e->setAccepted(consumed);
}

void WindowHost::keyReleaseEvent(QKeyEvent* e) {
    m_stage->keyUp(translateKey(e));
}

} // namespace tessaru
