/*
 * Builds the gallery page of buttons: menu tiles, footer bars, form buttons on a card and an empty
 * button held down. The page is laid out from top to bottom with a running y in pixels; each
 * section adds its own height and a margin, so a change in one moves those below it. Units are
 * multiplied by the density, and the width is given by the caller. The final y is both the height
 * of the background and the height returned with the page.
 */
#include "GalleryKit.h"

#include "ui/EmptyMobileButton.h"
#include "ui/FormButton.h"
#include "ui/IconTextButton.h"
#include "ui/ImageLibrary.h"
#include "ui/MainMenuButton.h"
#include "ui/RoundedBox.h"
#include "ui/SymbolLibrary.h"

#include <cmath>

namespace tessaru::gallery {

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
// Text on the light card; the labels straight on the wood are white.
constexpr uint32_t INK = 0x3B2A1E;

// A footer bar with a back and a next button in the given states.
double addFooter(Sprite& page, double y, double width, double backEnabled, double nextPressed) {
    // Returns the bar's height so that the caller can move y on. The two states are amounts, with
    // 0 for off and 1 for fully on.
    const double d = density();
    const double height = std::round(44 * d);
    auto bar = page.addChild(std::make_shared<Sprite>());
    bar->setY(y);
    if (auto picture = ImageLibrary::create(ImageLibrary::BACKGROUND_FOOTER)) {
        picture->setSmoothing(true);
        // Each axis gets its own scale, so the picture fills the bar exactly, whatever its
        // proportions.
        picture->setScaleX(width / picture->pixelWidth());
        picture->setScaleY(height / picture->pixelHeight());
        bar->addChild(picture);
    }
    auto back = bar->addChild(std::make_shared<IconTextButton>(
        SymbolLibrary::create(SymbolLibrary::ICON_BRACKET_PREVIOUS), QStringLiteral("Back")));
    back->setHeight(height);
    back->setEnabled(backEnabled);
    auto next = bar->addChild(std::make_shared<IconTextButton>(SymbolLibrary::create(SymbolLibrary::ICON_BRACKET_NEXT),
                                                               QStringLiteral("Next"), true));
    next->setHeight(height);
    if (nextPressed > 0)
        keepPressed(*next, nextPressed);
    // Icon-text buttons size themselves when they reach the stage; place the right one then.
    next->addEventListener(QStringLiteral("addedToStage"), next.get(),
                           [n = next.get(), width](const Event&) { n->setX(width - n->width()); });
    return height;
}

} // namespace

