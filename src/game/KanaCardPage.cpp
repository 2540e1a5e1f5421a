/*
 * Shows a character's strokes through one number, the progress of m_strokes: its whole part counts
 * finished strokes and its fraction is the stroke being drawn. init() builds the parts and starts
 * the animation; replaying, stepping and drawing each cancel the queued tweens. The drawing pad
 * and the strokes share the square and swap visibility. redrawDescription() places the parts for
 * the current size and repaints the row of answers.
 */
#include "game/KanaCardPage.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/AppUtils.h"
#include "foundation/Equations.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "foundation/ZTween.h"
#include "game/DrawingPad.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"
#include "pages/PageViewer.h"
#include "ui/FormButton.h"
#include "ui/KanaStrokesSprite.h"
#include "ui/StrokeLibrary.h"
#include "ui/SymbolLibrary.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {

QString text(const QString& path) {
    return StringList::getList().getString(path);
}

// Searches the records in order and returns null when none has the id. The result points into
// profile.proficiencies, so don't keep it across a change to that list.
const CharacterProficiency* recordOf(const LearningProfile& profile, const QString& id) {
    for (const CharacterProficiency& record : profile.proficiencies) {
        if (record.characterId() == id)
            return &record;
    }
    return nullptr;
}

} // namespace

// The profile is fixed here: a later switch of GameState::currentProfile doesn't reach an open
// card.
KanaCardPage::KanaCardPage(QString symbol, std::shared_ptr<LearningProfile> profile)
    : m_symbol(std::move(symbol)), m_profile(profile ? std::move(profile) : GameState::currentProfile) {}

// Repeats the parts of dispose() that matter for a page destroyed without it. m_strokes is null if
// init() never ran, and the stage's listener captures this, so it must not outlast the page.
KanaCardPage::~KanaCardPage() {
    if (m_strokes)
        ZTween::remove(m_strokes.get());
    Stage::removeListenersOfOwner(this);
}

void KanaCardPage::init() {
    AbstractInfoDescriptionPage::init();
    m_header->setText(text(QStringLiteral("pages/kana-card/title")));
    m_footer->setButtonRight(SymbolLibrary::ICON_PLAY, text(QStringLiteral("pages/kana-card/button-replay")));
    m_footer->enableButtonRight(true);

    m_square = container->addChild(std::make_shared<Sprite>());
    m_square->setCacheAsBitmap(true);
    m_strokes = container->addChild(std::make_shared<KanaStrokesSprite>());
    m_strokes->setDrawing(StrokeLibrary::strokes().drawingOf(m_symbol));
    m_strokes->setShowsNumbers(true);
    m_strokes->setShowsArrows(true);
    m_strokes->setOutline(0xE9DFCF, 1.0);
    // The strokes lie over the square, so they give up the mouse and leave clicks to the square's
    // listener.
    m_strokes->setMouseEnabled(false);
    m_square->setUseHandCursor(true);
    m_square->addEventListener(MouseEvent::CLICK, this, [this](const Event&) { stepForward(); });
    m_answers = container->addChild(std::make_shared<Sprite>());
    m_pad = container->addChild(std::make_shared<DrawingPad>());
    m_pad->setVisible(false);
    m_drawButton =
        container->addChild(std::make_shared<FormButton>(text(QStringLiteral("pages/kana-card/button-draw"))));
    m_drawButton->addEventListener(MobileButton::EVENT_TOUCH_CLICK, this, [this](const Event&) { startDrawing(); });
    m_description->setText(describe(m_symbol, m_profile.get()));

    // Keys are heard on the stage rather than on the page; with no current stage the card simply
    // has no keys.
    if (Stage* stage = Stage::current())
        stage->addEventListener(StageEvent::KEY_DOWN, this, [this](const Event&) { onKeyDown(); });
    animateFrom(0.0);
}

void KanaCardPage::dispose() {
    // Set first, so onKeyDown() ignores a key that still arrives during or after the teardown.
    m_disposed = true;
    m_pad->dispose();
    m_drawButton->removeEventListeners(this);
    if (m_strokes)
        ZTween::remove(m_strokes.get());
    m_square->removeEventListeners(this);
    Stage::removeListenersOfOwner(this);
    AbstractInfoDescriptionPage::dispose();
}

