/*
 * Checks the figures that depend on the device (density scale, iOS version, notch and safe areas)
 * and the conversions between JSON arrays and typed lists. AppUtils keeps the device record for
 * the whole process, so a test hands in a made-up record with setDeviceInfo() before it reads a
 * figure. The fixture puts a default record back afterwards, so the order of the tests does not
 * matter. The list conversions keep no state and need no fixture.
 */
#include "foundation/AppUtils.h"
#include "foundation/VectorUtils.h"

#include <gtest/gtest.h>

#include <QJsonArray>

using namespace tessaru;

namespace {

// The version and the model are both read out of osText: "iPhone OS 15.4 iPhone14,2" gives version
// 15 and a notched model.
DeviceInfo iPhone(const char* osText, double dpi) {
    DeviceInfo info;
    info.system = OperatingSystem::IOS;
    info.runtime = RuntimeKind::Application;
    info.operatingSystemText = QString::fromLatin1(osText);
    info.manufacturer = QStringLiteral("Apple");
    info.dpi = dpi;
    return info;
}

class AppUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { AppUtils::setDeviceInfo(DeviceInfo{}); }
};

} // namespace

TEST_F(AppUtilsTest, DensityScale) {
    DeviceInfo android;
    android.system = OperatingSystem::Android;
    android.runtime = RuntimeKind::Application;
    android.operatingSystemText = QStringLiteral("Linux 4.14.190");
    android.dpi = 163;
    AppUtils::setDeviceInfo(android);
    // The scale is the DPI over 96: 163 / 96 = 1.6979, so a length of 50 becomes 84.9 pixels.
    EXPECT_NEAR(AppUtils::getScreenDensityScale(), 1.6979, 1e-4);
    EXPECT_NEAR(50 * AppUtils::getScreenDensityScale(), 84.9, 0.01);
    EXPECT_DOUBLE_EQ(AppUtils::getScreenDensityScaleZoomed(), AppUtils::getScreenDensityScale());
    EXPECT_DOUBLE_EQ(AppUtils::getInchesInPixels(1), 163);
    EXPECT_DOUBLE_EQ(AppUtils::getCentimetersInPixels(2.54), 163);
    EXPECT_EQ(AppUtils::getIOSVersion(), 0);
    EXPECT_EQ(AppUtils::getSafeAreaTop(), 0);
    EXPECT_EQ(AppUtils::getSafeAreaBottom(), 0);
    EXPECT_TRUE(AppUtils::isAndroid());
    EXPECT_FALSE(AppUtils::isIOS());

    DeviceInfo desktop;
    desktop.system = OperatingSystem::Linux;
    desktop.runtime = RuntimeKind::Desktop;
    desktop.dpi = 200;
    AppUtils::setDeviceInfo(desktop);
    // On the desktop runtime the DPI is left out of the scale. The zoomed scale is 2.0 here, and
    // not 200 / 96 = 2.08.
    EXPECT_DOUBLE_EQ(AppUtils::getScreenDensityScale(), 1.0);
    EXPECT_DOUBLE_EQ(AppUtils::getScreenDensityScaleZoomed(), 2.0);
    EXPECT_TRUE(AppUtils::isAirPlayer());
    EXPECT_FALSE(AppUtils::isWebPlayer());

    desktop.runtime = RuntimeKind::Application; // a phone-like build on a desktop system uses the DPI
    AppUtils::setDeviceInfo(desktop);
    EXPECT_DOUBLE_EQ(AppUtils::getScreenDensityScale(), 200.0 / 96.0);

    AppUtils::setDeviceInfo(iPhone("iPhone OS 15.4 iPhone14,2", 460));
    // The iOS system outweighs the desktop runtime: the DPI still counts, and 326 / 96 = 3.3958.
    // The record set just before, with 460, is replaced as a whole.
    AppUtils::setDeviceInfo([] {
        DeviceInfo ios = iPhone("iPhone OS 15.4 iPhone14,2", 326);
        ios.runtime = RuntimeKind::Desktop; // an emulated iPhone in the window host
        return ios;
    }());
    EXPECT_NEAR(AppUtils::getScreenDensityScale(), 3.3958, 1e-4);
}

