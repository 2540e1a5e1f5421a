/*
 * Lets the user draw a character stroke by stroke and shows how each stroke was judged. A press
 * claims the pointer and listens on the stage; moves collect points in pad coordinates for the ink
 * and in the drawing's own coordinates for the attempt. On release endStroke passes the latter to
 * the attempt, animates the outcome with tweens on the stroke sprite and the fading shape, and
 * dispatches the events. Presses do nothing until start() has supplied a drawing.
 */
#include "game/DrawingPad.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "foundation/Equations.h"
#include "foundation/ZTween.h"
#include "ui/KanaStrokesSprite.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace tessaru {

DrawingPad::DrawingPad() {
    m_background = addChild(std::make_shared<Shape>());
    m_background->setCacheAsBitmap(true);
    m_strokes = addChild(std::make_shared<KanaStrokesSprite>());
    m_strokes->setCacheAsBitmap(true);
    // A shape apart from m_ink, so that a rejected stroke can lose its alpha while the next one is
    // drawn at full strength.
    m_fading = addChild(std::make_shared<Shape>());
    m_ink = addChild(std::make_shared<Shape>());
    addEventListener(MouseEvent::MOUSE_DOWN, this, [this](const Event&) { onPress(); });
}

DrawingPad::~DrawingPad() {
    ZTween::remove(m_strokes.get());
    ZTween::remove(m_fading.get());
    // The stage listeners capture this and must not outlive the pad. stopDragging() does nothing
    // when the pad has no stage, so they are removed by owner here.
    Stage::removeListenersOfOwner(this);
}

void DrawingPad::dispose() {
    stopDragging();
    ZTween::remove(m_strokes.get());
    ZTween::remove(m_fading.get());
    removeEventListener(MouseEvent::MOUSE_DOWN, this);
}

void DrawingPad::start(const KanaDrawing& drawing, bool guide) {
    stopDragging();
    // Tweens left from the previous drawing would go on writing progress and alpha over the new
    // one.
    ZTween::remove(m_strokes.get());
    ZTween::remove(m_fading.get());
    m_attempt.emplace(drawing);
    m_lastVerdict.reset();
    m_strokes->setDrawing(drawing);
    m_strokes->setOutline(0xE4D8C4, guide ? 1.0 : 0.0);
    m_ink->graphics().clear();
    m_fading->graphics().clear();
}

void DrawingPad::setSide(double side) {
    if (side == m_side)
        return;
    m_side = side;
    // A side of 300 gives an inset of 12 and a stroke area of 276.
    const double inset = std::round(side * 0.04);
    m_strokes->setPosition(inset, inset);
    m_strokes->setSize(side - 2 * inset, side - 2 * inset);
    redrawBackground();
}

void DrawingPad::redrawBackground() {
    paintSquare(m_background->graphics(), m_side);
}

void DrawingPad::paintSquare(Graphics& g, double side) {
    g.clear();
    const double d = AppUtils::getScreenDensityScale();
    g.lineStyle(std::max(1.0, std::round(d)), 0xD2C3AA);
    g.beginFill(0xFCF8F0);
    g.drawRoundRect(0, 0, side, side, side * 0.04);
    g.endFill();
    g.lineStyle(std::max(1.0, std::round(d * 0.75)), 0xE6DAC6);
    // Dashes of a fortieth of the side, a dash's length apart, through the middle both ways.
    const double dash = side / 40.0;
    for (int i = 0; i < 20; ++i) {
        // With a side of 400 the dash is 10: dashes start at 10, 30 and so on up to 370, and the
        // loop stops at 390, which leaves 19 of them.
        const double at = dash * (1 + 2 * i);
        if (at >= side - dash)
            break;
        g.moveTo(at, side / 2);
        g.lineTo(std::min(at + dash, side - dash), side / 2);
        g.moveTo(side / 2, at);
        g.lineTo(side / 2, std::min(at + dash, side - dash));
    }
    g.lineStyle();
}

QPointF DrawingPad::toData(QPointF local) const {
    // QTransform products apply the left factor first, so this maps data to the sprite and then to
    // the pad; its inverse leads back. The sprite's offset has to be part of it, as in toLocal().
    const QTransform map = m_strokes->dataToLocal() * QTransform::fromTranslate(m_strokes->x(), m_strokes->y());
    return map.inverted().map(local);
}

QPointF DrawingPad::toLocal(QPointF data) const {
    return m_strokes->dataToLocal().map(data) + QPointF(m_strokes->x(), m_strokes->y());
}

void DrawingPad::onPress() {
    Stage* stage = this->stage();
    // A press that something else has already claimed is left alone.
    if (!stage || !m_attempt || m_attempt->isOver() || stage->pointerEventClaimer() != nullptr)
        return;
    stage->claimPointerEvent(this);
    // Listening on the stage rather than on the pad lets a stroke go on, and end, when the pointer
    // has left the pad.
    stage->addEventListener(MouseEvent::MOUSE_MOVE, this, [this](const Event&) { extendStroke({mouseX(), mouseY()}); });
    stage->addEventListener(MouseEvent::MOUSE_UP, this, [this](const Event&) {
        // The drag is ended first, so handlers of the events that endStroke() dispatches find no
        // listeners left over from it.
        stopDragging();
        endStroke();
    });
    beginStroke({mouseX(), mouseY()});
}