void KanaCardPage::onKeyDown() {
    Stage* stage = this->stage();
    const PageViewer* viewer = PageViewer::getInstance();
    // The stage can have several listening pages at once. Only the page on top of the viewer
    // reacts, and a key that another listener has claimed with preventDefault() is left alone; the
    // branches below claim it in the same way.
    if (m_disposed || !stage || stage->isDefaultPrevented() || !viewer || viewer->pages().empty() ||
        viewer->pages().back().get() != this)
        return;
    if (stage->keyCode() == Qt::Key_Right || stage->keyCode() == Qt::Key_Down) {
        stepForward();
        stage->preventDefault();
    } else if (stage->keyCode() == Qt::Key_Left || stage->keyCode() == Qt::Key_Up) {
        stepBack();
        stage->preventDefault();
    }
}

void KanaCardPage::onClickFooterButtonRight() {
    replay();
}

void KanaCardPage::replay() {
    m_pad->setVisible(false);
    m_strokes->setVisible(true);
    animateFrom(0.0);
}

void KanaCardPage::startDrawing() {
    // Without this the hidden strokes would go on animating behind the pad.
    ZTween::remove(m_strokes.get());
    m_strokes->setVisible(false);
    m_pad->setVisible(true);
    m_pad->start(m_strokes->drawing(), true);
}

void KanaCardPage::animateFrom(double from) {
    ZTween::remove(m_strokes.get());
    m_strokes->setProgress(from);
    const double count = double(m_strokes->strokeCount());
    // This also covers a character without strokes: the count is 0 and nothing is queued.
    if (from >= count)
        return;
    // One tween a stroke, each after the one before, so every stroke starts from rest.
    double delay = 0.3;
    // Starting from 1.5 of 3 strokes, the loop begins at index 1, whose remaining half takes 0.7 ×
    // 0.5 = 0.35 s after the 0.3 s delay. Index 2 then waits 0.3 + 0.35 + 0.15 = 0.8 s and takes
    // the full 0.7 s.
    for (auto index = static_cast<int>(std::floor(from)); index < static_cast<int>(count); ++index) {
        const double stroke = index;
        const double start = std::max(from, stroke);
        const double time = TIME_STROKE * (stroke + 1.0 - start);
        ZTween::add(m_strokes.get(), {{QStringLiteral("progress"), stroke + 1.0}},
                    {.time = time, .delay = delay, .transition = Equations::sineInOut});
        delay += time + TIME_BETWEEN;
    }
}

void KanaCardPage::showStrokes(double count) {
    // The tweens go first, as one left running would overwrite the progress set here.
    ZTween::remove(m_strokes.get());
    m_strokes->setProgress(count);
}

void KanaCardPage::stepForward() {
    // The strokes are hidden while the pad is up, so a step forward would change nothing visible.
    if (m_pad->visible())
        return;
    const double count = double(m_strokes->strokeCount());
    // A step during the animation finishes the stroke being drawn: 1.4 goes to 2, and 2 goes to 3.
    // With 5 strokes, 5 goes to 1.
    const double progress = m_strokes->progress();
    // Past the last stroke a step starts again from the first.
    showStrokes(progress >= count ? 1.0 : std::floor(progress) + 1.0);
}

void KanaCardPage::stepBack() {
    const double progress = m_strokes->progress();
    // A stroke that is partly drawn is the first to go: 2.4 becomes 2, and the next step makes it
    // 1. From 0 this gives −1, which the maximum below raises to 0.
    const double whole = std::ceil(progress) - 1.0;
    showStrokes(std::max(0.0, whole));
}

