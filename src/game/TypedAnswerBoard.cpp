/*
 * Runs the input and verdict line of a typed answer without grading anything. Enter in the input
 * becomes EVENT_ANSWER; the owner then reads text() and calls showRight or showWrong, and
 * startRound clears the input for the next prompt. The three of them go through setVerdict, which
 * changes colour and text and lays the board out again. Once dispose has set m_disposed, these
 * calls return at once.
 */
#include "game/TypedAnswerBoard.h"

#include "foundation/AppUtils.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "ui/FontLibrary.h"
#include "ui/TextSpriteAlign.h"

#include <cmath>

namespace tessaru {

namespace {

constexpr uint32_t kHintColor = 0xE8D9C4;
constexpr uint32_t kRightColor = 0xB8F08A;
constexpr uint32_t kWrongColor = 0xFFB09A;

QString typedText(const char* key) {
    return StringList::getList().getString(QStringLiteral("pages/game/typed/") + QLatin1String(key));
}

QString verdictText(const char* key, const QString& kana, const QString& spelling) {
    return StringUtils::fillPlaceholders(typedText(key), {{u"[[kana]]", kana}, {u"[[sound]]", spelling}});
}

// Scales a design length by the screen's density, so that font size and spacing grow together.
double units(double value) {
    return value * AppUtils::getScreenDensityScale();
}

} // namespace

TypedAnswerBoard::TypedAnswerBoard() {
    m_input = addChild(std::make_shared<StageInputField>());
    m_input->setAlign(TextSpriteAlign::Center);
    m_input->setMaxChars(MAX_CHARS);
    m_input->autoCapitalize = QStringLiteral("none");
    m_input->returnKeyLabel = QStringLiteral("go");
    if (const auto& box = m_input->box()) {
        // Without this, Enter would cost the input its focus and the learner would have to tap it
        // again before the next try.
        box->setKeepsFocusOnEnter(true);
        // Answers are Latin spellings, so prediction and automatic capitals would only get in the
        // way.
        box->setInputMethodHints(Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhPreferLowercase |
                                 Qt::ImhLatinOnly);
    }
    m_input->addEventListener(StageInputField::EVENT_ENTER, this, [this](const Event&) {
        if (!m_disposed)
            dispatchEvent(EVENT_ANSWER);
    });
    m_verdict =
        addChild(std::make_shared<TextSprite>(QString::fromLatin1(FontLibrary::DROID_SANS), units(17), kHintColor));
    m_verdict->setAlign(TextSpriteAlign::Center);
    m_verdict->setText(typedText("hint"));
    // Measured with the hint already set, so the height includes a verdict line that has text.
    _height = m_input->height() + units(10) + m_verdict->height();
    layout();
}

TypedAnswerBoard::~TypedAnswerBoard() {
    // The listener captures this board, and the input is shared and may live longer, so it is
    // removed here as well as in dispose.
    if (m_input)
        m_input->removeEventListeners(this);
}

QString TypedAnswerBoard::text() const {
    return m_input ? m_input->text() : QString();
}

void TypedAnswerBoard::layout() {
    if (!m_input)
        return;
    m_input->setPosition(0, 0);
    m_input->setWidth(_width);
    m_verdict->setWidth(_width);
    // The same spacing of 10 units went into the height in the constructor; change both together.
    m_verdict->setPosition(0, std::round(m_input->height() + units(10)));
}

void TypedAnswerBoard::setVerdict(const QString& content, uint32_t color) {
    m_verdict->setColor(color);
    m_verdict->setText(content);
    layout();
}

void TypedAnswerBoard::startRound(const QString& newKana, const QString& newSpelling) {
    if (m_disposed)
        return;
    m_input->setText(QString());
    // The spelling alone decides: when it is empty the hint shows, even if a kana was given.
    setVerdict(newSpelling.isEmpty() ? typedText("hint") : verdictText("new", newKana, newSpelling), kHintColor);
    takeFocus();
}

void TypedAnswerBoard::showRight(const QString& kana, const QString& spelling) {
    if (!m_disposed)
        setVerdict(verdictText("right", kana, spelling), kRightColor);
}

void TypedAnswerBoard::showWrong(const QString& kana, const QString& spelling) {
    if (m_disposed)
        return;
    setVerdict(verdictText("wrong", kana, spelling), kWrongColor);
    // Selected directly on the box, because takeFocus does nothing while the input already has the
    // focus.
    if (const auto& box = m_input->box())
        box->selectAll();
    m_input->shake();
}

void TypedAnswerBoard::takeFocus() {
    if (m_disposed || stage() == nullptr)
        return;
    // An input that already has the focus is left alone, which keeps the caret and selection where
    // the learner put them.
    if (const auto& box = m_input->box(); box && box->hasFocus())
        return;
    // focus() selects the text too, so that typing replaces a wrong try.
    m_input->focus();
}

void TypedAnswerBoard::releaseFocus() {
    if (m_disposed)
        return;
    if (const auto& box = m_input->box())
        box->blur();
}

void TypedAnswerBoard::dispose() {
    if (m_disposed)
        return;
    // Set before the teardown, so that an event raised while the input is disposed finds the board
    // already closed.
    m_disposed = true;
    m_input->removeEventListeners(this);
    m_input->dispose();
}

} // namespace tessaru
