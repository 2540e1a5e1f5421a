#include "ui/MobileButtonList.h"

#include "ui/RenderUtils.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

MobileButtonList::MobileButtonList() {
    requestRedrawList();
}

MobileButtonList::~MobileButtonList() {
    RenderUtils::cancelLater(&m_rowsAhead);
    for (const auto& item : items)
        item->removeEventListeners(this);
}

void MobileButtonList::addItem(const std::shared_ptr<MobileButton>& button) {
    if (!button || m_rowsMode)
        return;
    // A button already in the list moves to its end, as addChild moves a child to the top.
    std::erase(items, button);
    addChildScroll(button);
    items.push_back(button);
    listenTo(*button);
    requestRedrawList();
}

void MobileButtonList::listenTo(MobileButton& button) {
    button.addEventListener(MobileButton::EVENT_TOUCH_CLICK, this,
                            [this](const Event& e) { forward(e, &MobileButtonList::onItemClick); });
    button.addEventListener(MobileButton::EVENT_TOUCH_LONG_CLICK, this,
                            [this](const Event& e) { forward(e, &MobileButtonList::onItemLongClick); });
    button.addEventListener(MobileButton::EVENT_TOUCH_SWIPE_HORIZONTAL, this,
                            [this](const Event& e) { forward(e, &MobileButtonList::onItemSwipeHorizontal); });
}

void MobileButtonList::setRows(int count, RowMaker make) {
    removeAllItems();
    m_rowsMode = true;
    m_makeRow = std::move(make);
    m_rows.assign(static_cast<std::size_t>(std::max(count, 0)), Row{});
    m_estimate = 0.0;
    m_measuredWidth = _width;
    placeRowTops();
    setListPosition(0.0);
    requestRedrawList();
}

int MobileButtonList::rowOf(const MobileButton* button) const {
    if (!button)
        return -1;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i].item.get() == button)
            return static_cast<int>(i);
    }
    return -1;
}

double MobileButtonList::rowTop(int row) {
    if (row < 0 || row >= rowCount())
        return 0.0;
    if (RenderUtils::hasFunction(this, &MobileButtonList::redrawList))
        redrawList();
    return m_rowTops[static_cast<std::size_t>(row)];
}

void MobileButtonList::removeItem(const MobileButton* button) {
    const auto found =
        std::find_if(items.begin(), items.end(), [button](const auto& item) { return item.get() == button; });
    if (found == items.end())
        return;
    // Keep the button alive until it is disposed and out of the list.
    const std::shared_ptr<MobileButton> item = *found;
    item->removeEventListeners(this);
    // The owner may have taken the button out of the list's content already.
    if (item->parent() == contentContainer.get())
        removeChildScroll(item.get());
    item->dispose();
    items.erase(std::find(items.begin(), items.end(), item));
    for (Row& row : m_rows) {
        if (row.item == item)
            row.item.reset();
    }
}

void MobileButtonList::removeAllItems() {
    while (!items.empty())
        removeItem(items.front().get());
    m_rows.clear();
    m_rowTops.clear();
    m_rowsMode = false;
    m_makeRow = nullptr;
}

void MobileButtonList::dispose() {
    RenderUtils::cancelLater(&m_rowsAhead);
    removeAllItems();
    ScrollView::dispose();
}

void MobileButtonList::requestRedrawList() {
    RenderUtils::addFunction(this, &MobileButtonList::redrawList);
}

void MobileButtonList::redrawWidth() {
    ScrollView::redrawWidth();
    requestRedrawList();
}

void MobileButtonList::redrawHeight() {
    ScrollView::redrawHeight();
    requestRedrawList();
}

void MobileButtonList::onContentPlaced() {
    // A scroll brings other rows near the view.
    if (m_rowsMode && !m_layingOut)
        requestRedrawList();
}

void MobileButtonList::redrawList() {
    if (m_rowsMode) {
        redrawRows();
        return;
    }
    double y = 0.0;
    for (const auto& item : items) {
        item->setX(0.0);
        item->setY(y);
        item->setWidth(_width);
        y += item->height();
    }
    setContentHeight(std::ceil(y));
}

double MobileButtonList::scrollTop() const {
    return std::round(listPosition() * std::max(0.0, static_cast<double>(contentHeight()) - _height));
}

int MobileButtonList::rowAt(double y) const {
    if (m_rows.empty())
        return 0;
    // m_rowTops[i + 1] is the bottom of row i.
    const auto after = std::upper_bound(m_rowTops.begin() + 1, m_rowTops.end(), y);
    return std::min(static_cast<int>(after - m_rowTops.begin()) - 1, rowCount() - 1);
}

void MobileButtonList::placeRowTops() {
    m_rowTops.resize(m_rows.size() + 1);
    double y = 0.0;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_rowTops[i] = y;
        y += m_rows[i].height >= 0.0 ? m_rows[i].height : m_estimate;
    }
    m_rowTops[m_rows.size()] = y;
}

