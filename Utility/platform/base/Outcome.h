#pragma once
// A value or the error that stands in its place: what a layer's function returns when it has
// something to give back on success, so that no out-parameter and no shared number carries it.
#include <type_traits>
#include <utility>
#include <variant>

namespace platform {

// The error side, as written at a return: `return Failure(CardError{...});`.
template <class E>
struct Failed {
    E error;
};

template <class E>
[[nodiscard]] constexpr Failed<std::decay_t<E>> Failure(E&& error) {
    return {std::forward<E>(error)};
}

template <class T, class E>
class [[nodiscard]] Outcome {
public:
    constexpr Outcome(const T& value) : state_(std::in_place_index<0>, value) {}
    constexpr Outcome(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <class F>
        requires std::is_convertible_v<F, E>
    constexpr Outcome(Failed<F> failed)
        : state_(std::in_place_index<1>, E(std::move(failed.error))) {}

    [[nodiscard]] constexpr bool has_value() const { return state_.index() == 0; }
    constexpr explicit operator bool() const { return has_value(); }

    // Only when has_value(); the error only when not (std::get checks).
    [[nodiscard]] constexpr const T& value() const& { return std::get<0>(state_); }
    [[nodiscard]] constexpr T& value() & { return std::get<0>(state_); }
    [[nodiscard]] constexpr T&& value() && { return std::get<0>(std::move(state_)); }
    [[nodiscard]] constexpr const E& error() const { return std::get<1>(state_); }

    [[nodiscard]] constexpr T value_or(T fallback) const {
        return has_value() ? value() : std::move(fallback);
    }

    // An outcome equals a value it holds, and the error of a Failure it holds.
    friend constexpr bool operator==(const Outcome& outcome, const T& value) {
        return outcome.has_value() && outcome.value() == value;
    }
    template <class F>
    friend constexpr bool operator==(const Outcome& outcome, const Failed<F>& failed) {
        return !outcome.has_value() && outcome.error() == failed.error;
    }
    friend constexpr bool operator==(const Outcome& a, const Outcome& b) {
        return a.state_ == b.state_;
    }

private:
    std::variant<T, E> state_;
};

}  // namespace platform
