#pragma once

#include "display/Bitmap.h"
#include "display/Sprite.h"

#include <QString>

#include <cstdint>
#include <limits>
#include <memory>

namespace tessaru {

// A developer's overlay: three scrolling strip charts of the frame rate, the milliseconds per
// frame and the memory in use, a new column four times a second, with the current values as
// labels; while the pointer is over it, a page of runtime and device facts (a click shows the
// next of seven). It runs only while on the stage. Sizes are in pixels.
class StatGraph : public Sprite {
public:
    static constexpr double DEFAULT_TIME_INTERVAL = 250;
    static constexpr double DEFAULT_WIDTH = 210;
    static constexpr double DEFAULT_HEIGHT = 60;
    static constexpr uint32_t COLOR_FPS = 0xFF2200;
    static constexpr uint32_t COLOR_MS = 0x44CC00;
    static constexpr uint32_t COLOR_MEMORY = 0x0066FF;
    static constexpr int32_t NUM_INFO_STAGES = 7;

    // NaN gives the default size.
    explicit StatGraph(double width = std::numeric_limits<double>::quiet_NaN(),
                       double height = std::numeric_limits<double>::quiet_NaN());
    ~StatGraph() override;

    [[nodiscard]] double width() const override { return _width; }
    [[nodiscard]] double height() const override { return _height; }
    // A change while running restarts the graph at the new size (the chart starts empty).
    void setWidth(double value) override;
    void setHeight(double value) override;

    // The frame rate that fills the frame-rate band (60 unless set).
    [[nodiscard]] double targetFrameRate() const { return m_targetFrameRate; }
    void setTargetFrameRate(double fps) { m_targetFrameRate = fps; }

    [[nodiscard]] bool isRunning() const { return m_isRunning; }
    [[nodiscard]] int32_t infoStage() const { return m_infoStage; }
    [[nodiscard]] const std::shared_ptr<BitmapData>& chart() const { return m_chart; }
    [[nodiscard]] QString fpsText() const { return m_fpsText; }
    [[nodiscard]] QString msText() const { return m_msText; }
    [[nodiscard]] QString memoryText() const { return m_memoryText; }
    [[nodiscard]] QString infoText() const;
    [[nodiscard]] bool isInfoShown() const;
    // The clock time of the next column while running (FrameTicker's wake query), else NEVER.
    [[nodiscard]] int64_t nextColumnMs() const;

    // The background colour of a band: each channel of its line colour × 0.1, cut to a whole number.
    [[nodiscard]] static uint32_t bandBackground(uint32_t lineColor);
    // The process's resident memory in bytes (0 where it cannot be read).
    [[nodiscard]] static double currentMemory();

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void start();
    void stop();
    void onFrame(bool force);
    void drawColumn(double elapsed);
    void plot(int band, double value, uint32_t color);
    void updateInfo();

    double _width;
    double _height;
    double _timeInterval{DEFAULT_TIME_INTERVAL};
    bool m_isRunning{false};
    int64_t m_lastUpdateTime{0};
    int m_framesExecuted{0};
    double m_memoryTotal{0};
    int m_memoryTotalEntries{0};
    int32_t m_infoStage{0};
    double m_targetFrameRate{60};
    QString m_fpsText;
    QString m_msText;
    QString m_memoryText;
    std::shared_ptr<BitmapData> m_chart;
    std::shared_ptr<Bitmap> m_chartNode;
    std::shared_ptr<Sprite> m_fpsLabel;
    std::shared_ptr<Sprite> m_msLabel;
    std::shared_ptr<Sprite> m_memoryLabel;
    std::shared_ptr<Sprite> m_infoLabel;
};

} // namespace tessaru
