/*
 * Builds the gallery page of the scroll view: a heading, a note and a framed list of sixteen
 * tappable rows, moved away from its start. The layout runs from top to bottom with y as the
 * running offset, and margins and row heights grow with the density. Rows come from makeRow and
 * are placed by their own offset inside the view. The final y is both the height of the background
 * and the height returned with the page.
 */
#include "GalleryKit.h"

#include "ui/Box.h"
#include "ui/EmptyMobileButton.h"
#include "ui/ImageLibrary.h"
#include "ui/ScrollView.h"
#include "ui/StyledTextSprite.h"
#include "ui/TextSpriteAlign.h"

#include <cmath>

namespace tessaru::gallery {

namespace {
constexpr uint32_t INK = 0x3B2A1E;

// One entry of a list: a styled name over a thin rule, tappable as a whole.
std::shared_ptr<EmptyMobileButton> makeRow(const QString& markup, double width, double height) {
    const double d = density();
    auto row = std::make_shared<EmptyMobileButton>();
    row->setWidth(width);
    row->setHeight(height);
    // Text and rule both go in at index 0, so they lie below whatever the button already holds,
    // and the rule below the text.
    auto text = row->addChildAt(std::make_shared<StyledTextSprite>(), 0);
    text->setText(markup);
    text->setBlockAlignVertical(TextSpriteAlign::Middle);
    text->setPosition(std::round(16 * d), height / 2);
    // Leaves the same margin on both sides: for a width of 1080 at density 3 the rule is 1080 - 2
    // × 48 = 984 wide and 3 thick. The lower limit keeps it from vanishing at small densities.
    auto rule = row->addChildAt(
        std::make_shared<Box>(width - 2 * std::round(16 * d), std::max(1.0, std::round(d)), 0xB9A27F), 0);
    rule->setPosition(std::round(16 * d), height - rule->height());
    rule->setAlpha(0.6);
    return row;
}
} // namespace

Page buildScroll(double width) {
    const double d = density();
    const double m = std::round(16 * d);
    auto page = std::make_shared<Sprite>();
    double y = m;
    y += addHeading(*page, QStringLiteral("Scroll view"), m, y, INK, width - 2 * m) + m / 2;
    auto note = page->addChild(std::make_shared<StyledTextSprite>(0.9));
    note->setWidth(width - 2 * m);
    note->setText(QStringLiteral("Drag past the threshold to scroll, flick to fling. The indicator on the right "
                                 "shows where the view lies; one row is pressed."));
    note->setPosition(m, y);
    y += note->height() + m / 2;

    const double rowHeight = std::round(52 * d);
    // The half row leaves one entry cut off when the list is at its start, a hint that it goes on.
    const double viewHeight = rowHeight * 7.5;
    // One pixel taller than the paper at the top and at the bottom. The paper is added after it
    // and covers the rest, so only two thin lines remain.
    auto frame = page->addChild(std::make_shared<Box>(width, viewHeight + 2, 0xB9A27F));
    frame->setY(y - 1);
    frame->setAlpha(0.5);
    auto paper = page->addChild(std::make_shared<Box>(width, viewHeight, 0xFBF4E6));
    paper->setY(y);
    auto view = page->addChild(std::make_shared<ScrollView>());
    view->setY(y);
    view->setWidth(width);
    view->setHeight(viewHeight);
    // Keeps the indicator in the picture even though nothing is being scrolled.
    view->setAutoHideSlider(false);

    const QString names[] = {
        QStringLiteral("Aiko"),  QStringLiteral("Ben"),    QStringLiteral("Chiyo"), QStringLiteral("Daisuke"),
        QStringLiteral("Emi"),   QStringLiteral("Fumiko"), QStringLiteral("Goro"),  QStringLiteral("Hana"),
        QStringLiteral("Isamu"), QStringLiteral("Jun"),    QStringLiteral("Kenji"), QStringLiteral("Laura"),
        QStringLiteral("Mika"),  QStringLiteral("Noriko"), QStringLiteral("Osamu"), QStringLiteral("Piet")};
    const QString methods[] = {QStringLiteral("read, hiragana"), QStringLiteral("write, katakana"),
                               QStringLiteral("read, both kana")};
    double rowY = 0;
    int i = 0;
    for (const QString& name : names) {
        // The three methods repeat down the list: row 6, "Goro", gets 6 % 3 = 0, "read, hiragana",
        // and is also the pressed one.
        auto row = view->addChildScroll(
            makeRow(QStringLiteral("%1 <small>(%2)</small>").arg(name, methods[i % 3]), width, rowHeight));
        row->setY(rowY);
        if (i == 6)
            keepPressed(*row);
        rowY += rowHeight;
        ++i;
    }
    // Set before the list is moved. At density 1 the content is 16 × 52 = 832 high against a view
    // of 390, which leaves 442 to scroll.
    view->setContentHeight(rowY);
    view->setListPosition(0.3);
    y += viewHeight + m;

    // Comes last because the height of the page is known only now.
    addBackground(*page, ImageLibrary::BACKGROUND_DIRTY_PAPER, width, y);
    return {page, y};
}

} // namespace tessaru::gallery
