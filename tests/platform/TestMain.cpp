#include <QGuiApplication>

#include <gtest/gtest.h>

// Text layout and image formats need a GUI application (the offscreen platform in tests).
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
