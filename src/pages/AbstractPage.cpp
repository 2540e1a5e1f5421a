#include "pages/AbstractPage.h"

#include "display/Renderer.h"
#include "foundation/FrameTicker.h"
#include "foundation/MathUtils.h"
#include "foundation/ZTween.h"
#include "ui/RenderUtils.h"

#include <QElapsedTimer>

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

namespace tessaru {

namespace {

// The preparation time spent so far in one frame, shared by every page: a page that comes into
// view at the tick and a preparation step in the render notification of the same frame share one
// budget.
struct FrameSpending {
    int64_t frame{-1};
    int64_t ns{0};
};

FrameSpending& spending() {
    static FrameSpending s;
    return s;
}

int64_t spentThisFrame() {
    const FrameSpending& s = spending();
    return s.frame == FrameTicker::frameCount() ? s.ns : 0;
}

void spend(int64_t ns) {
    FrameSpending& s = spending();
    if (s.frame != FrameTicker::frameCount())
        s = {FrameTicker::frameCount(), 0};
    s.ns += ns;
}

} // namespace

AbstractPage::AbstractPage() {
    container = addChild(std::make_shared<Sprite>());
    container->setScrollRect(QRectF(0, 0, std::ceil(_width), std::ceil(_height)));
    backgroundContainer = container->addChild(std::make_shared<Sprite>());
    background = backgroundContainer->addChild(std::make_shared<Box>(_width, _height, 0xFFFFFF));
}

AbstractPage::~AbstractPage() {
    RenderUtils::cancelLater(&m_preparing);
}

QString AbstractPage::className() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    const auto colons = name.lastIndexOf(QLatin1String("::"));
    return colons >= 0 ? name.mid(colons + 2) : name;
}

void AbstractPage::setWidth(double value) {
    if (value == _width)
        return;
    _width = value;
    RenderUtils::addFunction(this, &AbstractPage::redrawWidth);
}

void AbstractPage::setHeight(double value) {
    if (value == _height)
        return;
    _height = value;
    RenderUtils::addFunction(this, &AbstractPage::redrawHeight);
}

void AbstractPage::redrawWidth() {
    background->setWidth(_width);
    redrawClip();
    redrawExitState();
}

void AbstractPage::redrawHeight() {
    background->setHeight(_height);
    redrawClip();
    redrawExitState();
}

void AbstractPage::redrawClip() {
    container->setScrollRect(QRectF(0, 0, std::ceil(_width), std::ceil(_height)));
}

void AbstractPage::setExitState(double value) {
    if (value == _exitState || (std::isnan(value) && std::isnan(_exitState)))
        return;
    _exitState = value;
    redrawExitState();
}

void AbstractPage::redrawExitState() {
    if (std::isnan(_exitState))
        return;
    // Halves round up, so that the two pages of a slide always meet without a gap.
    const double shift = MathUtils::roundHalfUp(_exitState * _width);
    setScrollRect(QRectF(-shift, 0, std::ceil(_width), std::ceil(_height)));
    evaluateStateEvents();
    prepareIfInView();
}

void AbstractPage::evaluateStateEvents() {
    const double e = _exitState;
    const double p = _prevExitState;
    if (std::isnan(e) || e == p)
        return;
    if ((e <= 0 && (p == -1 || std::isnan(p))) || (e >= 0 && (p == 1 || std::isnan(p)))) {
        onPreShow();
        // A page that arrives at 0 at once is unlocked again below.
        if (e != 0)
            lock(true);
    }
    if (e == 0) {
        onPostShow();
        unlock();
    }
    if (p == 0 && e != 0) {
        onPreHide();
        lock(false);
    }
    if ((e == -1 && p > -1) || (e == 1 && p < 1)) {
        onPostHide();
        unlock();
        container->releaseLayers();
    }
    _prevExitState = e;
}

void AbstractPage::lock(bool incoming) {
    m_locked = true;
    m_incoming = incoming;
    m_ready = false;
    if (incoming) {
        // A page coming into view shows its live content: what is drawn directly at once, its
        // cached parts as they are rasterized (a few milliseconds a frame), all of it once ready.
        container->setShowsRasterizedOnly(true);
        prepareIfInView();
        if (!m_ready)
            schedulePreparing();
    }
    ZTween::updateTime();
}

void AbstractPage::unlock() {
    RenderUtils::cancelLater(&m_preparing);
    m_preparing = false;
    container->setShowsRasterizedOnly(false);
    m_locked = false;
    m_incoming = false;
    m_ready = false;
    ZTween::updateTime();
}

bool AbstractPage::inView() const {
    if (std::isnan(_exitState))
        return false;
    return std::abs(MathUtils::roundHalfUp(_exitState * _width)) < std::ceil(_width);
}

void AbstractPage::prepareIfInView() {
    if (m_locked && m_incoming && !m_ready && !m_preparing && inView())
        prepareWithin(PREPARATION_BUDGET_NS);
}

bool AbstractPage::prepareWithin(int64_t budgetNs) {
    QElapsedTimer frame;
    frame.start();
    // The budget is shared by every page preparing in this frame.
    const int64_t budget = budgetNs - spentThisFrame();
    const bool ready =
        budget > 0 && Renderer::prepareSubtreeWithin(*container, container->concatenatedTransform(), frame, budget);
    spend(frame.nsecsElapsed());
    if (!ready)
        return false;
    m_ready = true;
    container->setShowsRasterizedOnly(false);
    return true;
}

void AbstractPage::schedulePreparing() {
    m_preparing = true;
    RenderUtils::addFunctionLater(&m_preparing, this, &AbstractPage::continuePreparing, 1);
}

void AbstractPage::continuePreparing() {
    m_preparing = false;
    if (!m_locked || !m_incoming || m_ready)
        return;
    if (!prepareWithin(PREPARATION_BUDGET_NS))
        schedulePreparing();
}

void AbstractPage::pause() {
    if (_isPaused)
        return;
    _isPaused = true;
    onPause();
}

void AbstractPage::resume() {
    if (!_isPaused)
        return;
    _isPaused = false;
    onResume();
}

void AbstractPage::dispose() {
    unlock();
}

} // namespace tessaru