void MobileButtonList::makeRow(int row) {
    Row& slot = m_rows[static_cast<std::size_t>(row)];
    std::shared_ptr<MobileButton> item = m_makeRow ? m_makeRow(row) : nullptr;
    if (!item)
        item = std::make_shared<MobileButton>();
    // Children stay in row order, so that keys visit the rows top to bottom.
    int index = contentContainer->numChildren();
    for (std::size_t next = static_cast<std::size_t>(row) + 1; next < m_rows.size(); ++next) {
        if (m_rows[next].item) {
            index = contentContainer->getChildIndex(m_rows[next].item.get());
            break;
        }
    }
    contentContainer->addChildAt(item, index);
    listenTo(*item);
    item->setX(0.0);
    item->setWidth(_width);
    slot.item = std::move(item);
}

void MobileButtonList::releaseRow(Row& row) {
    const std::shared_ptr<MobileButton> item = std::move(row.item);
    item->removeEventListeners(this);
    if (item->parent() == contentContainer.get())
        removeChildScroll(item.get());
    item->dispose();
}

void MobileButtonList::redrawRows() {
    m_layingOut = true;
    const int count = rowCount();
    if (_width != m_measuredWidth) {
        // Heights measured at another width no longer hold.
        for (Row& row : m_rows)
            row.height = -1.0;
        m_estimate = 0.0;
        m_measuredWidth = _width;
    }
    double top = scrollTop();
    // The row at the top of the view keeps its place on screen while rows above it are measured.
    // (Before the first measure every row is 0 high and the top row is the first.)
    const int anchor = count > 0 && m_estimate > 0.0 ? rowAt(top) : 0;
    const double anchorOffset = count > 0 ? m_rowTops[static_cast<std::size_t>(anchor)] - top : 0.0;
    const double margin = std::max(_height, 1.0);
    // A few rows are made a frame, those in view first, then those below and above it, so that
    // opening or a jump costs a row or two in its frame, whatever the length of the list. The first
    // layout makes one: its frame also shows the new page.
    int spare = m_estimate > 0.0 ? ROWS_PER_FRAME : 1;
    bool deferred = false;
    for (int pass = 0; pass < 8 && count > 0; ++pass) {
        bool measured = false;
        auto measure = [&](int r) {
            Row& row = m_rows[static_cast<std::size_t>(r)];
            if (!row.item) {
                if (m_estimate > 0.0 && spare <= 0) {
                    deferred = true;
                    return;
                }
                --spare;
                makeRow(r);
            }
            row.item->setWidth(_width);
            const double h = std::max(1.0, row.item->height());
            if (h != row.height) {
                row.height = h;
                measured = true;
            }
            if (m_estimate <= 0.0)
                m_estimate = h;
        };
        if (m_estimate <= 0.0)
            measure(std::clamp(anchor, 0, count - 1));
        if (measured)
            placeRowTops();
        const auto visit = [&](int from, double untilY) {
            for (int r = from; r < count && m_rowTops[static_cast<std::size_t>(r)] < untilY; ++r)
                measure(r);
        };
        const int firstInView = rowAt(top);
        visit(firstInView, top + _height);
        visit(rowAt(top + _height), top + _height + margin);
        visit(rowAt(top - margin), m_rowTops[static_cast<std::size_t>(firstInView)]);
        if (!measured)
            break;
        placeRowTops();
        const double travel = std::max(0.0, m_rowTops.back() - _height);
        top = std::clamp(m_rowTops[static_cast<std::size_t>(anchor)] - anchorOffset, 0.0, travel);
    }
    // Far rows go; the rest take their places.
    const double keep = ROWS_KEPT_VIEWS * margin;
    items.clear();
    for (int r = 0; r < count; ++r) {
        Row& row = m_rows[static_cast<std::size_t>(r)];
        if (!row.item)
            continue;
        const double rowTopY = m_rowTops[static_cast<std::size_t>(r)];
        if (rowTopY + row.height < top - keep || rowTopY > top + _height + keep) {
            releaseRow(row);
            continue;
        }
        row.item->setY(rowTopY);
        items.push_back(row.item);
    }
    const double total = count > 0 ? m_rowTops.back() : 0.0;
    setContentHeight(std::ceil(total));
    const double travel = contentHeight() - _height;
    if (travel > 0.0)
        setListPosition(top / travel);
    m_layingOut = false;
    if (deferred)
        RenderUtils::addFunctionLater(&m_rowsAhead, this, &MobileButtonList::requestRedrawList, 1);
}

// The call through the member pointer is still virtual, so a subclass's override of the hook runs.
void MobileButtonList::forward(const Event& event, void (MobileButtonList::*hook)(MobileButton&)) {
    if (auto* button = dynamic_cast<MobileButton*>(event.target))
        (this->*hook)(*button);
}

} // namespace tessaru
