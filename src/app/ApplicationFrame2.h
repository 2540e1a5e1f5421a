#pragma once

#include "ApplicationFrame2Abstract.h"
#include "LaunchData.h"

#include <future>
#include <memory>

namespace tessaru {

class Main;
class StartupErrorView;

// This application's stage 2: it takes the safe areas as paddings, configures analytics, creates
// Main and keeps it in portrait orientation whatever the screen's shape (a landscape or square
// screen rotates it by 90 degrees clockwise). When a data file is missing or unreadable it shows a
// StartupErrorView instead and builds nothing else: no analytics, no Main, no store.
//
// The data files are parsed on a worker while frames go on; Main is made on the first frame that
// finds them parsed (at most MAX_PARSE_WAIT_FRAMES later, when it waits for them), and only then
// does stage 2 report its initialisation complete.
class ApplicationFrame2 : public ApplicationFrame2Abstract {
public:
    static constexpr double TIME_SHOW = 0.5;
    static constexpr int MAX_PARSE_WAIT_FRAMES = 30;

    ApplicationFrame2();
    ~ApplicationFrame2() override;

    void init() override;
    void show() override;

    [[nodiscard]] const std::shared_ptr<Main>& main() const { return m_main; }
    [[nodiscard]] const std::shared_ptr<StartupErrorView>& errorView() const { return m_errorView; }

protected:
    void redrawWidth() override;
    void redrawHeight() override;

private:
    void redrawMain();
    // Each frame until the files are parsed; then builds Main or the error view.
    void checkParsedData();
    void build(LaunchData data);

    std::future<LaunchData::Parsed> m_parsing;
    int m_parseWaitFrames{0};
    std::shared_ptr<Main> m_main;
    std::shared_ptr<StartupErrorView> m_errorView;
};

} // namespace tessaru
