/*
 * Keeps listeners as shared entries in the order they were added and calls them from a snapshot.
 * Removal both flags an entry and erases it from the list: the flag reaches dispatches already
 * under way, whose snapshots still hold the entry, while the erase serves later ones. The
 * destructor flags the remaining entries and clears the shared alive flag, which a running
 * dispatch reads instead of a member.
 */
#include "EventDispatcher.h"

#include <algorithm>

namespace tessaru {

EventDispatcher::EventDispatcher() : m_alive(std::make_shared<bool>(true)) {}

EventDispatcher::~EventDispatcher() {
    *m_alive = false;
    for (auto& e : m_entries)
        e->removed = true;
}

void EventDispatcher::addEventListener(const QString& type, const void* owner, Listener listener) {
    for (auto& e : m_entries) {
        if (!e->removed && e->owner == owner && e->type == type) {
            // Replace by a new entry so that a dispatch in progress keeps calling the old one.
            e->removed = true;
        }
    }
    std::erase_if(m_entries, [](const auto& e) { return e->removed; });
    // A replacement goes to the end of the order: adding the first of three listeners again makes
    // it the last one called.
    m_entries.push_back(std::make_shared<Entry>(Entry{type, owner, std::move(listener)}));
}

void EventDispatcher::removeEventListener(const QString& type, const void* owner) {
    for (auto& e : m_entries)
        if (e->owner == owner && e->type == type)
            e->removed = true;
    std::erase_if(m_entries, [](const auto& e) { return e->removed; });
}

void EventDispatcher::removeEventListeners(const void* owner) {
    for (auto& e : m_entries)
        if (e->owner == owner)
            e->removed = true;
    std::erase_if(m_entries, [](const auto& e) { return e->removed; });
}

bool EventDispatcher::hasEventListener(const QString& type) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const auto& e) { return !e->removed && e->type == type; });
}

void EventDispatcher::dispatchEvent(const QString& type) {
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& e : m_entries)
        if (e->type == type && !e->removed)
            snapshot.push_back(e);
    if (snapshot.empty())
        return;
    // This copy outlives the dispatcher, so once a listener has destroyed it the loop can stop
    // without touching a member.
    const std::shared_ptr<bool> alive = m_alive;
    const Event event{type, this};
    for (const auto& e : snapshot) {
        if (!*alive)
            return;
        if (!e->removed)
            e->listener(event);
    }
}

} // namespace tessaru
