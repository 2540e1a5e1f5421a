/*
 * Keeps one table of factories under class names, from which a stage 2 object is made by name, and
 * gives stage 2 its default initialisation, which completes within a single call.
 */
#include "ApplicationFrame2Abstract.h"

#include "ApplicationFrame2Event.h"

#include "foundation/Console.h"
#include "ui/RenderUtils.h"

#include <QHash>

namespace tessaru {

namespace {
// The table is built on first use, so a registration made during static initialisation finds it
// ready.
QHash<QString, ApplicationFrame2Abstract::Factory>& factories() {
    static QHash<QString, ApplicationFrame2Abstract::Factory> registry;
    return registry;
}
} // namespace

ApplicationFrame2Abstract::ApplicationFrame2Abstract() {
    requestRedraw();
}

ApplicationFrame2Abstract::~ApplicationFrame2Abstract() = default;

void ApplicationFrame2Abstract::registerClass(const QString& className, Factory factory) {
    factories().emplace(className, std::move(factory));
}

std::shared_ptr<ApplicationFrame2Abstract> ApplicationFrame2Abstract::create(const QString& className) {
    const auto it = factories().constFind(className);
    // An empty factory counts as unregistered, since calling it would throw.
    if (it == factories().constEnd() || !*it) {
        error("No stage 2 class is registered as", className);
        return nullptr;
    }
    return (*it)();
}

void ApplicationFrame2Abstract::init() {
    inited = true;
    requestRedraw();
    // Set before the events go out, so a listener that reads the phase gets 1.
    _initPhase = 1;
    dispatchEvent(ApplicationFrame2Event::INIT_PROGRESS);
    dispatchEvent(ApplicationFrame2Event::INIT_COMPLETE);
}

void ApplicationFrame2Abstract::requestRedraw() {
    RenderUtils::addFunction(this, &ApplicationFrame2Abstract::redrawWidth);
    RenderUtils::addFunction(this, &ApplicationFrame2Abstract::redrawHeight);
}

} // namespace tessaru
