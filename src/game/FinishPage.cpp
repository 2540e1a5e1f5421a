/*
 * Builds a page of three figure tiles and a suggestion from the current profile, with the values
 * worked out by FinishSummary. init() creates the pieces without placing them; layoutContent()
 * then sizes and positions them, in a row if the texts fit and in a column if not. Two flags that
 * are never cleared limit a page object to one completion report and one restart of the game.
 */
#include "game/FinishPage.h"

#include "game/FinishSummary.h"

#include "analytics/AnalyticsEvents.h"
#include "display/TextLine.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "pages/Navigation.h"
#include "ui/TextSpriteAlign.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {
QString text(const char* key) {
    return StringList::getList().getString(QStringLiteral("pages/finish/") + QLatin1String(key));
}
constexpr uint32_t FIGURE_COLOR = 0x6B3E1C;

// Whether a line of the text starts within a word (the word was too wide for the text's width).
bool breaksAWord(const TextSprite& text) {
    for (const auto& node : text.lines()) {
        const QTextLine line = node->line();
        // The first line starts at 0 and has no character before it to look at.
        if (!line.isValid() || line.textStart() == 0 || !node->layout())
            continue;
        // "characters" split after "charac" has a line starting at 6 with "c" before it, so a word
        // is broken; "right answers" split before "answers" has a space there. A break after a
        // hyphen counts as broken too.
        if (!node->layout()->text().at(line.textStart() - 1).isSpace())
            return true;
    }
    return false;
}
} // namespace

void FinishPage::init() {
    ScrollingInfoPage::init();
    m_header->setText(text("title"));
    // Without a profile the page still gets its three tiles, showing 0, "-" and "-", and suggests
    // practice.
    LearningProfile* profile = GameState::currentProfile.get();
    const int learned = profile ? FinishSummary::charactersLearned(*profile) : 0;
    m_description->setText(
        StringUtils::fillPlaceholders(text("description"), {{u"[[chars]]", QString::number(learned)}}));
    addFigure(QString::number(learned), text("figure-characters"));
    addFigure(FinishSummary::timeToLearn(profile ? profile->statistics.finishedPlayTime : 0), text("figure-time"));
    addFigure(profile ? FinishSummary::accuracy(*profile) : QStringLiteral("-"), text("figure-accuracy"));
    // Created after the figures: until it exists layoutContent() places nothing, so a layout that
    // comes early can't show part of the row.
    m_next = addContent(std::make_shared<StyledTextSprite>(1));
    m_next->setText(StringUtils::fillPlaceholders(
        text("next"), {{u"[[next]]", profile ? FinishSummary::nextStep(*profile) : text("next-practice")}}));
    m_footer->enableButtonRight(true);
    m_footer->hideButtonLeft(true);
}

void FinishPage::addFigure(const QString& value, const QString& caption) {
    const double d = AppUtils::getScreenDensityScale();
    Figure figure;
    // The size of 100 is provisional; layoutContent() sets the real one.
    figure.box = addContent(std::make_shared<RoundedBox>(100, 100, 0xFFFFFF, std::round(6 * d)));
    figure.box->setAlpha(0.55);
    figure.value =
        addContent(std::make_shared<TextSprite>(QStringLiteral("HelveticaBoldCondensed"), 30 * d, FIGURE_COLOR));
    figure.caption = addContent(std::make_shared<TextSprite>(QStringLiteral("DroidSans"), 10 * d, 0x000000, 0.7));
    figure.caption->setAutoSize(false);
    figure.caption->setAlign(TextSpriteAlign::Center);
    figure.value->setText(value);
    figure.caption->setText(caption);
    m_figures.push_back(std::move(figure));
}

