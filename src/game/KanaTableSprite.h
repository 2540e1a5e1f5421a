#pragma once

#include "display/Sprite.h"
#include "game/engine/KanaChart.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace tessaru {

// One table of the kana chart drawn as a grid of rounded cells, each with its kana and its
// romanization on the colour of the learner's state; gaps stay empty. The whole table is one node
// painted at once and kept as an image, so a long chart costs a few images to scroll. A tap on a
// cell dispatches EVENT_CELL_TAPPED; tappedCell() names it.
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
    [[nodiscard]] const KanaTable& table() const { return m_table; }
    // The cell under a point of this node's space, or -1 (outside or a gap).
    [[nodiscard]] int cellAt(QPointF local) const;
    [[nodiscard]] int tappedCell() const { return m_tapped; }
    [[nodiscard]] QRectF cellRect(int index) const;
    [[nodiscard]] KanaState stateOfCell(int index) const;

protected:
    void paintContent(QPainter& painter) const override;
    [[nodiscard]] QRectF contentBounds(bool withStrokes) const override;
    [[nodiscard]] bool hitTestContent(QPointF local, bool shape) const override;
    [[nodiscard]] bool prefersRasterCache(const QTransform& toDevice) const override;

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
