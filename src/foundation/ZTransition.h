#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

namespace tessaru {

class ZTransition;

// Anything callable with the progress, other than a ZTransition itself.
template <class F>
concept ZEasingCallable = std::invocable<F&, double> && !std::same_as<std::remove_cvref_t<F>, ZTransition>;

// A tween's easing function of the progress t in [0, 1]. Holds either a plain function (cheap to
// copy and call; an overloaded name such as Equations::elasticIn picks its one-argument form) or any
// other callable, e.g. a lambda that binds a list into Equations::combined. Empty means linear.
class ZTransition {
public:
    using Function = double (*)(double);

    ZTransition() = default;
    ZTransition(Function function) : m_function(function) {}
    // Taken by value: a forwarding reference would compete with the copy and move constructors.
    template <ZEasingCallable F> ZTransition(F callable) {
        if constexpr (std::is_convertible_v<F, Function>)
            m_function = callable;
        else
            m_callable = std::move(callable);
    }

    double operator()(double t) const {
        if (m_function)
            return m_function(t);
        return m_callable ? m_callable(t) : t;
    }
    [[nodiscard]] bool isEmpty() const { return !m_function && !m_callable; }

private:
    Function m_function{nullptr};
    std::function<double(double)> m_callable;
};

} // namespace tessaru
