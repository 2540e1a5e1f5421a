/*
 * Draws sample pages on a headless host and saves them as PNG files, four for each density: a page
 * slide halfway through, a dialog, a menu and a tooltip. Each picture has a Scene of its own,
 * which opens the about page, lets it settle and then slides in the alphabet page. The device
 * information and the image caches are shared by the whole program, so they are set for a density
 * before its scenes are built. When all pictures are done, the former device information is put
 * back and the caches are emptied.
 */
#include "GalleryPages.h"

#include "foundation/AppUtils.h"
#include "foundation/StringList.h"
#include "foundation/XMLUtils.h"
#include "pages/AbstractInfoDescriptionPage.h"
#include "pages/PageViewer.h"
#include "pages/StretchedImages.h"
#include "platform/HeadlessHost.h"
#include "ui/AssetPaths.h"
#include "ui/CheckBox.h"
#include "ui/ImageLibrary.h"
#include "ui/Picture.h"

#include <QDir>
#include <QFile>

#include <cmath>
#include <memory>

namespace tessaru {

namespace {

// The screen's size before scaling; the density multiplies it to give pixels.
constexpr double kScreenWidth = 360;
constexpr double kScreenHeight = 780;
// Host time in milliseconds for a transition to finish before the next step or the picture.
constexpr double kSettleMs = 800;

// A page like the about page: a title, a description with a link.
class GalleryAboutPage : public AbstractInfoDescriptionPage {
protected:
    void init() override {
        m_header->setText(QStringLiteral("About Tessaru"));
        m_description->setText(QStringLiteral(
            "Tessaru teaches you to read and write the kana, the two Japanese syllabaries, one round at a "
            "time.\n\nThe characters come in the order that learners meet them, and each one starts with its "
            "look-alikes dimmed, so that you learn it by elimination.\n\n<small>Made with care. Fonts: IPAex "
            "Mincho, Droid Sans Fallback, Roboto.</small> <a href=\"https://example.org/tessaru\">Visit the "
            "website</a>"));
    }
};

// A page like the wizard's alphabet page: a description and two check boxes.
class GalleryAlphabetsPage : public AbstractInfoDescriptionPage {
public:
    std::shared_ptr<CheckBox> hiragana;
    // Public because the tooltip scene points at this box; null until init() has run.
    std::shared_ptr<CheckBox> katakana;

protected:
    void init() override {
        m_header->setText(QStringLiteral("Alphabets"));
        m_description->setText(QStringLiteral(
            "Which alphabets do you want to learn? Hiragana writes native Japanese words; katakana writes "
            "words borrowed from other languages. <small>You can change this later in the settings.</small>"));
        hiragana = container->addChild(std::make_shared<CheckBox>(QStringLiteral("Hiragana  ひらがな")));
        hiragana->setSelected(true);
        katakana = container->addChild(std::make_shared<CheckBox>(QStringLiteral("Katakana  カタカナ")));
        m_footer->enableButtonRight(true);
    }
    // The base class goes first because the boxes are placed from the description's position and
    // height. A longer text therefore pushes both boxes down.
    void redrawDescription() override {
        AbstractInfoDescriptionPage::redrawDescription();
        const double x = 2 * PADDING_EXTERNAL_H();
        const double y = m_description->y() + m_description->height() + 2 * PADDING_EXTERNAL_V();
        hiragana->setPosition(x, y);
        katakana->setPosition(x, y + hiragana->height() + 2 * PADDING_EXTERNAL_V());
    }
};

// One known string tells whether the list is filled already, in which case it is kept. If the file
// cannot be opened or parsed, the list stays as it was.
void ensureStrings() {
    auto& strings = StringList::getList();
    if (!strings.getString(QStringLiteral("generic/button-back")).isNull())
        return;
    QFile file(AssetPaths::path(QStringLiteral("data/strings.xml")));
    QDomDocument document;
    if (file.open(QIODevice::ReadOnly) && XMLUtils::parseDocument(file.readAll(), document))
        strings.setFromXML(document);
}

// Describes an Android device whose dpi and pixel size both follow the density: 2 gives 192 dpi
// and a screen of 720 x 1560. The caches are emptied so that no image kept from the former density
// is used again.
void useDensity(double density) {
    DeviceInfo device;
    device.system = OperatingSystem::Android;
    device.runtime = RuntimeKind::Application;
    device.dpi = 96 * density;
    device.screenWidth = static_cast<int>(std::round(kScreenWidth * density));
    device.screenHeight = static_cast<int>(std::round(kScreenHeight * density));
    AppUtils::setDeviceInfo(device);
    ImageLibrary::clearCache();
    StretchedImages::clear();
}

// One screen with a page viewer showing the about page and then the alphabet page.
struct Scene {
    // The host's size is rounded just as in useDensity(), so the stage and the device information
    // agree, also for fractional densities. useDensity() must have run before.
    explicit Scene(double density)
        : host(static_cast<int>(std::round(kScreenWidth * density)),
               static_cast<int>(std::round(kScreenHeight * density))) {
        // Points the program's shared stage at this scene, so one scene has to end before the next
        // is made.
        AppUtils::init(&host.stage(), &host.stage());
        host.stage().setColor(0x2A1D14);
        viewer = host.stage().addChild(std::make_shared<PageViewer>());
        viewer->setWidth(host.stage().stageWidth());
        viewer->setHeight(host.stage().stageHeight());
        viewer->addPage(AbstractPage::make<GalleryAboutPage>());
        // The first page comes to rest here, so that the next one slides in over a still screen.
        host.advance(kSettleMs);
    }
    // The body runs before the members are destroyed, so the pages are disposed while the host and
    // its stage still exist.
    ~Scene() {
        for (const auto& page : viewer->pages())
            page->dispose();
        viewer->removeFromParent();
    }
    // Adds the next page and runs `ms` of its slide (which starts once the page is rasterized).
    std::shared_ptr<GalleryAlphabetsPage> showAlphabets(double ms = kSettleMs) {
        auto page = AbstractPage::make<GalleryAlphabetsPage>();
        viewer->addPage(page);
        // Runs single frames until the slide begins, so that `ms` counts from its start and not
        // from addPage(). After 60 frames it goes on even if nothing moves.
        for (int i = 0; i < 60 && !viewer->isMoving(); ++i)
            host.advance(HeadlessHost::FRAME_MS);
        host.advance(ms);
        return page;
    }

