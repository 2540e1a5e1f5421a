/*
 * Draws one kana table as a grid of cells and turns a click into a cell index. The constructor
 * evens out the states and romanizations against the cells and adds a child node per row, but the
 * grid has no size until setTableWidth gives it a width, from which gap, cell size and height are
 * derived. A row node holds no cell data: it calls back into paintRow of its table. A click is
 * resolved by cellAt, kept in m_tapped and then announced by EVENT_CELL_TAPPED.
 */
#include "game/KanaTableSprite.h"

#include "display/DisplayEvents.h"
#include "ui/FontLibrary.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {
// Cells of a five-column table are a little taller than wide; other tables keep that height.
constexpr double CELL_HEIGHT_OF_WIDTH = 1.08;
// Share of the table's width; at a width of 500 the gap is 6.
constexpr double GAP_OF_WIDTH = 0.012;

// One row of a table, drawn by the table and kept as an image of its own.
class KanaRowSprite : public DisplayObject {
public:
    KanaRowSprite(const KanaTableSprite& table, int row) : m_table(table), m_row(row) {}
    void changed() { invalidateContent(); }

protected:
    // paintRow draws in the table's space while this node sits at its row's top, so the shift
    // takes the node's own position back out. A row placed at y = 108.8 has its cells drawn at
    // 108.8 - 108.8 = 0 here.
    void paintContent(QPainter& painter) const override {
        painter.save();
        painter.translate(-x(), -y());
        m_table.paintRow(painter, m_row);
        painter.restore();
    }
    // The first cell of the row gives the height, which is the same for every row; the width is
    // the table's, even where the last cells are gaps.
    [[nodiscard]] QRectF contentBounds(bool) const override {
        const QRectF first = m_table.cellRect(m_row * m_table.table().columns);
        return {0.0, 0.0, m_table.tableWidth(), first.height()};
    }
    [[nodiscard]] bool prefersRasterCache(const QTransform&) const override { return true; }

private:
    // A plain reference: the row must not outlive its table.
    const KanaTableSprite& m_table;
    int m_row;
};

} // namespace

KanaTableSprite::Colors KanaTableSprite::colorsOf(KanaState state) {
    switch (state) {
    case KanaState::NeverSeen:
        return {0xF4EDE1, 0xD9CCB6, 0x8C7C69};
    case KanaState::Learning:
        return {0xF6D58E, 0xD9A94A, 0x3A2A1C};
    case KanaState::Learned:
        return {0xB5D69E, 0x7FAE66, 0x24361A};
    case KanaState::Due:
        return {0xF0A98F, 0xCF6F52, 0x3D1D12};
    }
    // Reached only by a value outside the enumerators; it gets the NeverSeen colours.
    return {0xF4EDE1, 0xD9CCB6, 0x8C7C69};
}

KanaTableSprite::KanaTableSprite(KanaTable table, std::vector<KanaState> states, QStringList romanizations)
    : m_table(std::move(table)), m_states(std::move(states)), m_romanizations(std::move(romanizations)) {
    // paintRow indexes both lists by cell without a check, so they need an entry for each cell:
    // missing states become NeverSeen, surplus ones are cut, missing romanizations become empty.
    m_states.resize(m_table.cells.size(), KanaState::NeverSeen);
    while (m_romanizations.size() < qsizetype(m_table.cells.size()))
        m_romanizations << QString();
    setUseHandCursor(true);
    for (int row = 0; row < m_table.rows(); ++row) {
        auto node = addChild(std::make_shared<KanaRowSprite>(*this, row));
        // Rows let the pointer through, so that the table itself is what gets clicked.
        node->setMouseEnabled(false);
    }
    addEventListener(MouseEvent::CLICK, this, [this](const Event&) {
        const int cell = cellAt(QPointF(mouseX(), mouseY()));
        if (cell < 0)
            return;
        // Stored before the dispatch, because listeners read tappedCell() while they handle the
        // event.
        m_tapped = cell;
        dispatchEvent(EVENT_CELL_TAPPED);
    });
}

KanaTableSprite::~KanaTableSprite() {
    removeEventListener(MouseEvent::CLICK, this);
}

void KanaTableSprite::setTableWidth(double width) {
    // An unchanged width returns early and so keeps the row images already made.
    if (width == m_width)
        return;
    m_width = width;
    invalidateContent();
    for (int row = 0; row < int(children().size()); ++row) {
        // The cast and the index rely on the children being the row nodes only, in row order, as
        // the constructor added them.
        auto* node = static_cast<KanaRowSprite*>(children()[std::size_t(row)].get());
        node->setPosition(0.0, cellRect(row * std::max(1, m_table.columns)).top());
        node->changed();
    }
}

