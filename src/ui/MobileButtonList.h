#pragma once

#include "ui/MobileButton.h"
#include "ui/ScrollView.h"

#include <functional>
#include <memory>
#include <vector>

namespace tessaru {

// A scroll view that stacks MobileButtons top to bottom at the list's width and routes their tap,
// long-tap and swipe events to the hooks below. Layout is deferred to the next render.
// The buttons are either added one by one, or made on demand from a row count (setRows): then only
// the rows near the view exist, so a list of any length costs what a screenful does.
class MobileButtonList : public ScrollView {
public:
    using RowMaker = std::function<std::shared_ptr<MobileButton>(int row)>;

    MobileButtonList();
    ~MobileButtonList() override;

    // Replaces the content with `count` rows made on demand: `make(row)` is asked for a row once it
    // comes within a view's height of the viewport (ROWS_PER_FRAME a frame, those in view first), and
    // rows further than ROWS_KEPT_VIEWS views away are let go (disposed). Rows not yet measured count as tall as the
    // first one measured; the rows in view keep their place on screen when a measure above them changes the content's
    // height.
    void setRows(int count, RowMaker make);
    [[nodiscard]] int rowCount() const { return static_cast<int>(m_rows.size()); }
    // The row a button made by setRows stands for, or -1.
    [[nodiscard]] int rowOf(const MobileButton* button) const;
    // The top of a row in the content (its measured or estimated place); lays the list out first.
    [[nodiscard]] double rowTop(int row);
    static constexpr double ROWS_KEPT_VIEWS = 2.0;
    // Rows made in one frame, at most (one in the first layout; the rows of a view come in over the next
    // frames).
    static constexpr int ROWS_PER_FRAME = 2;

    // Adds the button at the end (a button already in the list moves there).
    void addItem(const std::shared_ptr<MobileButton>& button);
    // Stops listening, takes the button out and disposes it; the list is not laid out again.
    void removeItem(const MobileButton* button);
    void removeAllItems();
    // The buttons that exist, top to bottom (with setRows, only the rows near the view).
    [[nodiscard]] const std::vector<std::shared_ptr<MobileButton>>& getItems() const { return items; }

    void dispose() override;
    void requestRedrawList();

protected:
    void redrawWidth() override;
    void redrawHeight() override;
    void onContentPlaced() override;
    // Empty hooks for subclasses; the button is the one that sent the event.
    virtual void onItemClick(MobileButton& button) { (void)button; }
    virtual void onItemLongClick(MobileButton& button) { (void)button; }
    virtual void onItemSwipeHorizontal(MobileButton& button) { (void)button; }

    std::vector<std::shared_ptr<MobileButton>> items;

private:
    struct Row {
        std::shared_ptr<MobileButton> item;
        double height{-1.0}; // -1 until measured at the list's width
    };

    void redrawList();
    void redrawRows();
    void listenTo(MobileButton& button);
    void makeRow(int row);
    void releaseRow(Row& row);
    void placeRowTops();
    // The first row whose bottom lies below `y` (content units).
    [[nodiscard]] int rowAt(double y) const;
    [[nodiscard]] double scrollTop() const;
    void forward(const Event& event, void (MobileButtonList::*hook)(MobileButton&));

    bool m_rowsMode{false};
    RowMaker m_makeRow;
    std::vector<Row> m_rows;
    // m_rowTops[i] is the top of row i; one more entry holds the content's height.
    std::vector<double> m_rowTops;
    double m_estimate{0.0};
    double m_measuredWidth{-1.0};
    bool m_layingOut{false};
    // The key of the request for the next frame's rows around the view.
    bool m_rowsAhead{false};
};

} // namespace tessaru
