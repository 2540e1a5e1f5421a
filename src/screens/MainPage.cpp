/*
 * Builds a menu of a title, a line and three buttons over a wood background, and sizes all of it
 * from the page's width and height. Creation only gives provisional sizes; each change of width or
 * height runs the whole layout again, which also requests wood of the new size. The wood may still
 * be in painting, so a frame callback registered under this page polls for it, and that
 * registration doubles as the sign that the background is pending. Clicks lead to the saved game,
 * the new game pages or the about page.
 */
#include "screens/MainPage.h"

#include "screens/AboutPage.h"
#include "screens/NewGame1MethodPage.h"

#include "display/DisplayEvents.h"
#include "foundation/AppUtils.h"
#include "foundation/FrameTicker.h"
#include "foundation/StringList.h"
#include "model/GameState.h"
#include "model/ProfileManager.h"
#include "pages/Navigation.h"
#include "pages/PageServices.h"
#include "pages/PageViewer.h"
#include "pages/StretchedImages.h"
#include "ui/ImageLibrary.h"
#include "ui/RenderUtils.h"
#include "ui/SymbolLibrary.h"
#include "ui/TextSpriteAlign.h"

#include <cmath>

namespace tessaru {

void MainPage::init() {
    AbstractPage::init();
    const double d = AppUtils::getScreenDensityScale();
    // Margins follow the density alone, not the text scale, and are rounded to whole pixels: at
    // density 2.625 they are 63, 79 and 32.
    paddingH = std::round(24 * d);
    paddingV = std::round(30 * d);
    marginH = std::round(12 * d);

    // Starts without a bitmap; the layout requests one once the page has a size.
    m_woodBackground = backgroundContainer->addChild(std::make_shared<Bitmap>(nullptr, true));

    m_titleField =
        container->addChild(std::make_shared<TextSprite>(QStringLiteral("HelveticaLightCondensed"), 50 * d, 0xFFFFFF));
    m_titleField->setAlign(TextSpriteAlign::Center);
    m_titleField->setBlockAlignHorizontal(TextSpriteAlign::Center);
    m_titleField->setText(StringList::getList().getString(QStringLiteral("pages/main/title")));
    m_titleField->setFilters({MainMenuButton::dropShadow()});

    m_titleLine = container->addChild(std::make_shared<Box>(100, std::round(2 * d), 0xFFFFFF));
    m_titleLine->setFilters({MainMenuButton::dropShadow()});

    // Listeners are registered with this page as owner, which lets dispose remove them all by that
    // key.
    const auto makeButton = [this](const char* icon, const char* key, void (MainPage::*onClick)()) {
        auto button = container->addChild(
            std::make_shared<MainMenuButton>(SymbolLibrary::create(QString::fromLatin1(icon)),
                                             StringList::getList().getString(QString::fromLatin1(key))));
        button->addEventListener(MouseEvent::CLICK, this, [this, onClick](const Event&) { (this->*onClick)(); });
        return button;
    };
    m_buttonContinue = makeButton(SymbolLibrary::ICON_PLAY, "pages/main/button-continue", &MainPage::onClickContinue);
    m_buttonNew = makeButton(SymbolLibrary::ICON_PLUS, "pages/main/button-new", &MainPage::onClickNew);
    m_buttonAbout = makeButton(SymbolLibrary::ICON_INFO, "pages/main/button-about", &MainPage::onClickAbout);
}

// A page 1080 wide at density 3 gives 360 / 640 * 2.25, about 1.27; a width of 640 density units
// gives 2.25.
double MainPage::textScale() const {
    // The page spans the stage's width in portrait; the page's own width keeps the tiles in
    // proportion when the application is turned to fit a landscape stage.
    return _width / AppUtils::getScreenDensityScale() / 640 * 2.25;
}

// Profiles are counted at each showing rather than once in init, since their number can change in
// between. Without a profile manager the button is disabled too.
void MainPage::onPreShow() {
    AbstractPage::onPreShow();
    const bool anyProfile = GameState::profileManager && GameState::profileManager->numProfiles() > 0;
    m_buttonContinue->setEnabled(anyProfile ? 1.0 : 0.0);
}

void MainPage::takeBackground() {
    takeWood(false);
}

// Without waiting, wood that is still being painted is left to the poll and the old bitmap stays
// up. With waiting, or when no painting is under way, the image is fetched at once.
void MainPage::takeWood(bool wait) {
    const QString wood = QString::fromLatin1(ImageLibrary::BACKGROUND_WOOD);
    // Rounded up so that the wood also covers a fractional last pixel: 411.4 becomes 412.
    const int w = static_cast<int>(std::ceil(_width));
    const int h = static_cast<int>(std::ceil(_height));
    if (!wait && StretchedImages::isPainting(wood, w, h)) {
        // The poll runs on each frame and checks the size captured here; once that is ready,
        // takeWood reads the page's size anew, as it may have changed meanwhile.
        FrameTicker::add(
            this,
            [this, wood, w, h] {
                if (StretchedImages::isReady(wood, w, h))
                    takeWood(false);
            },
            [] { return FrameTicker::NOW; });
        return;
    }
    // Ends any poll, without which hasBackground would go on answering false.
    FrameTicker::remove(this);
    m_woodBackground->setBitmapData(StretchedImages::get(wood, w, h));
}

// While a poll is registered the bitmap is missing or belongs to an earlier request, so it doesn't
// count.
bool MainPage::hasBackground() const {
    return !FrameTicker::has(this) && m_woodBackground && m_woodBackground->bitmapData();
}

void MainPage::waitForBackground() {
    if (FrameTicker::has(this))
        takeWood(true);
}

void MainPage::redrawWidth() {
    AbstractPage::redrawWidth();
    layout();
}

void MainPage::redrawHeight() {
    AbstractPage::redrawHeight();
    layout();
}

void MainPage::layout() {
    const double d = AppUtils::getScreenDensityScale();
    const double w = _width;
    const double h = _height;
    const double top = PageServices::paddingTop();
    const double bottom = PageServices::paddingBottom();
    const double k = textScale();

    // At the next render notification, once the width and the height are both set.
    RenderUtils::addFunction(this, &MainPage::takeBackground);

    m_titleField->setFontSize(50 * d * k);
    m_titleField->setPosition(w / 2, paddingV + top);
    m_titleField->setTrackingForWidth(w - 2 * paddingH);

    // The height left between paddings and insets. With density 1, height 960 and no insets it is
    // 900: the large button spans 345 to 678 and the small ones take 690 to 930.
    const double u = h - 2 * paddingV - top - bottom;
    m_buttonContinue->setContentScale(k);
    m_buttonContinue->setPosition(paddingH, std::round(paddingV + top + u * 0.35));
    m_buttonContinue->setWidth(w - 2 * paddingH);
    m_buttonContinue->setHeight(std::round(u) * 0.37);

    const double smallY = m_buttonContinue->y() + m_buttonContinue->height() + marginH;
    // Both small buttons get the same rounded width and are set from opposite edges, so the gap
    // takes up the rounding: at width 361 and density 1 they are 151 wide and 11 apart, not 12.
    const double smallWidth = std::round((w - 2 * paddingH - marginH) / 2);
    const double smallHeight = h - paddingV - smallY - bottom;
    for (const auto& button : {m_buttonNew, m_buttonAbout}) {
        button->setContentScale(0.65 * k);
        button->setY(smallY);
        button->setWidth(smallWidth);
        button->setHeight(smallHeight);
    }
    m_buttonNew->setX(paddingH);
    m_buttonAbout->setX(w - paddingH - smallWidth);

    // Read only now, because the title's height depends on the font size set above. The line's
    // centre lies 40% of the way from title to button.
    const double titleBottom = m_titleField->y() + m_titleField->height();
    const double lineCentre = titleBottom + (m_buttonContinue->y() - titleBottom) * 0.4;
    m_titleLine->setX(paddingH);
    m_titleLine->setWidth(w - 2 * paddingH);
    m_titleLine->setY(std::round(lineCentre - m_titleLine->height() / 2));
}

void MainPage::onClickContinue() {
    Navigation::get().startGame();
}

void MainPage::onClickNew() {
    auto* viewer = PageViewer::getInstance();
    if (!viewer)
        return;
    viewer->startPageGroup(PageGroups::GAME_NEW);
    viewer->addPage(AbstractPage::make<NewGame1MethodPage>());
}

void MainPage::onClickAbout() {
    if (auto* viewer = PageViewer::getInstance())
        viewer->addPage(AbstractPage::make<AboutPage>());
}

void MainPage::dispose() {
    // The poll's callback holds a plain pointer to this page, so it must be gone before the page
    // is taken apart.
    FrameTicker::remove(this);
    for (const auto& button : {m_buttonContinue, m_buttonNew, m_buttonAbout}) {
        button->removeEventListeners(this);
        button->dispose();
    }
    m_woodBackground->setBitmapData(nullptr);
    AbstractPage::dispose();
}

} // namespace tessaru
