#pragma once

#include "EventDispatcher.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace tessaru {

class AssetLoader;
class ImageLoader;
class TextLoader;

// Runs at most `slots` loads at once, tries a failed one again up to `maximumRetries` times, and
// reports one progress figure in which every item counts with a simulated size instead of its real
// one. Sends LoaderEvent::PROGRESS (read bytesLoaded()/bytesTotal()) on every item's progress and
// LoaderEvent::COMPLETE whenever, unpaused, nothing waits and nothing loads. Starts paused with one slot.
class LoadingQueue : public EventDispatcher {
public:
    LoadingQueue() = default;
    ~LoadingQueue() override;

    // Each appends an item to the waiting list, then fills free slots. The loader is shared with its owner.
    void addTextLoader(std::shared_ptr<TextLoader> loader, const QString& request, double simulatedBytesTotal = 10000);
    void addLoader(std::shared_ptr<AssetLoader> loader, const QString& request, double simulatedBytesTotal = 100000);
    void addImageLoader(std::shared_ptr<ImageLoader> loader, const QString& request,
                        double simulatedBytesTotal = 100000);

    // The most items loading at once ("slots"; the name is a Qt keyword).
    [[nodiscard]] uint32_t getSlots() const { return m_slots; }
    // A new value is stored and free slots are filled.
    void setSlots(uint32_t count);
    [[nodiscard]] uint32_t maximumRetries() const { return m_maximumRetries; }
    void setMaximumRetries(uint32_t retries) { m_maximumRetries = retries; }

    [[nodiscard]] bool paused() const { return m_paused; }
    // Starts no new item; loads in flight go on.
    void pause() { m_paused = true; }
    // When paused, unpauses and fills free slots.
    void resume();
    // Pauses and empties both lists; the loaders are no longer watched.
    void dispose();

    // The figures of the last progress report (32-bit, as reported).
    [[nodiscard]] int32_t bytesLoaded() const { return m_bytesLoaded; }
    [[nodiscard]] int32_t bytesTotal() const { return m_bytesTotal; }
    [[nodiscard]] std::size_t numWaiting() const { return m_waiting.size(); }
    [[nodiscard]] std::size_t numLoading() const { return m_loading.size(); }

private:
    struct Item {
        std::shared_ptr<AssetLoader> loader;
        QString request;
        uint32_t retries{0};
        double simulatedBytesTotal{10000};
        double bytesLoaded{0};
        double bytesTotal{0};
        [[nodiscard]] double simulatedBytesLoaded() const;
    };

    void add(std::shared_ptr<AssetLoader> loader, const QString& request, double simulatedBytesTotal);
    void fillSlots();
    void start(const std::shared_ptr<Item>& item);
    void stopWatching(Item& item);
    void onItemProgress(Item* item);
    void onItemComplete(Item* item);
    void onItemError(Item* item);
    std::shared_ptr<Item> takeLoading(Item* item);

    std::vector<std::shared_ptr<Item>> m_waiting;
    std::vector<std::shared_ptr<Item>> m_loading;
    uint32_t m_maximumRetries{0};
    uint32_t m_slots{1};
    uint32_t m_cumulativeSimulatedBytes{0};
    int32_t m_bytesLoaded{0};
    int32_t m_bytesTotal{0};
    bool m_paused{true};
};

} // namespace tessaru