TEST_F(AppUtilsTest, IosVersionsModelsAndSafeAreas) {
    struct Case {
        const char* osText;
        double dpi;
        int32_t version;
        bool notched;
        int32_t top;
        int32_t bottom;
    };
    // The insets in the table fit DPI / 96 times 36 at the top and 18 at the bottom with a notch,
    // and 13 and 0 without one, rounded. At 264 DPI the scale is 2.75, which gives 99 and 49.5,
    // rounded up to 50. The 6.1 row shows that a model found notched under 15.4 is not so under an
    // old version, and text that can't be read gives version 0.
    const Case cases[] = {
        {"iPhone OS 15.4 iPhone14,2", 460, 15, true, 173, 86},
        {"iPhone OS 12.1 iPhone8,1", 326, 12, false, 44, 0},
        {"iPhone OS 11.0 iPhone10,3", 458, 11, true, 172, 86},
        {"iPhone OS 11.0 iPhone10,6", 458, 11, true, 172, 86},
        {"iPhone OS 11.0 iPhone10,4", 326, 11, false, 44, 0},
        {"iPhone OS 13.0 iPhone11,2", 458, 13, false, 62, 0},
        {"iPhone OS 13.0 iPhone12,1", 326, 13, true, 122, 61},
        {"iPhone OS 14.2 iPad13,4", 264, 14, true, 99, 50},
        {"iPhone OS 6.1 iPhone14,2", 326, 6, false, 44, 0},
        {"iPhone OS 15.0 Unknown", 326, 15, false, 44, 0},
        {"garbage", 96, 0, false, 13, 0},
    };
    for (const Case& c : cases) {
        AppUtils::setDeviceInfo(iPhone(c.osText, c.dpi));
        EXPECT_EQ(AppUtils::getIOSVersion(), c.version) << c.osText;
        EXPECT_EQ(AppUtils::isNotchedIPhone(), c.notched) << c.osText;
        EXPECT_EQ(AppUtils::getSafeAreaTop(), c.top) << c.osText;
        EXPECT_EQ(AppUtils::getSafeAreaBottom(), c.bottom) << c.osText;
    }

    // The simulator names no model of its own and reads as a notched one.
    AppUtils::setDeviceInfo(iPhone("iPhone OS 16.0 x86_64", 326));
    EXPECT_TRUE(AppUtils::isIOSSimulator());
    EXPECT_TRUE(AppUtils::isNotchedIPhone());
}

TEST_F(AppUtilsTest, StageAndRoot) {
    int stage = 0;
    int root = 0;
    AppUtils::init(&stage, &root);
    EXPECT_EQ(AppUtils::getStage(), &stage);
    EXPECT_EQ(AppUtils::getRoot(), &root);
    // The two pointers lead to locals of this test, so they are cleared before those go out of
    // scope.
    AppUtils::init(nullptr, nullptr);
}

TEST(VectorUtils, RecordArrays) {
    // The results keep one entry for each input, in order. As text, a whole number has no decimal
    // point and null becomes "null". As booleans, 0, null and the empty string are false, while
    // other numbers and texts are true.
    const QJsonArray mixed{QStringLiteral("a"), 3, 2.5, true, false, QJsonValue(), 0, QStringLiteral("")};
    EXPECT_EQ(VectorUtils::arrayToStringVector(mixed),
              QStringList({"a", "3", "2.5", "true", "false", "null", "0", ""}));
    EXPECT_EQ(VectorUtils::arrayToBooleanVector(mixed),
              QList<bool>({true, true, true, true, false, false, false, false}));
    // A value that is not an array gives an empty list and no error.
    EXPECT_TRUE(VectorUtils::arrayToStringVector(QJsonValue()).isEmpty());
    EXPECT_TRUE(VectorUtils::arrayToBooleanVector(QJsonValue(QStringLiteral("not a list"))).isEmpty());
    EXPECT_EQ(VectorUtils::stringVectorToArray({"x", "y"}), QJsonArray({"x", "y"}));
    EXPECT_EQ(VectorUtils::booleanVectorToArray({true, false}), QJsonArray({true, false}));
    EXPECT_EQ(VectorUtils::arrayToBooleanVector(VectorUtils::booleanVectorToArray({false, true})),
              QList<bool>({false, true}));
}
