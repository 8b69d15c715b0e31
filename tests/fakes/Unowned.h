#pragma once
#include <memory>

namespace mendra::fakes {

// A shared pointer to an object the test keeps itself, for calls that hold what they are given while they wait.
template <typename T>
std::shared_ptr<T> unowned(T& object)
{
    return std::shared_ptr<T>(&object, [](T*) {});
}

} // namespace mendra::fakes
