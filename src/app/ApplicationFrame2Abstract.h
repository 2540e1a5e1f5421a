#pragma once

#include "ui/ResizableSprite.h"

#include <QString>

#include <functional>
#include <memory>

namespace tessaru {

// The template of the application proper (stage 2), which stage 1 creates by class name once loading
// is complete: a node whose width and height stage 1 keeps at the screen's size. init() runs once,
// after stage 1 has set the three loading figures; it reports INIT_PROGRESS and INIT_COMPLETE
// (ApplicationFrame2Event). A changed width or height calls redrawWidth() / redrawHeight() at once.
class ApplicationFrame2Abstract : public ResizableSprite {
public:
    using Factory = std::function<std::shared_ptr<ApplicationFrame2Abstract>()>;

    ApplicationFrame2Abstract();
    ~ApplicationFrame2Abstract() override;

    // Classes that stage 1 can create by name. A later registration under a name replaces the earlier.
    static void registerClass(const QString& className, Factory factory);
    template <class T> static void registerClass(const QString& className) {
        registerClass(className, [] { return std::make_shared<T>(); });
    }
    // A new object of the registered class, or null (logged) for a name nobody registered.
    [[nodiscard]] static std::shared_ptr<ApplicationFrame2Abstract> create(const QString& className);

    // Sets inited, requests a redraw, sets the init phase to 1, then reports progress and completion.
    virtual void init();
    // Called by stage 1 once the initialisation is complete and the loading interface is gone.
    virtual void show() {}
    [[nodiscard]] double getInitPhase() const { return _initPhase; }
    [[nodiscard]] bool isInited() const { return inited; }
    // Queues redrawWidth() and redrawHeight() for the next render notification.
    void requestRedraw();

    double userSpeedBytesPerSecond{0.0};
    double userSpeedBitsPerSecond{0.0};
    // Seconds from the start of loading to the creation of stage 2.
    double userLoadingTime{0.0};

protected:
    void redrawWidth() override {}
    void redrawHeight() override {}

    bool inited{false};
    double _initPhase{0.0};
};

} // namespace tessaru