    // Declared before the viewer, hence destroyed after it.
    HeadlessHost host;
    std::shared_ptr<PageViewer> viewer;
};

} // namespace

// Returns the paths of the files that were really written, in drawing order; the folder is created
// if needed.
QStringList GalleryPages::writePngs(const QString& outDir, const QList<double>& densities) {
    QStringList written;
    QDir().mkpath(outDir);
    ensureStrings();
    const DeviceInfo previous = AppUtils::getDeviceInfo();
    for (const double density : densities) {
        useDensity(density);
        // Density 1.5 gives "-1.5x.png", so the slide's file is "pages-slide-1.5x.png"; density 2
        // gives "-2x.png".
        const QString suffix = QStringLiteral("-%1x.png").arg(density);
        const auto save = [&](const QString& name, const QImage& image) {
            const QString path = QDir(outDir).filePath(QStringLiteral("pages-") + name + suffix);
            // A picture that cannot be saved is left out of the result, and the rest are still
            // drawn.
            if (image.save(path))
                written << path;
        };
        {
            // The slide's time is in seconds, so multiplying by 500 gives half of it in
            // milliseconds: 0.6 s would become 300 ms.
            Scene scene(density);
            // Half of the slide's time is its middle: quartInOut is symmetric.
            scene.showAlphabets(PageViewer::TIME_PAGE_SCROLL * 500);
            save(QStringLiteral("slide"), scene.host.grab());
        }
        {
            Scene scene(density);
            scene.showAlphabets();
            scene.viewer->showDialog(QStringLiteral("Delete profile"),
                                     QStringLiteral("Do you really want to delete the profile of Aiko? Her answers "
                                                    "and statistics will be lost."),
                                     {QStringLiteral("Cancel"), QStringLiteral("Delete")}, {0, 1},
                                     PageViewer::ICON_WARNING, true);
            scene.host.advance(kSettleMs);
            save(QStringLiteral("dialog"), scene.host.grab());
        }
        {
            Scene scene(density);
            scene.showAlphabets();
            scene.viewer->showMenu(
                {QStringLiteral("Statistics"), QStringLiteral("Settings"), QStringLiteral("Main menu")},
                {QStringLiteral("stats"), QStringLiteral("settings"), QStringLiteral("main")}, true);
            scene.host.advance(kSettleMs);
            save(QStringLiteral("menu"), scene.host.grab());
        }
        {
            Scene scene(density);
            // The page is kept because its lower check box is the tooltip's target; it has settled
            // by then, so the tooltip meets it at rest.
            auto page = scene.showAlphabets();
            scene.viewer->showTooltip(QStringLiteral("Tap a box to include or leave out an alphabet. You need at "
                                                     "least one to play."),
                                      QStringLiteral("Got it"), true, page->katakana, QStringLiteral("below"));
            scene.host.advance(kSettleMs);
            save(QStringLiteral("tooltip"), scene.host.grab());
        }
    }
    // The caches are emptied after the device information is back, so the caller's next images are
    // not taken from those made for the last density.
    AppUtils::setDeviceInfo(previous);
    ImageLibrary::clearCache();
    StretchedImages::clear();
    return written;
}

} // namespace tessaru
