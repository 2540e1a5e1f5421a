#include "platform/FontRegistry.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

// Text layout, SVG and image formats need a GUI application (the offscreen platform in tests), and
// text needs the application's fonts.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    tessaru::FontRegistry::registerFonts(QStringLiteral(TESSARU_ASSETS_DIR "/fonts"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
