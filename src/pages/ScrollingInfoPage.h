#pragma once

#include "pages/AbstractInfoDescriptionPage.h"
#include "ui/ScrollView.h"

#include <memory>

namespace tessaru {

// An information page whose content scrolls between header and footer: a scroll view as wide as
// the page holding the description at the top, within the page margins, and whatever the page adds
// below it with addContent().
class ScrollingInfoPage : public AbstractInfoDescriptionPage {
public:
    [[nodiscard]] const std::shared_ptr<ScrollView>& scrollContainer() const { return m_scrollContainer; }

    // Disposes the scroll view, then the base.
    void dispose() override;

protected:
    // Makes the scroll view and moves the description into it; overrides call the base first.
    void init() override;

    template <class T> std::shared_ptr<T> addContent(std::shared_ptr<T> node) {
        return m_scrollContainer->addChildScroll(std::move(node));
    }

    // Places the view and the description, lays out the rest and sets the scrollable height.
    void redrawDescription() override;
    // Lays out what follows the description, whose bottom is at `descriptionBottom` (content units);
    // returns where the content ends, before the closing margin. The base adds nothing.
    virtual double layoutContent(double descriptionBottom) { return descriptionBottom; }
    // Runs the layout again (after the content changed its size).
    void relayout() { redrawDescription(); }

    std::shared_ptr<ScrollView> m_scrollContainer;
};

} // namespace tessaru
