/*
 * Shows a profile's kana tables in a scrolling column, headed by a description and a legend of the
 * state colours. init() creates the contents, and redrawDescription() stacks them from top to
 * bottom for the current width. m_titles and m_tables grow together and are paired by index. A tap
 * goes from a table's event to openCard(), which adds a KanaCardPage for the same profile.
 */
#include "game/KanaChartPage.h"

#include "foundation/AppUtils.h"
#include "foundation/Clock.h"
#include "foundation/StringList.h"
#include "foundation/StringUtils.h"
#include "game/KanaCardPage.h"
#include "game/KanaTableSprite.h"
#include "model/GameState.h"
#include "model/LearningProfile.h"
#include "model/ScriptInformation.h"
#include "pages/PageViewer.h"
#include "ui/FontLibrary.h"
#include "ui/ScrollView.h"
#include "ui/TextSprite.h"

#include <QFontMetricsF>
#include <QPainter>

#include <array>
#include <cmath>

namespace tessaru {

namespace {

QString text(const QString& path) {
    return StringList::getList().getString(path);
}

// The states' swatches, each with its name, side by side and wrapped to more lines on a narrow
// screen; the due state only where reviews are spaced.
class ChartLegend : public DisplayObject {
public:
    explicit ChartLegend(std::vector<KanaState> states) : m_states(std::move(states)) {}

    // Has to be called before the first paint and before legendHeight() is used: layout() fills
    // the places that paintContent() reads by index, and counts the lines.
    void setLegendWidth(double width) {
        m_width = width;
        layout();
        invalidateContent();
    }
    [[nodiscard]] double legendHeight() const { return m_lines * lineHeight(); }

protected:
    void paintContent(QPainter& painter) const override {
        const double d = AppUtils::getScreenDensityScale();
        const double h = lineHeight();
        const double swatch = std::round(12 * d);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setFont(font());
        for (std::size_t i = 0; i < m_states.size(); ++i) {
            const auto colors = KanaTableSprite::colorsOf(m_states[i]);
            const QPointF at = m_places[i];
            painter.setPen(QPen(QColor::fromRgb(colors.edge), std::max(1.0, d)));
            painter.setBrush(QColor::fromRgb(colors.fill));
            // Centres the swatch in its line: a line of 22 and a swatch of 12 leave 5 above and
            // below.
            painter.drawRoundedRect(QRectF(at.x(), at.y() + (h - swatch) / 2, swatch, swatch), swatch * 0.2,
                                    swatch * 0.2);
            painter.setPen(QColor::fromRgb(0x4A3A2C));
            // The rectangle gets the whole legend width because layout() has already settled, by
            // measuring the label, where the text may start.
            painter.drawText(QRectF(at.x() + swatch + 5 * d, at.y(), m_width, h), Qt::AlignVCenter | Qt::AlignLeft,
                             label(i));
        }
        painter.restore();
    }
    [[nodiscard]] QRectF contentBounds(bool) const override { return {0, 0, m_width, legendHeight()}; }
    [[nodiscard]] bool prefersRasterCache(const QTransform&) const override { return true; }

private:
    // Shared by layout() and paintContent(), so the labels are measured in the font they are
    // painted in.
    [[nodiscard]] static QFont font() {
        return FontLibrary::paintFont(QString::fromLatin1(FontLibrary::DROID_SANS),
                                      std::round(13 * AppUtils::getScreenDensityScale()));
    }
    [[nodiscard]] static double lineHeight() { return std::round(22 * AppUtils::getScreenDensityScale()); }
    [[nodiscard]] QString label(std::size_t i) const {
        // Indexed by the numeric value of KanaState, so the order must follow the enum, and a new
        // state needs a name here.
        static const std::array<const char*, 4> names{"pages/kana-chart/state-never-seen",
                                                      "pages/kana-chart/state-learning",
                                                      "pages/kana-chart/state-learned", "pages/kana-chart/state-due"};
        return text(QString::fromLatin1(names[std::size_t(m_states[i])]));
    }
    // Each entry where it starts, the next on the same line while it fits.
    void layout() {
        const double d = AppUtils::getScreenDensityScale();
        const QFontMetricsF metrics(font());
        m_places.clear();
        m_lines = 1;
        double x = 0;
        for (std::size_t i = 0; i < m_states.size(); ++i) {
            // Mirrors paintContent(): swatch, gap of 5 × density, label. A change to the spacing
            // there has to be made here too.
            const double width = std::round(12 * d) + 5 * d + metrics.horizontalAdvance(label(i));
            // The test x > 0 keeps an entry wider than the legend on the line it opens, instead of
            // leaving an empty line before it. With density 1, a legend width of 200 and entries
            // of 90, the second starts at 104 and ends at 194; the third would start at 208, so it
            // wraps.
            if (x > 0 && x + width > m_width) {
                x = 0;
                ++m_lines;
            }
            m_places.emplace_back(x, (m_lines - 1) * lineHeight());
            x += width + std::round(14 * d);
        }
    }

