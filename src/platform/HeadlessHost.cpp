/*
 * Drives a Stage by hand on manual time, with input passed straight to it. advance() moves the
 * shared Clock to each frame time in turn and runs a frame there, while the pointer and key calls
 * act at once at the current time. Opened links reach a list through the process-wide LinkOpener
 * handler, which the constructor installs and the destructor removes. The clock stays manual after
 * the host is gone.
 */
#include "platform/HeadlessHost.h"

#include "display/DisplayEvents.h"
#include "foundation/Clock.h"
#include "platform/DesktopKeys.h"
#include "platform/LinkOpener.h"

#include <cmath>

namespace tessaru {

HeadlessHost::HeadlessHost(int width, int height)
    : m_stage(std::make_unique<Stage>(width, height)), m_links(std::make_shared<QStringList>()) {
    if (!Clock::isManual())
        Clock::useManual();
    // A host made when the clock is already manual goes on from its present time; its first frame
    // is due one interval later.
    m_time = static_cast<double>(Clock::msSinceStart());
    m_nextFrame = m_time + FRAME_MS;
    // The handler holds the list weakly, so it neither keeps it alive nor writes to it once the
    // host is gone.
    std::weak_ptr<QStringList> links = m_links;
    LinkOpener::setHandler([links](const QString& url, const QString&) {
        if (auto list = links.lock())
            list->append(url);
        return true;
    });
}

HeadlessHost::~HeadlessHost() {
    LinkOpener::setHandler({});
}

int HeadlessHost::advance(double ms) {
    if (!(ms > 0))
        return 0;
    const double end = m_time + ms;
    int frames = 0;
    // Frame times are kept as fractions and rounded only for the clock, so they do not drift: from
    // 0 they fall at 17, 33 and 50 ms. The small tolerance lets advance(50) run its third frame
    // despite rounding errors in the sum.
    while (m_nextFrame <= end + 1e-9) {
        const auto target = static_cast<int64_t>(std::llround(m_nextFrame));
        if (target > Clock::msSinceStart())
            Clock::advance(target - Clock::msSinceStart());
        m_nextFrame += FRAME_MS;
        frame();
        ++frames;
    }
    // The rest after the last frame still counts: from 0, advance(10) runs no frame, and a second
    // advance(10) runs the one due at 16.67 ms.
    const auto last = static_cast<int64_t>(std::llround(end));
    if (last > Clock::msSinceStart())
        Clock::advance(last - Clock::msSinceStart());
    m_time = end;
    return frames;
}

bool HeadlessHost::frame() {
    return m_stage->frame();
}

void HeadlessHost::press(double x, double y) {
    m_stage->pointerDown(QPointF(x, y));
}

void HeadlessHost::move(double x, double y) {
    m_stage->pointerMove(QPointF(x, y));
}

void HeadlessHost::release(double x, double y) {
    m_stage->pointerUp(QPointF(x, y));
}

void HeadlessHost::tap(double x, double y) {
    press(x, y);
    release(x, y);
}

void HeadlessHost::drag(QPointF from, QPointF to, int steps, double ms) {
    steps = std::max(1, steps);
    press(from.x(), from.y());
    for (int i = 1; i <= steps; ++i) {
        // Time passes before each move, so the defaults give ten moves 16 ms apart, the last one
        // exactly at `to`, where the pointer is released.
        advance(ms / steps);
        const QPointF p = from + (to - from) * (static_cast<double>(i) / steps);
        move(p.x(), p.y());
    }
    release(to.x(), to.y());
}

void HeadlessHost::leave() {
    m_stage->pointerLeave();
}

void HeadlessHost::wheel(double x, double y, double delta) {
    m_stage->wheel(QPointF(x, y), delta);
}

void HeadlessHost::rightClick(double x, double y) {
    m_stage->contextMenu(QPointF(x, y));
}

bool HeadlessHost::back() {
    return key(KeyCode::BACK);
}

bool HeadlessHost::key(int keyCode, const QString& text, Qt::KeyboardModifiers modifiers) {
    const bool consumed = m_stage->keyDown(keyCode, text, modifiers);
    m_stage->keyUp(keyCode);
    return consumed;
}

bool HeadlessHost::desktopKey(int qtKey, Qt::KeyboardModifiers modifiers, const QString& text) {
    return key(DesktopKeys::toStage(qtKey, modifiers, m_stage->focus() != nullptr), text, modifiers);
}

void HeadlessHost::type(const QString& text) {
    // As an on-screen keyboard does: each character is committed through the input method, a
    // surrogate pair (an emoji) as one.
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString character = text.mid(i, length);
        i += length;
        // Focus is looked up again for each character, since the one before may have moved it.
        if (m_stage->focus())
            m_stage->inputMethodCommit(character);
        else
            key(0, character);
    }
}

void HeadlessHost::deactivate() {
    m_stage->setActive(false);
}

void HeadlessHost::activate() {
    m_stage->setActive(true);
}

QImage HeadlessHost::grab() const {
    return m_stage->frameBuffer().copy();
}

} // namespace tessaru
