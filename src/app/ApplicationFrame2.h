#pragma once

#include "ApplicationFrame2Abstract.h"

#include <memory>

namespace tessaru {

class Main;
class StartupErrorView;

// This application's stage 2: it takes the safe areas as paddings, configures analytics, creates
// Main and keeps it in portrait orientation whatever the screen's shape (a landscape or square
// screen rotates it by 90 degrees clockwise). When a data file is missing or unreadable it shows a
// StartupErrorView instead and builds nothing else: no analytics, no Main, no store.
class ApplicationFrame2 : public ApplicationFrame2Abstract {
public:
    static constexpr double TIME_SHOW = 0.5;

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

    std::shared_ptr<Main> m_main;
    std::shared_ptr<StartupErrorView> m_errorView;
};

} // namespace tessaru
