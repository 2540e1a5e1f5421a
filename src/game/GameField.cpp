#include "game/GameField.h"

#include "model/LearningProfile.h"

#include "display/DisplayEvents.h"
#include "display/Renderer.h"
#include "display/Stage.h"
#include "foundation/Equations.h"
#include "foundation/MathUtils.h"
#include "foundation/StringList.h"
#include "pages/PageViewer.h"
#include "ui/RenderUtils.h"

#include <cmath>

namespace tessaru {

namespace {
// How the board sizes its pieces from their natural sizes: the answers a third of the width wide
// (keeping their proportions), the prompt scaled like them.
QSizeF answerSize(double fieldWidth, double naturalWidth, double naturalHeight) {
    const double w = std::floor(fieldWidth / 3);
    return {w, MathUtils::roundHalfUp(w * naturalHeight / naturalWidth)};
}

QSizeF promptSize(QSizeF answer, QSizeF answerNatural, QSizeF promptNatural) {
    const double scaleX = answer.width() / answerNatural.width();
    const double scaleY = answer.height() / answerNatural.height();
    return {MathUtils::roundHalfUp(promptNatural.width() * scaleX),
            MathUtils::roundHalfUp(promptNatural.height() * scaleY)};
}

QTransform linearPart(const QTransform& m) {
    return {m.m11(), m.m12(), m.m21(), m.m22(), 0, 0};
}

// Shows a laid-out piece, unless it is sliding out (e < 0) and has left the screen: a piece that
// has gone for good is hidden, which lets go of its pixels now, one piece a frame as they leave,
// rather than all in the frame that takes the round's pieces off.
void showUnlessGone(GamePiece& piece, double e) {
    if (e < 0 && piece.visibility() == 0) {
        return; // gone already: the slide out only takes it farther
    }
    piece.setVisibility(1);
    if (e < 0 && piece.stage() != nullptr &&
        !Renderer::paintedDeviceBounds(piece).intersects(piece.stage()->frameBuffer().rect())) {
        piece.setVisibility(0);
    }
}

// Frames to wait before preparing the faces: past the layout of the frame that asks, and clear of
// the first frames of the slide that brings the game page in, which rasterize the page.
constexpr int64_t kFacePreparationDelay = 6;
} // namespace

GameField::GameField(GamePage* parentGamePage) : parentGamePage(parentGamePage) {
    bottomPiecesContainer = addChild(std::make_shared<Sprite>());
    // Built last: the engine asks for the first layout while it is constructed.
    m_engine = std::make_unique<RoundEngine>(this);
    m_engine->addEventListener(RoundEngine::EVENT_GRADE_CHANGED, this,
                               [this](const Event&) { dispatchEvent(EVENT_GRADE_CHANGED); });
    m_engine->addEventListener(RoundEngine::EVENT_GAME_FINISHED, this,
                               [this](const Event&) { dispatchEvent(EVENT_GAME_FINISHED); });
    if (Stage* stage = Stage::current()) {
        stage->addEventListener(StageEvent::KEY_DOWN, this, [this, stage](const Event&) { onKeyDown(*stage); });
    }
    addEventListener(StageEvent::ADDED_TO_STAGE, this, [this](const Event&) { schedulePreparingFaces(); });
    updateTypedBoard();
    updateDrawnBoard();
}

GameField::~GameField() {
    RenderUtils::cancelLater(&m_faces);
    Stage::removeListenersOfOwner(this);
    stopListeningToTooltips();
    for (const auto& child : bottomPiecesContainer->children()) {
        child->removeEventListeners(this);
    }
    for (const auto& child : children()) {
        child->removeEventListeners(this);
    }
    // The engine lets go of this presentation before it drops the pieces.
    m_engine.reset();
}

void GameField::start() {
    if (!m_disposed) {
        m_engine->start();
    }
}

void GameField::reset() {
    if (!m_disposed) {
        m_engine->reset();
    }
}

void GameField::pause() {
    if (!m_disposed) {
        m_engine->pause();
        releaseTyping();
    }
}

void GameField::resume() {
    if (!m_disposed) {
        m_engine->resume();
        resumeTyping();
    }
}

void GameField::releaseTyping() {
    if (!m_disposed && m_typedBoard) {
        m_typedBoard->releaseFocus();
    }
}

void GameField::dispose() {
    if (m_disposed) {
        return;
    }
    m_disposed = true;
    Stage::removeListenersOfOwner(this);
    stopListeningToTooltips();
    postTooltipFunction = nullptr;
    m_engine->removeEventListeners(this);
    // Saves the profile and takes the pieces off through removePiece().
    m_engine->dispose();
    if (m_typedBoard) {
        m_typedBoard->removeEventListeners(this);
        m_typedBoard->dispose();
    }
    if (m_drawnBoard) {
        m_drawnBoard->removeEventListeners(this);
        m_drawnBoard->dispose();
    }
    m_preparation.stop();
    RenderUtils::cancelLater(&m_faces);
    RenderUtils::removeFunctions(this);
    parentGamePage = nullptr;
}

void GameField::setMargins(double value) {
    if (_margins == value) {
        return;
    }
    _margins = value;
    requestRedrawPieces();
}

void GameField::requestRedrawPieces() {
    if (!m_disposed) {
        RenderUtils::addFunction(this, &GameField::redrawPieces);
    }
}

void GameField::redrawWidth() {
    requestRedrawPieces();
    schedulePreparingFaces();
}

void GameField::redrawHeight() {
    requestRedrawPieces();
}

void GameField::schedulePreparingFaces() {
    m_facesPrepared = 0;
    if (!m_disposed && stage() != nullptr) {
        RenderUtils::addFunctionLater(&m_faces, this, &GameField::prepareNextFace, kFacePreparationDelay);
    }
}

void GameField::prepareNextFace() {
    if (m_disposed || stage() == nullptr || _width <= 0 || m_facesPrepared > GamePiece::NUM_SMALL_FACES) {
        return;
    }
    const int index = m_facesPrepared++;
    const std::shared_ptr<PieceFace> face = GamePiece::makeFace(index == 0, index - 1);
    const QSizeF natural = face->naturalSize();
    QSizeF size = answerSize(_width, natural.width(), natural.height());
    if (index == 0) {
        const QSizeF answerNatural = GamePiece::makeFace(false, 0)->naturalSize();
        size = promptSize(answerSize(_width, answerNatural.width(), answerNatural.height()), answerNatural, natural);
    }
    if (natural.isEmpty() || size.isEmpty()) {
        return;
    }
    // A piece scales its face to its size; the piece itself is drawn at the board's scale.
    face->prepare(QTransform::fromScale(size.width() / natural.width(), size.height() / natural.height()) *
                  linearPart(concatenatedTransform()));
    if (m_facesPrepared <= GamePiece::NUM_SMALL_FACES) {
        RenderUtils::addFunctionLater(&m_faces, this, &GameField::prepareNextFace, 1);
    }
}

std::shared_ptr<GamePiece> GameField::topPiece() const {
    const auto& piece = m_engine->topPiece();
    return piece ? std::dynamic_pointer_cast<GamePiece>(piece) : nullptr;
}

std::shared_ptr<GamePiece> GameField::bottomPiece(std::size_t index) const {
    const auto& pieces = m_engine->bottomPieces();
    return index < pieces.size() ? std::dynamic_pointer_cast<GamePiece>(pieces[index]) : nullptr;
}

std::shared_ptr<PieceModel> GameField::createPiece(const PieceSpec& spec) {
    auto piece = std::make_shared<GamePiece>(spec);
    piece->setVisibility(0);
    GamePiece* raw = piece.get();
    // Pieces act on pointer down, not on release.
    piece->addEventListener(MouseEvent::MOUSE_DOWN, this, [this, raw, isBig = spec.isBig](const Event&) {
        if (m_disposed) {
            return;
        }
        if (isBig) {
            m_engine->onClickTopPiece();
        } else {
            m_engine->onClickBottomPiece(*raw);
        }
    });
    // The answers' container lies below the prompt piece.
    if (spec.isBig) {
        addChild(piece);
    } else {
        bottomPiecesContainer->addChild(piece);
    }
    return piece;
}

void GameField::removePiece(PieceModel& piece) {
    if (auto* node = dynamic_cast<GamePiece*>(&piece)) {
        node->removeEventListeners(this);
        node->removeFromParent();
    }
}

void GameField::updateTypedBoard() {
    const bool typed = m_engine->answersByTyping();
    if (typed == (m_typedBoard != nullptr)) {
        return;
    }
    if (typed) {
        m_typedBoard = addChild(std::make_shared<TypedAnswerBoard>());
        m_typedBoard->addEventListener(TypedAnswerBoard::EVENT_ANSWER, this, [this](const Event&) { onTypedAnswer(); });
    } else {
        m_typedBoard->removeEventListeners(this);
        m_typedBoard->dispose();
        m_typedBoard->removeFromParent();
        m_typedBoard = nullptr;
    }
    // Also run by the constructor: this class's own, not a subclass's.
    GameField::requestRedrawPieces();
}

void GameField::updateDrawnBoard() {
    const bool drawn = m_engine->answersByDrawing();
    if (drawn == (m_drawnBoard != nullptr)) {
        return;
    }
    if (drawn) {
        m_drawnBoard = addChild(std::make_shared<DrawnAnswerBoard>());
        m_drawnBoard->addEventListener(DrawnAnswerBoard::EVENT_ANSWER, this, [this](const Event&) { onDrawnAnswer(); });
    } else {
        m_drawnBoard->removeEventListeners(this);
        m_drawnBoard->dispose();
        m_drawnBoard->removeFromParent();
        m_drawnBoard = nullptr;
    }
    // Also run by the constructor: this class's own, not a subclass's.
    GameField::requestRedrawPieces();
}

void GameField::onDrawnAnswer() {
    if (m_disposed || !m_drawnBoard) {
        return;
    }
    const RoundEngine::CharacterPtr character = m_engine->currentCharacter();
    const std::shared_ptr<DrawnAnswerBoard> board = m_drawnBoard;
    const bool isRight = board->isRight();
    if (!character || !m_engine->answerDrawn(isRight)) {
        // Not taken now (a tip is open): the pad is cleared for the drawing to count next time.
        if (character && !m_disposed) {
            board->startRound(character->symbol, character->roman, true);
        }
        return;
    }
    if (m_disposed) {
        return;
    }
    if (isRight) {
        board->showRight(character->symbol, character->roman);
    } else {
        board->showWrong(character->symbol);
    }
}

void GameField::onTypedAnswer() {
    if (m_disposed || !m_typedBoard) {
        return;
    }
    // The round's character, before a right answer ends the round.
    const RoundEngine::CharacterPtr character = m_engine->currentCharacter();
    const std::shared_ptr<TypedAnswerBoard> board = m_typedBoard;
    const RoundEngine::TypedResult result = m_engine->answerTyped(board->text());
    if (!character || m_disposed) {
        return;
    }
    if (result == RoundEngine::TypedResult::Right) {
        board->showRight(character->symbol, character->roman);
    } else if (result == RoundEngine::TypedResult::Wrong) {
        board->showWrong(character->symbol, character->roman);
    }
}

void GameField::resumeTyping() {
    if (!m_disposed && m_typedBoard && m_engine->currentCharacter() && !m_engine->tipChainOpen()) {
        m_typedBoard->takeFocus();
    }
}

void GameField::onEntryStarted() {
    if (m_disposed) {
        return;
    }
    updateTypedBoard();
    if (m_typedBoard) {
        const RoundEngine::CharacterPtr& character = m_engine->currentCharacter();
        if (character && m_engine->typedAnswerShownFirst()) {
            m_typedBoard->startRound(character->symbol, character->roman);
        } else {
            m_typedBoard->startRound();
        }
    }
    updateDrawnBoard();
    if (m_drawnBoard) {
        if (const RoundEngine::CharacterPtr& character = m_engine->currentCharacter()) {
            // A character's first few drawings have its outline to follow.
            const bool guide = profile().getCharacterTimesPlayed(character->id()) < DrawnAnswerBoard::GUIDED_DRAWINGS;
            // With both alphabets each sound has two kana: the hint names the one asked for.
            const QString alphabet =
                profile().alphabets.size() > 1
                    ? StringList::getList().getString(QStringLiteral("language/alphabets/") + character->alphabet)
                    : QString();
            m_drawnBoard->startRound(character->symbol, character->roman, guide, alphabet);
        }
    }
    // The prompt arrives first; of the answers, the last in display order does.
    std::vector<std::weak_ptr<DisplayObject>> order;
    if (const auto top = topPiece()) {
        order.push_back(top);
    }
    for (std::size_t i = numBottomPieces(); i > 0; --i) {
        if (const auto answer = bottomPiece(i - 1)) {
            order.push_back(answer);
        }
    }
    m_preparation.start(std::move(order));
}

void GameField::onKeyDown(Stage& stage) {
    if (m_disposed || stage.isDefaultPrevented() || this->stage() != &stage ||
        (stage.keyModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        return;
    }
    // The digit's key, or its character where the layout puts digits on a shifted key.
    int digit = stage.keyCode() - Qt::Key_0;
    if ((digit < 1 || digit > 9) && stage.keyText().size() == 1) {
        digit = stage.keyText().front().digitValue();
    }
    if (digit < 1 || digit > RoundEngine::NUMBER_ANSWERS_NEEDED) {
        return;
    }
    const std::shared_ptr<GamePiece> piece = bottomPiece(static_cast<std::size_t>(digit - 1));
    PageViewer* viewer = PageViewer::getInstance();
    KeyboardNavigator* keys = viewer ? viewer->keyboard() : nullptr;
    // A tap, as a finger gives it: it reveals hidden answers first, and nothing covering the piece
    // (a tip, a dialog, another page) lets it through.
    if (piece && keys && keys->tap(*piece)) {
        stage.preventDefault();
    }
}

void GameField::redrawPieces() {
    if (m_disposed) {
        return;
    }
    const double W = _width;
    const double H = _height;
    const double m = _margins;
    const double e = m_engine->piecesExitState();
    const double destination = e >= 0 ? W * 1.5 + 2 * m : -W * 0.5 - 2 * m;

    double limit = H;
    const std::shared_ptr<GamePiece> first = bottomPiece(0);
    const std::size_t count = numBottomPieces();
    if (first) {
        const double p = MathUtils::map(std::abs(e), 0, 0.6, 0, 1, true);
        const QSizeF size = answerSize(W, first->originalWidth(), first->originalHeight());
        const double w = size.width();
        const double h = size.height();
        for (std::size_t i = 0; i < count; ++i) {
            const std::shared_ptr<GamePiece> piece = bottomPiece(i);
            const auto column = static_cast<double>(i % 3);
            const std::size_t rowIndex = i / 3;
            const auto row = static_cast<double>(rowIndex);
            // A board of fewer than three answers is centred; a short second row keeps to the left.
            const auto inRow = static_cast<double>(std::min<std::size_t>(3, count));
            // A higher power keeps a piece near its destination longer: the last one arrives first.
            const double travel = std::pow(Equations::quadIn(p), 6.0 - static_cast<double>(i));
            piece->setWidth(w);
            piece->setHeight(h);
            piece->setY(H - h * (2 - row));
            piece->setX(MathUtils::roundHalfUp(MathUtils::map(travel, 0, 1, W / 2, destination, true) -
                                               w * (inRow / 2 - column)));
            showUnlessGone(*piece, e);
        }
        limit = H - h * 2;
    }

    if (const std::shared_ptr<GamePiece> top = topPiece()) {
        // Scaled like the answers.
        const QSizeF natural(top->originalWidth(), top->originalHeight());
        QSizeF size = first ? promptSize(QSizeF(first->width(), first->height()),
                                         QSizeF(first->originalWidth(), first->originalHeight()), natural)
                            : QSizeF(MathUtils::roundHalfUp(natural.width()), MathUtils::roundHalfUp(natural.height()));
        if (m_drawnBoard && natural.height() > 0) {
            // A small prompt over a pad as large as the board leaves room for.
            const double scale = std::min(H * 0.15, W * 0.3) / natural.height();
            size = QSizeF(MathUtils::roundHalfUp(natural.width() * scale),
                          MathUtils::roundHalfUp(natural.height() * scale));
        } else if (m_typedBoard && natural.width() > 0) {
            // As big as beside answers that are a third of the width wide.
            const double scale = std::floor(W / 3) / (natural.width() * GamePiece::SMALL_SCALE);
            size = QSizeF(MathUtils::roundHalfUp(natural.width() * scale),
                          MathUtils::roundHalfUp(natural.height() * scale));
        }
        const double width = size.width();
        const double height = size.height();
        top->setWidth(width);
        top->setHeight(height);
        top->setY(MathUtils::roundHalfUp(limit / 2 - height / 2));
        if (m_typedBoard) {
            // The prompt and the input above the middle of the board, clear of a phone's keyboard.
            const double gapBelow = std::round(height * 0.08);
            const double block = height + gapBelow + m_typedBoard->height();
            const double blockTop = std::max(0.0, std::round((H * 0.62 - block) / 2));
            top->setY(blockTop);
            m_typedBoard->setWidth(std::round(std::min(W - 2 * m, width * 1.2)));
            m_typedBoard->setPosition(std::round((W - m_typedBoard->width()) / 2), blockTop + height + gapBelow);
        }
        if (m_drawnBoard) {
            const double gapBelow = std::round(height * 0.12);
            const double verdict = m_drawnBoard->height() - m_drawnBoard->width();
            const double side = std::round(std::max(0.0, std::min(W - 2 * m, H - 2 * m - height - gapBelow - verdict)));
            m_drawnBoard->setWidth(side);
            const double block = height + gapBelow + m_drawnBoard->height();
            const double blockTop = std::max(0.0, std::round((H - block) / 2));
            top->setY(blockTop);
            m_drawnBoard->setPosition(std::round((W - side) / 2), blockTop + height + gapBelow);
        }
        const double q = MathUtils::map(std::abs(e), 0.5, 1, 0, 1, true);
        top->setX(MathUtils::roundHalfUp(MathUtils::map(Equations::quartIn(q), 0, 1, W / 2, destination) - width / 2));
        showUnlessGone(*top, e);
    }
}

} // namespace tessaru