    std::vector<KanaState> m_states;
    std::vector<QPointF> m_places;
    int m_lines{1};
    double m_width{0};
};

} // namespace

KanaChartPage::KanaChartPage(std::shared_ptr<LearningProfile> profile)
    : m_profile(profile ? std::move(profile) : GameState::currentProfile) {}

// The listeners capture a bare this, so they are removed here too, for a page destroyed without
// dispose().
KanaChartPage::~KanaChartPage() {
    for (const auto& table : m_tables)
        table->removeEventListeners(this);
}

void KanaChartPage::init() {
    AbstractInfoDescriptionPage::init();
    m_header->setText(text(QStringLiteral("pages/kana-chart/title")));
    m_footer->hideButtonRight(true);
    m_scroll = container->addChild(std::make_shared<ScrollView>());
    // The description joins the scrolled content, so it moves along with the tables.
    m_scroll->addChildScroll(m_description);
    m_description->setText(text(QStringLiteral("pages/kana-chart/description")));

    LearningProfile* profile = m_profile.get();
    const ScriptInformation* script = GameState::script.get();
    // One reading of the clock serves every cell, so all states are judged at the same moment.
    const double now = Clock::wallMs();
    std::vector<KanaState> legendStates{KanaState::NeverSeen, KanaState::Learning, KanaState::Learned};
    if (profile && profile->usesSpacedReview())
        legendStates.push_back(KanaState::Due);
    m_legend = m_scroll->addChildScroll(std::make_shared<ChartLegend>(legendStates));
    // Without a profile or script the page keeps just its description and legend, and the loops
    // over m_tables have nothing to do.
    if (!profile || !script)
        return;

    const double d = AppUtils::getScreenDensityScale();
    for (KanaTable& table : KanaChart::tables(*script, *profile)) {
        std::vector<KanaState> states;
        QStringList romans;
        for (const auto& cell : table.cells) {
            // A gap in the table still gets a state and an empty romanization, which keeps both
            // lists in step with table.cells, index by index.
            states.push_back(cell ? KanaChart::stateOf(*profile, *cell, now) : KanaState::NeverSeen);
            romans << (cell ? cell->roman : QString());
        }
        auto title = m_scroll->addChildScroll(std::make_shared<TextSprite>(
            QString::fromLatin1(FontLibrary::HELVETICA_BOLD_CONDENSED), std::round(16 * d), 0x4A3A2C));
        title->setText(StringUtils::fillPlaceholders(
            text(QStringLiteral("pages/kana-chart/table-title")),
            {{u"[[alphabet]]", text(QStringLiteral("language/alphabets/") + table.alphabet)},
             {u"[[table]]", text(QStringLiteral("language/groups/") + table.id)}}));
        m_titles.push_back(std::move(title));
        // This has to follow the title: the table is moved into the sprite here, and the title
        // reads its alphabet and id.
        auto sprite = m_scroll->addChildScroll(
            std::make_shared<KanaTableSprite>(std::move(table), std::move(states), std::move(romans)));
        // The listener captures a raw pointer because a shared one would let the sprite keep
        // itself alive through its own listener.
        sprite->addEventListener(KanaTableSprite::EVENT_CELL_TAPPED, this,
                                 [this, raw = sprite.get()](const Event&) { openCard(*raw); });
        m_tables.push_back(std::move(sprite));
    }
}

void KanaChartPage::dispose() {
    for (const auto& table : m_tables)
        table->removeEventListeners(this);
    if (m_scroll)
        m_scroll->dispose();
    AbstractInfoDescriptionPage::dispose();
}

void KanaChartPage::openCard(const KanaTableSprite& table) {
    const int cell = table.tappedCell();
    // The range is tested before the cell is looked up. A gap in the table is a null cell and
    // opens nothing.
    if (cell < 0 || cell >= int(table.table().cells.size()) || !table.table().cells[std::size_t(cell)])
        return;
    // Passing m_profile on makes the card show the learner of this chart, even if the current
    // profile has changed since.
    if (PageViewer* viewer = PageViewer::getInstance())
        viewer->addPage(AbstractPage::make<KanaCardPage>(table.table().cells[std::size_t(cell)]->symbol, m_profile));
}

void KanaChartPage::redrawDescription() {
    if (!m_scroll)
        return;
    const double top = m_header->height();
    m_scroll->setPosition(0, top);
    m_scroll->setWidth(_width);
    // A page height of 100 with a header of 60 and a footer of 50 gives 0 instead of −10.
    m_scroll->setHeight(std::max(0.0, _height - top - m_footer->height()));

    const double pad = PADDING_EXTERNAL_H();
    const double width = _width - 2 * pad;
    const double d = AppUtils::getScreenDensityScale();
    m_description->setPosition(pad, PADDING_EXTERNAL_V());
    // The width is set before the height is read on the next line, since wrapping can change it.
    m_description->setWidth(width);
    double y = m_description->y() + m_description->height() + std::round(8 * d);
    // The cast relies on init() storing a ChartLegend in m_legend; that class is known in this
    // source file alone.
    auto* legend = static_cast<ChartLegend*>(m_legend.get());
    legend->setLegendWidth(width);
    legend->setPosition(pad, y);
    y += legend->legendHeight() + std::round(6 * d);
    // y is the running bottom edge of what has been placed. With density 1, y = 200 and a title 20
    // high, the title goes to 210 and its table to 236. The table's width is set before its height
    // is added.
    for (std::size_t i = 0; i < m_tables.size(); ++i) {
        y += std::round(10 * d);
        m_titles[i]->setPosition(pad, y);
        y += m_titles[i]->height() + std::round(6 * d);
        m_tables[i]->setTableWidth(width);
        m_tables[i]->setPosition(pad, y);
        y += m_tables[i]->tableHeight();
    }
    // Rounded up so that a fraction at the end of the column isn't cut off, with the padding of
    // the top repeated below the last table.
    m_scroll->setContentHeight(std::ceil(y + PADDING_EXTERNAL_V()));
}

} // namespace tessaru