// Needs no page, and accepts a null profile: the systems then keep the script's order and the
// grade reads as never practised. A blank line separates the romanizations from the grade.
QString KanaCardPage::describe(const QString& symbol, const LearningProfile* profile) {
    QStringList lines;
    if (const ScriptInformation* script = GameState::script.get()) {
        // The profile's system first, then the others in script order.
        std::vector<const ScriptSystem*> systems;
        for (const ScriptSystem& system : script->systems)
            if (profile && system.id == profile->system)
                systems.insert(systems.begin(), &system);
            else
                systems.push_back(&system);
        for (const ScriptSystem* system : systems) {
            for (const auto& character : script->characters) {
                // The first match ends the search, so a system adds one line at most, and none if
                // the symbol isn't used in it.
                if (character->symbol == symbol && character->appliesToSystem(system->id)) {
                    lines << StringUtils::fillPlaceholders(
                        text(QStringLiteral("pages/kana-card/romanization")),
                        {{u"[[roman]]", character->roman}, {u"[[system]]", system->name}});
                    break;
                }
            }
        }
    }
    lines << QString();
    const QString id = ScriptCharacter::idOf(symbol);
    const CharacterProficiency* record = profile ? recordOf(*profile, id) : nullptr;
    // A record can exist before the character has been played; it is treated like a missing one.
    if (!record || record->timesPlayed() == 0) {
        lines << text(QStringLiteral("pages/kana-card/grade-never"));
    } else {
        // The grade is shown as a whole percentage: 0.666 reads as 67.
        lines << StringUtils::fillPlaceholders(
            text(QStringLiteral("pages/kana-card/grade")),
            {{u"[[grade]]", QString::number(std::round(record->proficiencyGrade() * 100))},
             {u"[[count]]", QString::number(record->timesPlayed())}});
        // Ends the text as a heading for the dots, which redrawDescription() draws under the same
        // condition of at least one play.
        lines << text(QStringLiteral("pages/kana-card/answers"));
    }
    return lines.join(QLatin1Char('\n'));
}

void KanaCardPage::redrawDescription() {
    // m_strokes stands for the parts made in init(); until it exists, only the base layout runs.
    if (!m_strokes)
        return AbstractInfoDescriptionPage::redrawDescription();
    const double pad = PADDING_EXTERNAL_H();
    const double top = m_header->height() + PADDING_EXTERNAL_V();
    const double available = _height - m_header->height() - m_footer->height();
    // The square is limited by both directions. If 700 remains between header and footer, the
    // height allows 406; on a page 360 wide with a padding of 16 the width allows 328, so the side
    // is 328.
    const double side = std::round(std::min(_width - 2 * pad, available * 0.58));
    m_square->setPosition(std::round((_width - side) / 2), top);
    DrawingPad::paintSquare(m_square->graphics(), side);
    const double inset = std::round(side * 0.04);
    m_strokes->setPosition(m_square->x() + inset, top + inset);
    m_strokes->setSize(side - 2 * inset, side - 2 * inset);
    m_pad->setPosition(m_square->x(), top);
    m_pad->setSide(side);

    m_description->setX(pad);
    // Set before the height is read for the button's row and the dots' position, since the height
    // of wrapped text depends on its width.
    m_description->setWidth(_width - 2 * pad);
    m_description->setY(top + side + PADDING_EXTERNAL_V());
    m_drawButton->setPosition(std::round(_width - pad - m_drawButton->width()), m_description->y());

    // The latest answers as a row of dots after the text, the newest last: full for right, a ring for wrong.
    Graphics& g = m_answers->graphics();
    // Clearing comes before the record is looked up, so a redraw without plays leaves no old dots.
    g.clear();
    const LearningProfile* profile = m_profile.get();
    const CharacterProficiency* record = profile ? recordOf(*profile, ScriptCharacter::idOf(m_symbol)) : nullptr;
    if (record && record->timesPlayed() > 0) {
        const double density = AppUtils::getScreenDensityScale();
        const double r = std::round(5 * density);
        const QList<bool>& answers = record->answers();
        // Keeps the last ten: 14 answers start at index 4. The type is signed, so 6 answers give
        // −4, which becomes 0.
        const qsizetype first = std::max<qsizetype>(0, answers.size() - 10);
        for (qsizetype i = first; i < answers.size(); ++i) {
            // Centres are three radii apart, leaving a gap of one radius: with r = 5 they lie at
            // 5, 20 and 35.
            const double cx = r + double(i - first) * r * 3;
            if (answers[i]) {
                // Drops the outline that a ring before this dot may have set.
                g.lineStyle();
                g.beginFill(0x6E9E55);
            } else {
                g.lineStyle(std::max(1.0, std::round(density * 1.5)), 0xC4573A);
                g.beginFill(0xFCF8F0);
            }
            g.drawCircle(cx, r, r);
            g.endFill();
        }
        g.lineStyle();
        m_answers->setPosition(pad, m_description->y() + m_description->height() + std::round(4 * density));
    }
}

} // namespace tessaru
