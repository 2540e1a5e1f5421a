/*
 * Starts the application without a window and steps it by hand. The constructor makes the first
 * frame on the host's stage; run() then takes turns between Qt events and host frames until
 * started() holds. frame2() and main() look through the first frame on each call, so they are null
 * early on and need no update later.
 */
#include "HeadlessLaunch.h"

#include "ApplicationFrame1.h"
#include "ApplicationFrame2.h"
#include "Main.h"

#include "platform/HeadlessHost.h"

#include <QCoreApplication>
#include <QEventLoop>

namespace tessaru {

HeadlessLaunch::HeadlessLaunch(HeadlessHost& host)
    : m_host(host), m_frame1(ApplicationFrame1Abstract::make<ApplicationFrame1>(host.stage())) {}

HeadlessLaunch::~HeadlessLaunch() {
    m_frame1->removeFromParent();
}

void HeadlessLaunch::processEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool HeadlessLaunch::run(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (started())
            return true;
        processEvents();
        m_host.advance(HeadlessHost::FRAME_MS);
    }
    // Asked once more because the last frame may have completed the launch.
    return started();
}

bool HeadlessLaunch::started() const {
    if (!frame2() || !m_frame1->frame2DataLoaded())
        return false;
    const Main* app = main();
    // A second frame without a Main is the error view and counts as started.
    return !app || app->isLaunched();
}

void HeadlessLaunch::advance(double ms) {
    processEvents();
    m_host.advance(ms);
}

ApplicationFrame2* HeadlessLaunch::frame2() const {
    return dynamic_cast<ApplicationFrame2*>(m_frame1->frame2().get());
}

Main* HeadlessLaunch::main() const {
    const ApplicationFrame2* stage2 = frame2();
    return stage2 ? stage2->main().get() : nullptr;
}

} // namespace tessaru
