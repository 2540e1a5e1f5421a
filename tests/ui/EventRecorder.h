#pragma once

#include "foundation/EventDispatcher.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace tessaru {

// Records the events of the given types that a dispatcher sends, in order. Listens under its own
// address and stops listening when it dies (declare it after the dispatcher's owner).
class EventRecorder {
public:
    EventRecorder(EventDispatcher& source, std::initializer_list<const char*> types) : m_source(&source) {
        for (const char* type : types)
            source.addEventListener(QString::fromLatin1(type), this, [this](const Event& e) { events.append(e.type); });
    }
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;
    ~EventRecorder() {
        if (m_source != nullptr)
            m_source->removeEventListeners(this);
    }
    // When the source dies first.
    void detach() { m_source = nullptr; }
    [[nodiscard]] int count(const char* type) const {
        return static_cast<int>(events.count(QString::fromLatin1(type)));
    }

    QStringList events;

private:
    EventDispatcher* m_source;
};

} // namespace tessaru