double KanaTableSprite::gap() const {
    return std::max(2.0, std::round(m_width * GAP_OF_WIDTH));
}

// The gaps lie between columns only, one fewer than the columns: at width 500 and gap 6, five
// columns give (500 - 24) / 5 = 95.2.
double KanaTableSprite::cellWidth() const {
    const int columns = std::max(1, m_table.columns);
    return (m_width - gap() * (columns - 1)) / columns;
}

// Computed as if there were five columns, whatever the table has, so tables of equal width share
// one row height: at width 500, 95.2 * 1.08 = 102.8.
double KanaTableSprite::cellHeight() const {
    return (m_width - gap() * 4) / 5 * CELL_HEIGHT_OF_WIDTH;
}

double KanaTableSprite::tableHeight() const {
    const int rows = m_table.rows();
    return rows > 0 ? rows * cellHeight() + (rows - 1) * gap() : 0.0;
}

// Cells are numbered row by row: with five columns, index 7 is row 1, column 2.
QRectF KanaTableSprite::cellRect(int index) const {
    const int columns = std::max(1, m_table.columns);
    const int row = index / columns;
    const int column = index % columns;
    return {column * (cellWidth() + gap()), row * (cellHeight() + gap()), cellWidth(), cellHeight()};
}

// Points in the space between cells match no rectangle, and empty cells are skipped, so both give
// -1.
int KanaTableSprite::cellAt(QPointF local) const {
    for (int i = 0; i < int(m_table.cells.size()); ++i) {
        if (m_table.cells[std::size_t(i)] && cellRect(i).contains(local))
            return i;
    }
    return -1;
}

KanaState KanaTableSprite::stateOfCell(int index) const {
    return index >= 0 && index < int(m_states.size()) ? m_states[std::size_t(index)] : KanaState::NeverSeen;
}

QRectF KanaTableSprite::contentBounds(bool withStrokes) const {
    (void)withStrokes;
    return {0.0, 0.0, m_width, tableHeight()};
}

// The whole rectangle takes the pointer, gaps included; the click listener drops what cellAt does
// not resolve.
bool KanaTableSprite::hitTestContent(QPointF local, bool shape) const {
    (void)shape;
    return contentBounds(false).contains(local);
}

void KanaTableSprite::paintRow(QPainter& painter, int row) const {
    if (m_width <= 0.0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = cellHeight();
    const QFont kanaFont = FontLibrary::paintFont(QString::fromLatin1(FontLibrary::MS_MINCHO), h * 0.56);
    const QFont romanFont = FontLibrary::paintFont(QString::fromLatin1(FontLibrary::DROID_SANS), h * 0.24);
    const double edge = std::max(1.0, h * 0.02);
    const int columns = std::max(1, m_table.columns);
    // The last row may be short, so the end is capped at the number of cells.
    for (int i = row * columns; i < std::min(int(m_table.cells.size()), (row + 1) * columns); ++i) {
        const auto& character = m_table.cells[std::size_t(i)];
        if (!character)
            continue;
        // Inset by half the pen's width, since the outline is stroked around its path; it thus
        // stays within the cell and the row's bounds.
        const QRectF cell = cellRect(i).adjusted(edge / 2, edge / 2, -edge / 2, -edge / 2);
        const Colors colors = colorsOf(m_states[std::size_t(i)]);
        painter.setPen(QPen(QColor::fromRgb(colors.edge), edge));
        painter.setBrush(QColor::fromRgb(colors.fill));
        painter.drawRoundedRect(cell, h * 0.12, h * 0.12);
        painter.setPen(QColor::fromRgb(colors.text));
        painter.setFont(kanaFont);
        // The kana takes the band from 0.06 to 0.66 of the cell's height, the romanization the one
        // from 0.64 to 0.94.
        painter.drawText(QRectF(cell.left(), cell.top() + h * 0.06, cell.width(), h * 0.6), Qt::AlignCenter,
                         character->symbol);
        painter.setFont(romanFont);
        painter.drawText(QRectF(cell.left(), cell.top() + h * 0.64, cell.width(), h * 0.3), Qt::AlignCenter,
                         m_romanizations[i]);
    }
    painter.restore();
}

} // namespace tessaru
