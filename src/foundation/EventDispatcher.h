#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace tessaru {

class EventDispatcher;

// A named event without data; listeners read the sender's state.
struct Event {
    QString type;
    EventDispatcher* target{nullptr};
};

// Named events: addEventListener(type, owner, callback), removeEventListener(type, owner),
// dispatchEvent(type). The owner identifies the listener (one per type and owner) and must remove
// it before it dies (removeEventListeners(owner) drops all of its listeners). Listeners may be
// added and removed while an event is dispatched, and the sender may even be destroyed by one.
class EventDispatcher {
public:
    using Listener = std::function<void(const Event&)>;

    EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    void addEventListener(const QString& type, const void* owner, Listener listener);
    void removeEventListener(const QString& type, const void* owner);
    void removeEventListeners(const void* owner);
    [[nodiscard]] bool hasEventListener(const QString& type) const;

    // Calls the listeners of the type that were registered when the dispatch began and are still
    // registered when their turn comes, in the order they were added.
    void dispatchEvent(const QString& type);

private:
    struct Entry {
        QString type;
        const void* owner;
        Listener listener;
        bool removed{false};
    };
    std::vector<std::shared_ptr<Entry>> m_entries;
    std::shared_ptr<bool> m_alive;
};

} // namespace tessaru
