#pragma once

#include "pages/AbstractPage.h"
#include "pages/PageViewer.h"
#include "platform/HeadlessHost.h"

#include <QPointF>

#include <memory>

namespace tessaru::gallery {

// The phone of the page screenshots, in density units.
inline constexpr double PHONE_WIDTH = 360;
inline constexpr double PHONE_HEIGHT = 780;

// Fills the string list from the assets when it is still empty.
void loadStrings();
// Makes the device a 360 × 780 phone at the density and forgets the images made for another.
void usePhone(double density);

// A headless phone screen at the density with a page viewer filling it.
struct PageScene {
    explicit PageScene(double density);
    ~PageScene();
    PageScene(const PageScene&) = delete;
    PageScene& operator=(const PageScene&) = delete;

    // Adds a page and runs `ms` from the start of its slide (which starts once it is rasterized;
    // the first page shows at once).
    template <class T> std::shared_ptr<T> show(double ms) {
        auto page = AbstractPage::make<T>();
        addAndRun(page, ms);
        return page;
    }
    [[nodiscard]] static QPointF centreOf(const DisplayObject& node);

    HeadlessHost host;
    std::shared_ptr<PageViewer> viewer;

private:
    void addAndRun(const std::shared_ptr<AbstractPage>& page, double ms);
};

} // namespace tessaru::gallery
