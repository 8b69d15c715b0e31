#pragma once
#include <concepts>
#include <utility>
#include <variant>

namespace mendra {

// A value or an error (C++20 has no std::expected).
template <typename T, typename E>
class Result {
public:
    Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}
    // Default-constructible so coroutine helpers (QCoro::waitFor) can hold one; it is a success with T's default.
    Result()
        requires std::default_initializable<T>
        : v_(std::in_place_index<0>)
    {
    }
    static Result failure(E error) { return Result(std::in_place_index<1>, std::move(error)); }

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }
    const T& value() const { return std::get<0>(v_); }
    T& value() { return std::get<0>(v_); }
    const E& error() const { return std::get<1>(v_); }
    const T* operator->() const { return &value(); }
    const T& operator*() const { return value(); }

private:
    template <std::size_t I, typename U>
    Result(std::in_place_index_t<I> i, U&& u) : v_(i, std::forward<U>(u)) {}
    std::variant<T, E> v_;
};

} // namespace mendra
