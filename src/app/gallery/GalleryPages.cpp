/*
 * Takes screenshots of the page framework in four situations: halfway through a slide, and with a
 * dialog, a menu or a tooltip open. For each density the device is switched first, then every
 * picture gets a scene of its own, which starts with the about page and slides the alphabets page
 * in over it. The host's clock is advanced by hand until the wanted moment and the stage is
 * grabbed. The device description is global, so the previous one is put back at the end.
 */
#include "GalleryPages.h"

#include "GalleryPageScene.h"

#include "foundation/AppUtils.h"
#include "pages/AbstractInfoDescriptionPage.h"
#include "pages/PageViewer.h"
#include "pages/StretchedImages.h"
#include "ui/CheckBox.h"
#include "ui/ImageLibrary.h"
#include "ui/Picture.h"

#include <QDir>

#include <memory>

namespace tessaru {

namespace {

// Simulated milliseconds to run after a step before its picture is taken, so that animations have
// time to play out.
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
    // The boxes are created in init and placed in redrawDescription, so init has to run first.
    // They are public because the tooltip picture points at one of them.
    std::shared_ptr<CheckBox> hiragana;
    std::shared_ptr<CheckBox> katakana;

protected:
    void init() override {
        m_header->setText(QStringLiteral("Alphabets"));
        m_description->setText(QStringLiteral(
            "Which alphabets do you want to learn? Hiragana writes native Japanese words; katakana writes "
            "words borrowed from other languages. <small>You can change this later in the settings.</small>"));
        // No position is given here, because it depends on the height of the description above.
        hiragana = container->addChild(std::make_shared<CheckBox>(QStringLiteral("Hiragana  ひらがな")));
        hiragana->setSelected(true);
        katakana = container->addChild(std::make_shared<CheckBox>(QStringLiteral("Katakana  カタカナ")));
        m_footer->enableButtonRight(true);
    }
    void redrawDescription() override {
        // The base class goes first, since the boxes are placed from the description's position
        // and height.
        AbstractInfoDescriptionPage::redrawDescription();
        const double x = 2 * PADDING_EXTERNAL_H();
        // With a vertical padding of 10, a description at y = 50 that is 100 high puts the first
        // box at 170; if that box is 20 high, the second one is at 210.
        const double y = m_description->y() + m_description->height() + 2 * PADDING_EXTERNAL_V();
        hiragana->setPosition(x, y);
        katakana->setPosition(x, y + hiragana->height() + 2 * PADDING_EXTERNAL_V());
    }
};

// A screen with the about page, to which the alphabet page is added.
struct Scene : gallery::PageScene {
    // The first page of a viewer appears without a slide, so this one has to be there before the
    // alphabets page can be seen sliding.
    explicit Scene(double density) : PageScene(density) { show<GalleryAboutPage>(kSettleMs); }
    // Adds the next page and runs `ms` of its slide.
    std::shared_ptr<GalleryAlphabetsPage> showAlphabets(double ms = kSettleMs) {
        return show<GalleryAlphabetsPage>(ms);
    }
};

} // namespace

QStringList GalleryPages::writePngs(const QString& outDir, const QList<double>& densities) {
    QStringList written;
    QDir().mkpath(outDir);
    gallery::loadStrings();
    // Kept because usePhone replaces the device for the whole program.
    const DeviceInfo previous = AppUtils::getDeviceInfo();
    for (const double density : densities) {
        gallery::usePhone(density);
        // The number is written in its shortest form: 1.0 gives "-1x.png" and 1.5 gives
        // "-1.5x.png", so the slide at density 1 is saved as pages-slide-1x.png.
        const QString suffix = QStringLiteral("-%1x.png").arg(density);
        const auto save = [&](const QString& name, const QImage& image) {
            const QString path = QDir(outDir).filePath(QStringLiteral("pages-") + name + suffix);
            // Only files that were really written are reported; a failed save leaves its path out
            // and the run goes on.
            if (image.save(path))
                written << path;
        };
        {
            // The braces end each scene before the next is built, so no overlay or half-finished
            // animation carries over into another picture.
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
            // The overlay opens after the page has settled, so it needs running time of its own
            // before the grab.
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
            // The page is kept because the tooltip is anchored to its second check box, which has
            // its final place once the slide is over.
            auto page = scene.showAlphabets();
            scene.viewer->showTooltip(QStringLiteral("Tap a box to include or leave out an alphabet. You need at "
                                                     "least one to play."),
                                      QStringLiteral("Got it"), true, page->katakana, QStringLiteral("below"));
            scene.host.advance(kSettleMs);
            save(QStringLiteral("tooltip"), scene.host.grab());
        }
    }
    AppUtils::setDeviceInfo(previous);
    // The cached images belong to the last density drawn, so they are dropped once the old device
    // is back.
    ImageLibrary::clearCache();
    StretchedImages::clear();
    return written;
}

} // namespace tessaru
