/*
 * Checks a graph that plots the frame rate and the time per frame as columns in a chart image and
 * shows memory use as text. Adding the graph to a stage starts it and puts it on the frame ticker;
 * removing it stops it and disposes the chart. The tests let time pass on the host, then read
 * chart pixels, labels and the pages of the information panel.
 */
#include "ui/StatGraph.h"
#include "foundation/Clock.h"
#include "foundation/FrameTicker.h"
#include "platform/HeadlessHost.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tessaru {
namespace {

class StatGraphTest : public testing::Test {
protected:
    HeadlessHost host{400, 200};
    // Left off the stage here because being added is what starts it.
    std::shared_ptr<StatGraph> graph = std::make_shared<StatGraph>();

    // Needs a running graph, since a stopped one has no chart.
    [[nodiscard]] QRgb chartPixel(int x, int y) const { return graph->chart()->image().pixel(x, y); }
};

TEST_F(StatGraphTest, DefaultsAndBandColours) {
    EXPECT_EQ(graph->width(), StatGraph::DEFAULT_WIDTH);
    EXPECT_EQ(graph->height(), StatGraph::DEFAULT_HEIGHT);
    EXPECT_EQ(graph->alpha(), 0.75);
    EXPECT_FALSE(graph->mouseChildren());
    // A width that is not a number falls back to the default of 210.
    EXPECT_EQ(StatGraph(std::nan(""), 80).width(), 210);
    EXPECT_EQ(StatGraph::bandBackground(StatGraph::COLOR_FPS), 0x190300u);
    EXPECT_EQ(StatGraph::bandBackground(StatGraph::COLOR_MS), 0x061400u);
    EXPECT_EQ(StatGraph::bandBackground(StatGraph::COLOR_MEMORY), 0x000A19u);
    EXPECT_FALSE(graph->isRunning());
}

TEST_F(StatGraphTest, PlotsAColumnEveryQuarterSecond) {
    host.stage().addChild(graph);
    ASSERT_TRUE(graph->isRunning());
    ASSERT_EQ(graph->chart()->width(), 210);
    ASSERT_EQ(graph->chart()->height(), 60);
    EXPECT_TRUE(FrameTicker::has(graph.get()));
    // A host that sleeps while idle is woken for each column.
    const int64_t started = Clock::msSinceStart();
    EXPECT_EQ(graph->nextColumnMs(), started + 250);
    // Something else on the ticker may ask for an earlier wake, so this is an upper bound.
    EXPECT_LE(FrameTicker::nextWakeMs(), started + 250);
    host.advance(250);
    // The column is drawn by the first frame at or after its due time, so the next one may be due
    // a little later than 500.
    EXPECT_GE(graph->nextColumnMs(), started + 500);
    host.advance(250);

    // A full interval at 60 frames per second with a target of 60: the line is on band 0's top row.
    EXPECT_EQ(graph->fpsText(), "60FPS");
    // 1000 / 60 = 16.7, shown rounded to 17.
    EXPECT_EQ(graph->msText(), "17MS/F");
    EXPECT_TRUE(graph->memoryText().endsWith("MB"));
    const int x = 209;
    EXPECT_EQ(chartPixel(x, 0), 0xFF000000u | StatGraph::COLOR_FPS);
    EXPECT_EQ(chartPixel(x, 10), 0xFF190300u);
    // 17 ms of 1000 sits on the bottom of band 1 (rows 20…39).
    EXPECT_EQ(chartPixel(x, 39), 0xFF000000u | StatGraph::COLOR_MS);
    EXPECT_EQ(chartPixel(x, 25), 0xFF061400u);
    // Earlier columns scrolled left, one per interval; the rest of the chart is still black.
    EXPECT_EQ(chartPixel(x - 1, 0), 0xFF000000u | StatGraph::COLOR_FPS);
    EXPECT_EQ(chartPixel(x - 3, 10), 0xFF000000u);
}

TEST_F(StatGraphTest, ResizingARunningGraphClearsItsHistory) {
    host.stage().addChild(graph);
    host.advance(1000);
    EXPECT_EQ(chartPixel(208, 10), 0xFF190300u);
    graph->setWidth(100);
    ASSERT_EQ(graph->chart()->width(), 100);
    // The new chart gets one column at once, at its right edge; the loop below finds black in the
    // other 99.
    EXPECT_EQ(chartPixel(99, 10), 0xFF190300u);
    for (int xx = 0; xx < 99; ++xx)
        ASSERT_EQ(chartPixel(xx, 10), 0xFF000000u) << xx;
}

TEST_F(StatGraphTest, HoverShowsInformationAndClicksTurnThePages) {
    host.stage().addChild(graph);
    host.frame();
    EXPECT_FALSE(graph->isInfoShown());
    host.move(100, 30);
    EXPECT_TRUE(graph->isInfoShown());
    EXPECT_TRUE(graph->infoText().startsWith("PLAYER INFO\n"));
    EXPECT_TRUE(graph->infoText().endsWith("Click for more + GC [1/7] "));
    // Heading i is expected after click i + 1. The seventh click wraps round to page 0, whose line
    // feed tells it apart from the continued pages.
    const char* headings[] = {"PLAYER INFO (continued)",
                              "PLAYER INFO (continued)",
                              "INTERFACES",
                              "SCREEN",
                              "AUDIO",
                              "VIDEO",
                              "PLAYER INFO\n"};
    for (int i = 0; i < 7; ++i) {
        host.tap(100, 30);
        EXPECT_EQ(graph->infoStage(), (i + 1) % 7);
        EXPECT_TRUE(graph->infoText().startsWith(headings[i])) << i;
    }
    host.move(300, 150);
    EXPECT_FALSE(graph->isInfoShown());
}

TEST_F(StatGraphTest, RemovedFromTheStageItStopsAndReleasesTheChart) {
    host.stage().addChild(graph);
    // Holding the chart here lets the test question it after the graph has let go of it.
    auto chart = graph->chart();
    graph->removeFromParent();
    EXPECT_FALSE(graph->isRunning());
    EXPECT_FALSE(FrameTicker::has(graph.get()));
    EXPECT_TRUE(chart->isDisposed());
    EXPECT_EQ(graph->chart(), nullptr);
    // Time passes with no chart, so a tick that still reached the graph would show up here.
    host.advance(500);
    host.stage().addChild(graph);
    EXPECT_TRUE(graph->isRunning());
    // Dying while running takes it off the frame tick.
    const void* address = graph.get();
    graph->removeFromParent();
    host.stage().addChild(graph);
    // The stage now holds the graph alive, and emptying it destroys the graph while it runs. The
    // saved address is compared but not followed.
    graph.reset();
    host.stage().removeChildren();
    EXPECT_FALSE(FrameTicker::has(address));
    host.advance(100);
}

} // namespace
} // namespace tessaru
