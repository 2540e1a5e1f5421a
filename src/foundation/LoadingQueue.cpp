/*
 * Moves items from m_waiting to m_loading as slots allow and watches each loader until its load
 * ends. Adding, changing the slots, resuming and the end of a load all lead to fillSlots(), which
 * starts items or finds the queue finished. A load that ends leaves through takeLoading(), and a
 * failed one with retries left rejoins the waiting list. An Item's address is its listener key, so
 * the item must stay alive while its loader is watched.
 */
#include "LoadingQueue.h"

#include "Console.h"
#include "ImageLoader.h"
#include "LoaderEvent.h"
#include "TextLoader.h"

#include <algorithm>
#include <cmath>

namespace tessaru {

namespace {

// The whole part of a value wrapped modulo 2^32 (0 for NaN and infinities), through integer arithmetic.
uint32_t wrapToUInt32(double value) {
    if (!std::isfinite(value))
        return 0;
    // fmod keeps the sign, so -1 stays -1, becomes int64_t -1 and then 4294967295; casting a
    // negative double straight to uint32_t would be undefined.
    const double wrapped = std::fmod(std::trunc(value), 4294967296.0);
    return static_cast<uint32_t>(static_cast<int64_t>(wrapped));
}

int32_t wrapToInt32(double value) {
    return static_cast<int32_t>(wrapToUInt32(value));
}

} // namespace

// Scales real progress to the simulated size, halves rounded up: 250 of 1000 real bytes at a
// simulated size of 10000 count as 2500. A real total of 0, as before the first report, gives 0
// instead of a division by zero.
double LoadingQueue::Item::simulatedBytesLoaded() const {
    if (bytesTotal == 0)
        return 0;
    return std::floor(bytesLoaded / bytesTotal * simulatedBytesTotal + 0.5);
}

LoadingQueue::~LoadingQueue() {
    dispose();
}

void LoadingQueue::addTextLoader(std::shared_ptr<TextLoader> loader, const QString& request,
                                 double simulatedBytesTotal) {
    add(std::move(loader), request, simulatedBytesTotal);
}

void LoadingQueue::addLoader(std::shared_ptr<AssetLoader> loader, const QString& request, double simulatedBytesTotal) {
    add(std::move(loader), request, simulatedBytesTotal);
}

void LoadingQueue::addImageLoader(std::shared_ptr<ImageLoader> loader, const QString& request,
                                  double simulatedBytesTotal) {
    add(std::move(loader), request, simulatedBytesTotal);
}

void LoadingQueue::add(std::shared_ptr<AssetLoader> loader, const QString& request, double simulatedBytesTotal) {
    if (!loader) {
        error("LoadingQueue :: loadNextItem() tried loading an item 'null' of unknown type");
        return;
    }
    auto item = std::make_shared<Item>();
    item->loader = std::move(loader);
    item->request = request;
    item->simulatedBytesTotal = simulatedBytesTotal;
    m_waiting.push_back(std::move(item));
    fillSlots();
}

void LoadingQueue::setSlots(uint32_t count) {
    if (count == m_slots)
        return;
    m_slots = count;
    fillSlots();
}

void LoadingQueue::resume() {
    if (!m_paused)
        return;
    m_paused = false;
    fillSlots();
}

void LoadingQueue::dispose() {
    m_paused = true;
    // Watching ends before the lists are cleared, because a loader may outlive its item and its
    // callbacks hold raw pointers to the item and the queue.
    for (auto& item : m_waiting)
        stopWatching(*item);
    for (auto& item : m_loading)
        stopWatching(*item);
    m_waiting.clear();
    m_loading.clear();
}

void LoadingQueue::fillSlots() {
    if (m_paused)
        return;
    while (m_loading.size() < m_slots && !m_waiting.empty()) {
        std::shared_ptr<Item> item = m_waiting.front();
        m_waiting.erase(m_waiting.begin());
        // Listed before its load starts, so that takeLoading() finds the item whenever its loader
        // reports.
        m_loading.push_back(item);
        start(item);
    }
    // With zero slots, waiting items stay put and nothing is sent, while resuming an empty queue
    // sends COMPLETE at once.
    if (m_waiting.empty() && m_loading.empty())
        dispatchEvent(LoaderEvent::COMPLETE);
}

void LoadingQueue::start(const std::shared_ptr<Item>& item) {
    Item* key = item.get();
    AssetLoader& loader = *item->loader;
    // A retried item starts over, so its share of the progress falls back to 0.
    item->bytesLoaded = 0;
    item->bytesTotal = 0;
    loader.addEventListener(LoaderEvent::PROGRESS, key, [this, key](const Event&) { onItemProgress(key); });
    loader.addEventListener(LoaderEvent::COMPLETE, key, [this, key](const Event&) { onItemComplete(key); });
    loader.addEventListener(LoaderEvent::IO_ERROR, key, [this, key](const Event&) { onItemError(key); });
    // Loaders report from later turns of the event loop, never from inside load().
    loader.load(item->request);
}

void LoadingQueue::stopWatching(Item& item) {
    item.loader->removeEventListeners(&item);
}

std::shared_ptr<LoadingQueue::Item> LoadingQueue::takeLoading(Item* item) {
    const auto found = std::find_if(m_loading.begin(), m_loading.end(), [&](const auto& i) { return i.get() == item; });
    if (found == m_loading.end())
        return nullptr;
    // This share keeps the item alive after the list drops it. stopWatching() then removes the
    // very callback that is running, which the dispatcher's snapshot allows.
    std::shared_ptr<Item> held = *found;
    m_loading.erase(found);
    stopWatching(*held);
    return held;
}

void LoadingQueue::onItemProgress(Item* item) {
    item->bytesLoaded = static_cast<double>(item->loader->bytesLoaded());
    item->bytesTotal = static_cast<double>(item->loader->bytesTotal());
    // Finished items count in full on both sides: with one finished at 10000 and another of 10000
    // half loaded, the report is 15000 of 20000.
    double loaded = m_cumulativeSimulatedBytes;
    double total = m_cumulativeSimulatedBytes;
    for (const auto* list : {&m_waiting, &m_loading}) {
        for (const auto& i : *list) {
            loaded += i->simulatedBytesLoaded();
            total += i->simulatedBytesTotal;
        }
    }
    m_bytesLoaded = wrapToInt32(loaded);
    m_bytesTotal = wrapToInt32(total);
    dispatchEvent(LoaderEvent::PROGRESS);
}

void LoadingQueue::onItemComplete(Item* item) {
    const std::shared_ptr<Item> held = takeLoading(item);
    if (!held)
        return;
    m_cumulativeSimulatedBytes += wrapToUInt32(held->simulatedBytesTotal);
    fillSlots();
}

void LoadingQueue::onItemError(Item* item) {
    const std::shared_ptr<Item> held = takeLoading(item);
    if (!held)
        return;
    // The first attempt is not a retry, so a maximum of 2 allows three attempts. A retry queues
    // behind the items already waiting.
    if (held->retries < m_maximumRetries) {
        ++held->retries;
        m_waiting.push_back(held);
    } else {
        // An item given up is not added to the finished sum, so its size drops out of the next
        // report's total.
        log("Can't load: reached maximum number of tries for " + held->loader->kindName() + " [" + held->request +
            "] !");
    }
    fillSlots();
}

} // namespace tessaru
