#pragma once

#include "display/Sprite.h"
#include "game/engine/KanaChart.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace tessaru {

// One table of the kana chart drawn as a grid of rounded cells, each with its kana and its
// romanization on the colour of the learner's state; gaps stay empty. Each row is a node of its own,
// painted once and kept as an image, so a long chart scrolls as images and rasterizes a row only as
// it comes into view. A tap on a cell dispatches EVENT_CELL_TAPPED; tappedCell() names it.
class KanaTableSprite : public Sprite {
public:
    static constexpr const char* EVENT_CELL_TAPPED = "OnCellTapped";

    struct Colors {
        uint32_t fill;
        uint32_t edge;
        uint32_t text;
    };
    [[nodiscard]] static Colors colorsOf(KanaState state);

    KanaTableSprite(KanaTable table, std::vector<KanaState> states, QStringList romanizations);
    ~KanaTableSprite() override;

    // Lays the cells out across that width; the height follows.
    void setTableWidth(double width);
    [[nodiscard]] double tableHeight() const;
    [[nodiscard]] double tableWidth() const { return m_width; }
    [[nodiscard]] const KanaTable& table() const { return m_table; }
    // The cell under a point of this node's space, or -1 (outside or a gap).
    [[nodiscard]] int cellAt(QPointF local) const;
    [[nodiscard]] int tappedCell() const { return m_tapped; }
    [[nodiscard]] QRectF cellRect(int index) const;
    [[nodiscard]] KanaState stateOfCell(int index) const;

    // Paints the cells of one row, in this table's space.
    void paintRow(QPainter& painter, int row) const;

protected:
    [[nodiscard]] QRectF contentBounds(bool withStrokes) const override;
    [[nodiscard]] bool hitTestContent(QPointF local, bool shape) const override;

private:
    [[nodiscard]] double cellWidth() const;
    [[nodiscard]] double cellHeight() const;
    [[nodiscard]] double gap() const;

    KanaTable m_table;
    std::vector<KanaState> m_states;
    QStringList m_romanizations;
    double m_width{0.0};
    int m_tapped{-1};
};

} // namespace tessaru
