/*
 * Runs the cycle of drawing and verdict around a DrawingPad. startRound() loads the kana's strokes
 * and the hint; when the pad decides a drawing, EVENT_ANSWER goes out, and GameField reads
 * isRight() and calls showRight() or showWrong(). The latter arms m_retry, which restarts the pad
 * on m_symbol, so the cycle repeats until a drawing is right, a new round starts or the board is
 * disposed.
 */
#include "game/DrawnAnswerBoard.h"

#include "foundation/AppUtils.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "ui/FontLibrary.h"
#include "ui/StrokeLibrary.h"
#include "ui/TextSpriteAlign.h"

#include <cmath>

namespace tessaru {

namespace {

constexpr uint32_t kHintColor = 0xE8D9C4;
constexpr uint32_t kRightColor = 0xB8F08A;
constexpr uint32_t kWrongColor = 0xFFB09A;

QString drawnText(const char* key, const QString& kana, const QString& sound, const QString& alphabet = {}) {
    return StringUtils::fillPlaceholders(
        StringList::getList().getString(QStringLiteral("pages/game/drawn/") + QLatin1String(key)),
        {{u"[[kana]]", kana}, {u"[[sound]]", sound}, {u"[[alphabet]]", alphabet}});
}

double units(double value) {
    return value * AppUtils::getScreenDensityScale();
}

} // namespace

DrawnAnswerBoard::DrawnAnswerBoard() {
    m_pad = addChild(std::make_shared<DrawingPad>());
    m_pad->addEventListener(DrawingPad::EVENT_FINISHED, this, [this](const Event&) {
        if (!m_disposed)
            dispatchEvent(EVENT_ANSWER);
    });
    m_verdict =
        addChild(std::make_shared<TextSprite>(QString::fromLatin1(FontLibrary::DROID_SANS), units(17), kHintColor));
    m_verdict->setAlign(TextSpriteAlign::Center);
    m_verdict->setText(drawnText("hint", {}, {}));
    layout();
}

DrawnAnswerBoard::~DrawnAnswerBoard() {
    m_retry.stop();
    m_pad->removeEventListeners(this);
}

void DrawnAnswerBoard::dispose() {
    m_disposed = true;
    m_retry.stop();
    m_pad->removeEventListeners(this);
    m_pad->dispose();
}

// The pad is square, so the width gives its side and the rest of the height belongs to the
// verdict: at width 300 and density 2 the line sits at y 320 and the height is 320 plus the
// text's. GameField takes height() - width() as the verdict's room when it picks the side.
void DrawnAnswerBoard::layout() {
    m_pad->setSide(_width);
    m_verdict->setWidth(_width);
    m_verdict->setPosition(0, std::round(_width + units(10)));
    _height = _width + units(10) + m_verdict->height();
}

void DrawnAnswerBoard::setVerdict(const QString& content, uint32_t color) {
    m_verdict->setColor(color);
    m_verdict->setText(content);
    // Another text may take another number of lines, which changes the height.
    layout();
}

void DrawnAnswerBoard::startRound(const QString& symbol, const QString& sound, bool guide, const QString& alphabet) {
    if (m_disposed)
        return;
    // A retry left from the last wrong drawing would otherwise fire in the new round and restart
    // the pad over a drawing in progress.
    m_retry.stop();
    m_symbol = symbol;
    m_sound = sound;
    m_pad->start(StrokeLibrary::strokes().drawingOf(symbol), guide);
    setVerdict(alphabet.isEmpty() ? drawnText("hint", symbol, sound)
                                  : drawnText("hint-alphabet", symbol, sound, alphabet.toLower()),
               kHintColor);
}

void DrawnAnswerBoard::showRight(const QString& kana, const QString& sound) {
    if (!m_disposed)
        setVerdict(drawnText("right", kana, sound), kRightColor);
}

void DrawnAnswerBoard::showWrong(const QString& kana) {
    if (m_disposed)
        return;
    setVerdict(drawnText("wrong", kana, m_sound), kWrongColor);
    // Another try, with the outline to follow.
    m_retry.start(TIME_BEFORE_RETRY_MS, [this] {
        if (!m_disposed)
            m_pad->start(StrokeLibrary::strokes().drawingOf(m_symbol), true);
    });
}

} // namespace tessaru
