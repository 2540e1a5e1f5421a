#include "pages/AbstractPage.h"

#include "pages/PageServices.h"

#include "foundation/ZTween.h"
#include "ui/BitmapPoll.h"
#include "ui/RenderUtils.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>

namespace tessaru {

AbstractPage::AbstractPage() {
    container = addChild(std::make_shared<Sprite>());
    container->setScrollRect(QRectF(0, 0, std::ceil(_width), std::ceil(_height)));
    backgroundContainer = container->addChild(std::make_shared<Sprite>());
    background = backgroundContainer->addChild(std::make_shared<Box>(_width, _height, 0xFFFFFF));
}

// A page that dies without dispose() keeps its borrowed bitmap: the pool may already be gone.
AbstractPage::~AbstractPage() = default;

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
    const double shift = std::round(_exitState * _width);
    setScrollRect(QRectF(-shift, 0, std::ceil(_width), std::ceil(_height)));
    evaluateStateEvents();
}

void AbstractPage::evaluateStateEvents() {
    const double e = _exitState;
    const double p = _prevExitState;
    if (std::isnan(e) || e == p)
        return;
    if ((e <= 0 && (p == -1 || std::isnan(p))) || (e >= 0 && (p == 1 || std::isnan(p)))) {
        onPreShow();
        // A page that arrives at 0 at once is unlocked again below: no still image to take.
        if (e != 0)
            lock();
    }
    if (e == 0) {
        onPostShow();
        unlock();
    }
    if (p == 0 && e != 0) {
        onPreHide();
        lock();
    }
    if ((e == -1 && p > -1) || (e == 1 && p < 1)) {
        onPostHide();
        unlock();
    }
    _prevExitState = e;
}

void AbstractPage::lock() {
    const int w = static_cast<int>(std::ceil(_width));
    const int h = static_cast<int>(std::ceil(_height));
    if (bitmapCopyData && (bitmapCopyData->width() != w || bitmapCopyData->height() != h))
        unlock();
    // A still image taken since the last change of the content is kept (a page that comes into view
    // was already taken while it waited beside the screen).
    const bool current = m_locked && bitmapCopyData && container->contentVersion() == m_lockedVersion;
    if (!bitmapCopyData)
        bitmapCopyData = PageServices::bitmapPoll().borrowBitmap(w, h, false);
    if (!current)
        bitmapCopyData->draw(*container);
    if (!bitmapCopy)
        bitmapCopy = addChild(std::make_shared<Bitmap>(bitmapCopyData, false));
    container->setVisible(false);
    bitmapCopy->setVisible(true);
    m_locked = true;
    m_lockedVersion = container->contentVersion();
    ZTween::updateTime();
}

void AbstractPage::unlock() {
    container->setVisible(true);
    if (bitmapCopy) {
        bitmapCopy->removeFromParent();
        bitmapCopy->setBitmapData(nullptr);
        bitmapCopy.reset();
    }
    if (bitmapCopyData) {
        PageServices::bitmapPoll().returnBitmap(bitmapCopyData);
        bitmapCopyData.reset();
    }
    m_locked = false;
    ZTween::updateTime();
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
