#include "ui/RenderUtils.h"

#include "display/DisplayEvents.h"
#include "display/Stage.h"
#include "foundation/Console.h"

namespace tessaru {

namespace {
// The owner of the render listener on the stage.
constexpr char kListenerOwner = 0;
bool g_queued = false;
Stage* g_listenStage = nullptr;
} // namespace

std::vector<RenderUtils::Entry>& RenderUtils::functionsToCall() {
    static std::vector<Entry> list;
    return list;
}

bool RenderUtils::isQueued() {
    return g_queued;
}

std::size_t RenderUtils::numPending() {
    return functionsToCall().size();
}

int RenderUtils::indexOf(const Key& key) {
    const auto& list = functionsToCall();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].key == key)
            return static_cast<int>(i);
    return -1;
}

void RenderUtils::add(const Key& key, std::function<void()> call) {
    auto& list = functionsToCall();
    if (const int index = indexOf(key); index >= 0)
        list.erase(list.begin() + index);
    list.push_back({key, std::move(call)});

    Stage* stage = Stage::current();
    if (stage == nullptr) {
        warn("No stage to render on; the function runs once a stage exists and another is added");
        return;
    }
    // A stage that died took its listeners with it; a new stage may even reuse its address.
    if (!g_queued || stage != g_listenStage || !stage->hasEventListener(StageEvent::RENDER))
        listen(stage);
    stage->invalidate();
}

void RenderUtils::listen(Stage* stage) {
    Stage::removeListenersOfOwner(&kListenerOwner);
    stage->addEventListener(StageEvent::RENDER, &kListenerOwner, [stage](const Event&) {
        stage->removeEventListener(StageEvent::RENDER, &kListenerOwner);
        g_queued = false;
        g_listenStage = nullptr;
        runPending();
    });
    g_queued = true;
    g_listenStage = stage;
}

void RenderUtils::runPending() {
    auto& list = functionsToCall();
    // The list may grow or shrink while a function runs, so each turn takes the current first entry.
    while (!list.empty()) {
        Entry entry = std::move(list.front());
        list.erase(list.begin());
        entry.call();
    }
}

void RenderUtils::removeOwner(const void* owner) {
    std::erase_if(functionsToCall(), [owner](const Entry& e) { return e.key.owner == owner; });
}

} // namespace tessaru