// Tries a row first and falls back to a column, then returns the bottom of the last text. With a
// content width of 340 and density 1, three tiles are floor((340 - 16) / 3) = 108 wide and leave
// 96 for text. A value 120 wide is drawn at 0.8 and the row stands; one 200 wide would need 0.48,
// so the tiles are stacked.
double FinishPage::layoutContent(double descriptionBottom) {
    if (m_figures.empty() || !m_next)
        return descriptionBottom;
    const double d = AppUtils::getScreenDensityScale();
    const double padH = PADDING_EXTERNAL_H();
    const double gap = std::round(8 * d);
    const double inner = std::round(6 * d);
    const double width = _width - 2 * padH;
    const auto count = static_cast<double>(m_figures.size());
    // Values drawn smaller than this stand one under another instead.
    constexpr double SMALLEST_VALUE = 0.6;
    // Lays the texts out for tiles of that width; whether they fit: the values (kept to one line)
    // drawn at SMALLEST_VALUE or larger, one scale for all, and no caption breaking a word.
    const auto setTileWidth = [&](double tileWidth) {
        const double room = tileWidth - 2 * inner;
        double scale = 1.0;
        bool fits = true;
        for (const Figure& figure : m_figures) {
            // Measured at full scale, so that the scale left by an earlier try or layout doesn't
            // carry into this one.
            figure.value->setScale(1.0);
            if (figure.value->width() > room)
                scale = std::min(scale, room / figure.value->width());
            figure.caption->setWidth(room);
            fits = fits && !breaksAWord(*figure.caption);
        }
        // A second pass, since the common scale is known only when the widest value has been
        // measured.
        for (const Figure& figure : m_figures)
            figure.value->setScale(scale);
        return fits && scale >= SMALLEST_VALUE;
    };
    double tileWidth = std::floor((width - gap * (count - 1)) / count);
    const bool inRow = setTileWidth(tileWidth);
    if (!inRow) {
        tileWidth = width;
        // The result is ignored because there is no further arrangement to try: in a column a
        // value may shrink below SMALLEST_VALUE.
        setTileWidth(tileWidth);
    }
    // Measured after the final setTileWidth(), as the scale and the captions' wrapping change the
    // heights. All tiles share the tallest one's height.
    double tallest = 0;
    for (const Figure& figure : m_figures)
        tallest = std::max(tallest, figure.value->height() + figure.caption->height());
    // One inner margin goes above the value, which leaves two under the caption in the tallest
    // tile.
    const double tileHeight = std::ceil(tallest + 3 * inner);
    const double top = std::round(descriptionBottom + std::round(20 * d));
    double x = padH;
    double y = top;
    for (const Figure& figure : m_figures) {
        figure.box->setPosition(x, y);
        figure.box->setWidth(tileWidth);
        figure.box->setHeight(tileHeight);
        figure.value->setPosition(std::round(x + (tileWidth - figure.value->width()) / 2), y + inner);
        figure.caption->setPosition(x + inner, std::round(y + inner + figure.value->height()));
        if (inRow)
            x += tileWidth + gap;
        else
            y += tileHeight + gap;
    }
    // The column's loop ends one gap too far: three tiles of 60 with gaps of 8 from y 100 leave y
    // at 304, while the last tile ends at 296.
    const double tilesBottom = inRow ? top + tileHeight : y - gap;
    m_next->setPosition(padH, tilesBottom + std::round(20 * d));
    m_next->setWidth(width);
    return m_next->y() + m_next->height();
}

void FinishPage::onPostShow() {
    ScrollingInfoPage::onPostShow();
    if (m_reported)
        return;
    // Set before the profile is checked, so a missing profile is logged once and not tried again.
    m_reported = true;
    if (!GameState::currentProfile) {
        error("No current profile to report");
        return;
    }
    AnalyticsEvents::gameFinished(GameState::currentProfile->statistics.finishedPlayTime);
}

void FinishPage::onClickFooterButtonRight() {
    if (m_continued)
        return;
    m_continued = true;
    Navigation::get().startGameAgain();
}

} // namespace tessaru
