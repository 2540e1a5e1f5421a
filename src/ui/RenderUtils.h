#pragma once

#include "foundation/FrameTicker.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace tessaru {

class DisplayObject;
class Stage;

// The deferred-redraw queue. A queued function is the pair (object, member function): it runs once,
// at the next render notification of the stage, however often it was added; re-adding a pending
// one moves it to the end. Functions added while the queue runs (new ones, ones that already ran,
// the running one itself) run later in the same pass. Whoever queues functions of an object calls
// removeFunctions(this) in its destructor (ResizableSprite and ResizableButton do so).
class RenderUtils {
public:
    RenderUtils() = delete;

    template <class T, class C> static void addFunction(T* object, void (C::*function)()) {
        static_assert(std::is_base_of_v<C, T>, "the function must belong to the object's class");
        C* target = object;
        add(makeKey(target, function), [target, function] { (target->*function)(); });
    }
    template <class T, class C> [[nodiscard]] static bool hasFunction(const T* object, void (C::*function)()) {
        const C* target = object;
        return indexOf(makeKey(target, function)) >= 0;
    }
    // Drops every pending function of the object.
    template <class T> static void removeFunctions(const T* object) { removeOwner(ownerOf(object)); }

    // Queues the function for the render notification `frames` frames ahead: 1 for the next
    // frame's; 2 when it must follow whatever layout the next notification still does (work on
    // content added this frame). `key` names the request: a newer one under the same key replaces
    // it, cancelLater drops it. The owner of the key cancels it before it dies.
    template <class T, class C>
    static void addFunctionLater(const void* key, T* object, void (C::*function)(), int64_t frames) {
        const int64_t due = FrameTicker::frameCount() + frames;
        FrameTicker::add(
            key,
            [key, object, function, due] {
                if (FrameTicker::frameCount() < due)
                    return;
                FrameTicker::remove(key);
                addFunction(object, function);
            },
            [] { return FrameTicker::NOW; });
    }
    static void cancelLater(const void* key) { FrameTicker::remove(key); }

    // Whether the render listener is registered on the stage.
    [[nodiscard]] static bool isQueued();
    [[nodiscard]] static std::size_t numPending();
    // Runs the pending functions now, as the render notification does.
    static void runPending();

private:
    static constexpr std::size_t kFunctionBytes = 2 * sizeof(void*);
    struct Key {
        const void* owner;
        std::type_index type;
        std::array<unsigned char, kFunctionBytes> function;
        bool operator==(const Key&) const = default;
    };
    struct Entry {
        Key key;
        std::function<void()> call;
    };

    // Entries are found by the address of the object's DisplayObject part when it has one, so that a
    // node's destructor finds them whichever class queued them.
    template <class T> static const void* ownerOf(const T* object) {
        if constexpr (std::is_base_of_v<DisplayObject, T>)
            return static_cast<const DisplayObject*>(object);
        else
            return static_cast<const void*>(object);
    }
    template <class C> static Key makeKey(const C* object, void (C::*function)()) {
        static_assert(sizeof(function) <= kFunctionBytes);
        Key key{ownerOf(object), std::type_index(typeid(C)), {}};
        std::memcpy(key.function.data(), &function, sizeof(function));
        return key;
    }

    static void add(const Key& key, std::function<void()> call);
    static int indexOf(const Key& key);
    static void removeOwner(const void* owner);
    static void listen(Stage* stage);
    static std::vector<Entry>& functionsToCall();
};

} // namespace tessaru