Page buildButtons(double width) {
    const double d = density();
    const double m = std::round(16 * d);
    auto page = std::make_shared<Sprite>();
    double y = m;

    y += addHeading(*page, QStringLiteral("Main menu buttons"), m, y, WHITE, width - 2 * m) + m;
    // The density cancels out: 1080 pixels at density 3 and 360 at density 1 both give 360 / 640 *
    // 2.25, about 1.27.
    const double textScale = (width / d) / 640 * 2.25;
    // Three tiles share the width less four margins, two at the sides and two between. With a
    // width of 360 and m = 16 that is 296 / 3, rounded down to 98.
    const double tile = std::floor((width - 4 * m) / 3);
    struct Tile {
        const char* icon;
        const char* caption;
        const char* state;
        double enabled;
        double pressed;
    };
    const Tile tiles[] = {{SymbolLibrary::ICON_PLAY, "Continue", "normal", 1, 0},
                          {SymbolLibrary::ICON_PLUS, "New game", "pressed", 1, 1},
                          {SymbolLibrary::ICON_INFO, "About", "disabled", 0, 0}};
    for (int i = 0; i < 3; ++i) {
        auto button = page->addChild(std::make_shared<MainMenuButton>(SymbolLibrary::create(tiles[i].icon),
                                                                      QString::fromUtf8(tiles[i].caption)));
        button->setContentScale(0.65 * textScale);
        // With those numbers the tiles start at 16, 130 and 244; the last ends at 342, inside the
        // right margin at 344.
        button->setPosition(m + i * (tile + m), y);
        button->setWidth(tile);
        button->setHeight(tile);
        button->setEnabled(tiles[i].enabled);
        if (tiles[i].pressed > 0)
            keepPressed(*button, tiles[i].pressed);
        addLabel(*page, QString::fromLatin1(tiles[i].state), m + i * (tile + m) + tile / 2, y + tile + 6 * d, WHITE,
                 true);
    }
    // The 24 units make room for the state labels, which start 6 units below the tiles.
    y += tile + 24 * d + m;

    y += addHeading(*page, QStringLiteral("Footer buttons"), m, y, WHITE, width - 2 * m) + m / 2;
    addLabel(*page, QStringLiteral("normal · pressed"), width / 2, y, WHITE, true);
    y += 16 * d;
    // The label above names the states from left to right: Back is enabled, Next is held pressed.
    y += addFooter(*page, y, width, 1, 1) + m / 2;
    addLabel(*page, QStringLiteral("disabled · normal"), width / 2, y, WHITE, true);
    y += 16 * d;
    y += addFooter(*page, y, width, 0, 0) + m;

    y += addHeading(*page, QStringLiteral("Form buttons"), m, y, WHITE, width - 2 * m) + m;
    // Added before the buttons so that it lies behind them. Its height of 10 is provisional, as
    // the rows are not yet known; the real one is set after the last button.
    auto card = page->addChild(std::make_shared<RoundedBox>(width - 2 * m, 10, 0xFBF4E6, 8 * d));
    card->setPosition(m, y);
    DropShadowFilter shadow;
    shadow.distance = 2 * d;
    shadow.angle = 90;
    shadow.alpha = 0.45;
    shadow.blurX = shadow.blurY = 8 * d;
    card->setFilters({shadow});
    // A separate position inside the card, so that y keeps the card's top for working out its
    // height.
    double cy = y + m;
    double x = 2 * m;
    // The card spans m to width - m, and a further margin inside it leaves 2 * m to width - 2 * m
    // for the buttons.
    const double right = width - 2 * m;
    // Three in a row where they fit at their natural size; a button that does not fit starts a row.
    const double share = std::floor((right - 2 * m - 2 * m) / 3);
    struct Form {
        const char* caption;
        const char* state;
        double enabled;
        double pressed;
    };
    const Form forms[] = {{"OK", "normal", 1, 0}, {"Cancel", "pressed", 1, 1}, {"Delete", "disabled", 0, 0}};
    double rowHeight = 0;
    for (const Form& f : forms) {
        auto button = page->addChild(std::make_shared<FormButton>(QString::fromUtf8(f.caption)));
        // A button is never narrower than its natural width. At width 360 and density 1 share is
        // 88, so the minimum is 72; on a narrow page share takes over and keeps three in a row
        // where the captions allow.
        button->setWidth(std::max(button->width(), std::min(72 * d, share)));
        // The first test keeps a button that is too wide even for an empty row from wrapping,
        // which would only leave a gap above it.
        if (x > 2 * m && x + button->width() > right) {
            x = 2 * m;
            cy += rowHeight + 20 * d;
        }
        button->setPosition(x, cy);
        button->setEnabled(f.enabled);
        if (f.pressed > 0)
            keepPressed(*button, f.pressed);
        addLabel(*page, QString::fromLatin1(f.state), x + button->width() / 2, cy + button->height() + 4 * d, INK,
                 false);
        x += button->width() + m;
        // The tallest button so far, not reset at a new row. The 20 units added to it leave room
        // for the state label below the button.
        rowHeight = std::max(rowHeight, button->height());
    }
    // Closes the last row, which the loop leaves open.
    cy += rowHeight + 20 * d;
    auto wide = page->addChild(std::make_shared<FormButton>(QStringLiteral("Stretched to the menu's width")));
    wide->setPosition(2 * m, cy);
    wide->setWidth(width - 4 * m);
    cy += wide->height() + m;
    // By now cy includes the bottom margin, so the difference is the card's full height. The next
    // section starts one margin below it.
    card->setHeight(cy - y);
    y = cy + m;

    y += addHeading(*page, QStringLiteral("Empty button, pressed"), m, y, WHITE, width - 2 * m) + m;
    auto area = page->addChild(std::make_shared<EmptyMobileButton>());
    area->setPosition(m, y);
    area->setWidth(width - 2 * m);
    area->setHeight(std::round(40 * d));
    keepPressed(*area, 0.8);
    y += area->height() + 4 * d;
    // The caption may wrap within the given width, so its measured height is what moves y on.
    auto caption = addLabel(*page, QStringLiteral("an invisible tap area: only its highlight shows"), width / 2, y,
                            WHITE, true, width - 2 * m);
    y += caption->height() + m;

    // Comes last because only now is the height of the whole page known.
    addBackground(*page, ImageLibrary::BACKGROUND_WOOD, width, y);
    return {page, y};
}

} // namespace tessaru::gallery