void DrawingPad::stopDragging() {
    if (Stage* stage = this->stage()) {
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, this);
        stage->removeEventListener(MouseEvent::MOUSE_UP, this);
    }
}

void DrawingPad::beginStroke(QPointF local) {
    if (!m_attempt || m_attempt->isOver())
        return;
    m_drawing = true;
    m_points = {toData(local)};
    m_localPoints = {local};
    m_lastLocal = local;
    // The width is worked out in the drawing's units and scaled by m11 to the pad, so the ink
    // grows with the pad's side.
    const double width =
        KanaStrokesSprite::INK_WIDTH * m_strokes->drawing().box.height() * m_strokes->dataToLocal().m11();
    Graphics& g = m_ink->graphics();
    g.clear();
    g.lineStyle(width, KanaStrokesSprite::INK, 0.92);
    g.moveTo(local.x(), local.y());
    // A segment of 0.01 gives the line something to draw before the pointer has moved.
    g.lineTo(local.x() + 0.01, local.y());
}

void DrawingPad::extendStroke(QPointF local) {
    if (!m_drawing)
        return;
    // Points closer than a device pixel add nothing the eye or the matcher would see.
    if (QLineF(local, m_lastLocal).length() < 1.0)
        return;
    // Moved on for kept points only, so slow movement adds up: three steps of 0.4 in one direction
    // reach 1.2, and the third is kept.
    m_lastLocal = local;
    m_points.push_back(toData(local));
    m_localPoints.push_back(local);
    m_ink->graphics().lineTo(local.x(), local.y());
}

void DrawingPad::endStroke() {
    if (!m_drawing || !m_attempt)
        return;
    m_drawing = false;
    // Read before lift(), which may move the attempt on to another stroke; the code below needs
    // the one just drawn.
    const std::size_t index = m_attempt->nextStroke();
    const StrokeVerdict verdict = m_attempt->lift(m_points);
    m_lastVerdict = verdict;
    m_points.clear();
    m_ink->graphics().clear();
    // Adding a tween does not stop an earlier one, and two of them would both write progress.
    ZTween::remove(m_strokes.get());
    if (verdict == StrokeVerdict::Right) {
        m_strokes->setStrokeFraction(index, 1.0);
    } else {
        // The drawn stroke fades where it was; the expected one draws itself in red.
        m_fading->graphics().clear();
        m_fading->setAlpha(1.0);
        Graphics& fading = m_fading->graphics();
        fading.lineStyle(KanaStrokesSprite::INK_WIDTH * m_strokes->drawing().box.height() *
                             m_strokes->dataToLocal().m11(),
                         KanaStrokesSprite::INK, 0.5);
        if (!m_localPoints.empty()) {
            fading.moveTo(m_localPoints.front().x(), m_localPoints.front().y());
            for (const QPointF& p : m_localPoints)
                fading.lineTo(p.x(), p.y());
        }
        ZTween::remove(m_fading.get());
        // The stroke stays at full alpha for 0.15 seconds before it begins to fade.
        ZTween::add(m_fading.get(), {{QStringLiteral("alpha"), 0.0}}, {.time = TIME_FADE, .delay = 0.15});
        m_strokes->setStrokeColor(index, WRONG_COLOR);
        m_strokes->setProgress(double(index));
        ZTween::add(m_strokes.get(), {{QStringLiteral("progress"), double(index + 1)}},
                    {.time = TIME_SHOW_EXPECTED, .transition = Equations::sineInOut});
    }
    m_localPoints.clear();
    // A failed attempt shows the rest of the character too. With index 2 of 5 strokes, strokes 3
    // and 4 are coloured as well, and the tween just added gives way to one that runs progress
    // from 2 to 5 in twice the time.
    if (m_attempt->state() == DrawingAttempt::State::Wrong) {
        for (std::size_t i = index + 1; i < m_strokes->strokeCount(); ++i)
            m_strokes->setStrokeColor(i, WRONG_COLOR);
        ZTween::remove(m_strokes.get());
        m_strokes->setProgress(double(index));
        ZTween::add(m_strokes.get(), {{QStringLiteral("progress"), double(m_strokes->strokeCount())}},
                    {.time = TIME_SHOW_EXPECTED * 2, .transition = Equations::sineInOut});
    }
    // Dispatched last, when verdict and tweens are in place. A handler may call start(), which
    // replaces m_attempt, and the test below then asks the new attempt.
    dispatchEvent(EVENT_STROKE);
    if (m_attempt->isOver())
        dispatchEvent(EVENT_FINISHED);
}

} // namespace tessaru
