#include "game/FinishPage.h"

#include "game/FinishSummary.h"

#include "analytics/AnalyticsEvents.h"
#include "foundation/AppUtils.h"
#include "foundation/Console.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "pages/Navigation.h"
#include "ui/TextSpriteAlign.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {
QString text(const char* key) {
    return StringList::getList().getString(QStringLiteral("pages/finish/") + QLatin1String(key));
}
constexpr uint32_t FIGURE_COLOR = 0x6B3E1C;
} // namespace

void FinishPage::init() {
    ScrollingInfoPage::init();
    m_header->setText(text("title"));
    LearningProfile* profile = GameState::currentProfile.get();
    const int learned = profile ? FinishSummary::charactersLearned(*profile) : 0;
    m_description->setText(
        StringUtils::fillPlaceholders(text("description"), {{u"[[chars]]", QString::number(learned)}}));
    addFigure(QString::number(learned), text("figure-characters"));
    addFigure(FinishSummary::timeToLearn(profile ? profile->statistics.finishedPlayTime : 0), text("figure-time"));
    addFigure(profile ? FinishSummary::accuracy(*profile) : QStringLiteral("-"), text("figure-accuracy"));
    m_next = addContent(std::make_shared<StyledTextSprite>(1));
    m_next->setText(StringUtils::fillPlaceholders(
        text("next"), {{u"[[next]]", profile ? FinishSummary::nextStep(*profile) : text("next-practice")}}));
    m_footer->enableButtonRight(true);
    m_footer->hideButtonLeft(true);
}

void FinishPage::addFigure(const QString& value, const QString& caption) {
    const double d = AppUtils::getScreenDensityScale();
    Figure figure;
    figure.box = addContent(std::make_shared<RoundedBox>(100, 100, 0xFFFFFF, std::round(6 * d)));
    figure.box->setAlpha(0.55);
    figure.value =
        addContent(std::make_shared<TextSprite>(QStringLiteral("HelveticaBoldCondensed"), 30 * d, FIGURE_COLOR));
    figure.caption = addContent(std::make_shared<TextSprite>(QStringLiteral("DroidSans"), 10 * d, 0x000000, 0.7));
    for (const auto& field : {figure.value, figure.caption}) {
        field->setAutoSize(false);
        field->setAlign(TextSpriteAlign::CENTER);
    }
    figure.value->setText(value);
    figure.caption->setText(caption);
    m_figures.push_back(std::move(figure));
}

double FinishPage::layoutContent(double descriptionBottom) {
    if (m_figures.empty() || !m_next)
        return descriptionBottom;
    const double d = AppUtils::getScreenDensityScale();
    const double padH = PADDING_EXTERNAL_H();
    const double gap = std::round(8 * d);
    const double inner = std::round(6 * d);
    const double width = _width - 2 * padH;
    const double tileWidth =
        std::floor((width - gap * static_cast<double>(m_figures.size() - 1)) / static_cast<double>(m_figures.size()));
    const double top = std::round(descriptionBottom + std::round(20 * d));
    double tallest = 0;
    for (const Figure& figure : m_figures) {
        figure.value->setWidth(tileWidth - 2 * inner);
        figure.caption->setWidth(tileWidth - 2 * inner);
        tallest = std::max(tallest, figure.value->height() + figure.caption->height());
    }
    const double tileHeight = std::ceil(tallest + 3 * inner);
    double x = padH;
    for (const Figure& figure : m_figures) {
        figure.box->setPosition(x, top);
        figure.box->setWidth(tileWidth);
        figure.box->setHeight(tileHeight);
        figure.value->setPosition(x + inner, top + inner);
        figure.caption->setPosition(x + inner, std::round(top + inner + figure.value->height()));
        x += tileWidth + gap;
    }
    m_next->setPosition(padH, top + tileHeight + std::round(20 * d));
    m_next->setWidth(width);
    return m_next->y() + m_next->height();
}

void FinishPage::onPostShow() {
    ScrollingInfoPage::onPostShow();
    if (m_reported)
        return;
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
