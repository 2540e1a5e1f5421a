#pragma once

#include <memory>

namespace tessaru {

class ApplicationFrame1;
class ApplicationFrame2;
class HeadlessHost;
class Main;

// The application started on a headless host: stage 1 is made at once, and run() turns the Qt
// event loop (which delivers the data files) and the host's frames until stage 2 has initialised.
// For tests, screenshots and benchmarks; the host must outlive it.
class HeadlessLaunch {
public:
    explicit HeadlessLaunch(HeadlessHost& host);
    ~HeadlessLaunch();
    HeadlessLaunch(const HeadlessLaunch&) = delete;
    HeadlessLaunch& operator=(const HeadlessLaunch&) = delete;

    // Runs frames (with pending events before each) until stage 2 is initialised and shows the
    // main menu (or its error view), or `maxFrames` have run; returns whether it is.
    bool run(int maxFrames = 600);
    // Delivers pending events, then moves the host's clock by `ms`.
    void advance(double ms);
    // Delivers pending events without running a frame.
    static void processEvents();

    [[nodiscard]] const std::shared_ptr<ApplicationFrame1>& frame1() const { return m_frame1; }
    // Null until created.
    [[nodiscard]] ApplicationFrame2* frame2() const;
    [[nodiscard]] Main* main() const;

private:
    [[nodiscard]] bool started() const;

    HeadlessHost& m_host;
    std::shared_ptr<ApplicationFrame1> m_frame1;
};

} // namespace tessaru
