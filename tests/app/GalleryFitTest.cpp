/*
 * Builds every page the gallery names on a headless stage for a phone 1080 wide, and checks that
 * its controls and texts stay inside the page without overlapping and that samples drawn as
 * pressed stay so after a touch. A global test environment provides the GUI application and the
 * fonts before the first test runs. Each test sets the phone first, then builds the page, makes a
 * host as tall as that page, hands its stage to AppUtils and adds the page. Time is advanced
 * before the display tree is walked for the items to check.
 */
#include "ScopedDevice.h"

#include "app/gallery/Gallery.h"
#include "app/gallery/GalleryKit.h"

#include "foundation/AppUtils.h"
#include "platform/FontRegistry.h"
#include "platform/HeadlessHost.h"
#include "ui/ImageLibrary.h"
#include "ui/MobileButton.h"
#include "ui/ScrollView.h"
#include "ui/Slider.h"
#include "ui/StageInputField.h"
#include "ui/TextSprite.h"

#include <QDir>
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace tessaru {
namespace {

// The tests of this folder share one GUI application, made here unless a main made it first.
class GuiEnvironment : public testing::Environment {
public:
    void SetUp() override {
        if (QCoreApplication::instance() == nullptr) {
            // Qt reads the platform when the application object is constructed, so the variable
            // must be set first; "offscreen" needs no display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
        }
        // Runs for a borrowed application too, and only after one exists, because Qt's font
        // handling needs it.
        FontRegistry::registerFonts(QStringLiteral(TESSARU_ASSETS_DIR) + QStringLiteral("/fonts"));
    }
    // Ends the application while the test program is still running instead of during static
    // destruction. Where another one was found, m_app is null and nothing happens.
    void TearDown() override { m_app.reset(); }

private:
    // QGuiApplication keeps references to argc and argv, so they are members that outlive m_app,
    // which is declared last and therefore destroyed first.
    int m_argc{1};
    char m_name[8] = "tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};
// Registered during static initialisation, before the tests are run. GoogleTest takes ownership of
// the object, so it must not be deleted here.
[[maybe_unused]] testing::Environment* const g_gui = testing::AddGlobalTestEnvironment(new GuiEnvironment);

// A phone of the given size and DPI.
class Phone {
public:
    // The device is set in the initialiser, before the cache is emptied, so images cached under
    // another device are not reused. The destructor empties it again for whatever comes next.
    Phone(int width, int height, double dpi) : m_device(device(width, height, dpi)) { ImageLibrary::clearCache(); }
    ~Phone() { ImageLibrary::clearCache(); }

private:
    static DeviceInfo device(int width, int height, double dpi) {
        DeviceInfo phone = testing_support::phoneDevice(1, width, height);
        phone.dpi = dpi;
        return phone;
    }
    testing_support::ScopedDevice m_device;
};

struct Item {
    std::string name;
    QRectF rect;
};

// The controls and texts of a page, in page coordinates: a control is one item (its own
// caption included), a scroll view one item (its content is clipped to it).
void collect(const DisplayObject& node, const DisplayObject& page, std::vector<Item>& items) {
    const auto* control = dynamic_cast<const ResizableSprite*>(&node);
    const bool whole = dynamic_cast<const MobileButton*>(&node) || dynamic_cast<const ScrollView*>(&node) ||
                       dynamic_cast<const Slider*>(&node) || dynamic_cast<const StageInputField*>(&node);
    // Returning here leaves out the whole subtree, so children of a hidden container are not
    // measured either.
    if (!node.visible())
        return;
    if (whole && control) {
        // Two opposite corners are mapped into the page. If the node is turned by 180 degrees, b
        // lands above and to the left of a, and normalized() swaps the edges to keep width and
        // height positive.
        const QPointF a = page.globalToLocal(node.localToGlobal(QPointF(0, 0)));
        const QPointF b = page.globalToLocal(node.localToGlobal(QPointF(control->width(), control->height())));
        items.push_back({typeid(node).name(), QRectF(a, b).normalized()});
        return;
    }
    if (const auto* text = dynamic_cast<const TextSprite*>(&node)) {
        items.push_back({"text \"" + text->text().toStdString() + "\"", text->getBounds(&page)});
        return;
    }
    if (const auto* container = dynamic_cast<const DisplayObjectContainer*>(&node)) {
        for (int i = 0; i < container->numChildren(); ++i)
            collect(*container->getChildAt(i), page, items);
    }
}

TEST(GalleryFitTest, NothingIsCutOffOrOverlapsOnTheDefaultPhone) {
    const int width = 1080;
    const Phone phone(width, 2340, 460);
    for (const QString& name : Gallery::pageNames()) {
        SCOPED_TRACE(name.toStdString());
        const gallery::Page page = gallery::build(name, width);
        ASSERT_NE(page.root, nullptr);
        // Rounded up so that a fractional height is not cut: 1500.2 gives a stage of 1501.
        HeadlessHost host(width, static_cast<int>(std::ceil(page.height)));
        AppUtils::init(&host.stage(), &host.stage());
        host.stage().addChild(page.root);
        host.advance(1000);
        // With the variable set to an existing folder, each page is also saved there as a PNG to
        // look at.
        if (const QString out = qEnvironmentVariable("TESSARU_GALLERY_FIT_PNG"); !out.isEmpty())
            host.grab().save(QDir(out).filePath(name + QStringLiteral(".png")));
        std::vector<Item> items;
        collect(*page.root, *page.root, items);
        // Guards against a page that passes only because the walk found next to nothing on it.
        ASSERT_GE(items.size(), 3u);
        for (std::size_t i = 0; i < items.size(); ++i) {
            const QRectF& r = items[i].rect;
            EXPECT_TRUE(r.left() >= -0.5 && r.right() <= width + 0.5 && r.top() >= -0.5 &&
                        r.bottom() <= page.height + 0.5)
                << items[i].name << " runs past the page: " << r.left() << "…" << r.right() << " × " << r.top() << "…"
                << r.bottom();
            // Starting at i + 1 compares each pair once and no item with itself.
            for (std::size_t j = i + 1; j < items.size(); ++j) {
                const QRectF overlap = r.intersected(items[j].rect);
                // Items may touch or share a sliver: an overlap of 10 × 0.8 passes, while 10 × 2
                // fails.
                EXPECT_FALSE(overlap.width() > 1 && overlap.height() > 1)
                    << items[i].name << " overlaps " << items[j].name << " by " << overlap.width() << " × "
                    << overlap.height();
            }
        }
    }
}

// Gathers the buttons before any is touched, since a touch may change the very value they are
// chosen by. A match does not end the descent, so buttons nested in it are found as well.
void pressedButtons(DisplayObject& node, std::vector<MobileButton*>& found) {
    if (auto* button = dynamic_cast<MobileButton*>(&node); button && button->pressed() > 0)
        found.push_back(button);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(&node)) {
        for (int i = 0; i < container->numChildren(); ++i)
            pressedButtons(*container->getChildAt(i), found);
    }
}

TEST(GalleryFitTest, PressedSamplesKeepTheirHighlightAfterBeingTouched) {
    const Phone phone(1080, 2340, 460);
    int samples = 0;
    for (const QString& name : Gallery::pageNames()) {
        SCOPED_TRACE(name.toStdString());
        const gallery::Page page = gallery::build(name, 1080);
        HeadlessHost host(1080, static_cast<int>(std::ceil(page.height)));
        AppUtils::init(&host.stage(), &host.stage());
        host.stage().addChild(page.root);
        host.advance(100);
        std::vector<MobileButton*> buttons;
        pressedButtons(*page.root, buttons);
        for (MobileButton* button : buttons) {
            ++samples;
            const double before = button->pressed();
            const QPointF centre = button->localToGlobal(QPointF(button->width() / 2, button->height() / 2));
            host.tap(centre.x(), centre.y());
            // Waits long enough for a release to show its effect; checking right after the tap
            // could miss a highlight that fades.
            host.advance(1000);
            EXPECT_EQ(button->pressed(), before);
            // Pressed and slid off.
            host.press(centre.x(), centre.y());
            host.advance(50);
            // The pointer leaves for the corner before the release, so the press ends away from
            // the button's centre instead of as a tap.
            host.move(1, 1);
            host.release(1, 1);
            host.advance(1000);
            EXPECT_EQ(button->pressed(), before);
        }
    }
    // Without this count the test would pass even if no page held a pressed sample.
    EXPECT_GE(samples, 6);
}

} // namespace
} // namespace tessaru
