#pragma once
#include <QHashFunctions>

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace mendra {

namespace element_key_detail {
// Sees Qt's global qHash overloads (integers, strings) as well as those found next to the value's type.
using ::qHash;
template <typename T>
concept Hashable = requires(const T& value, size_t seed) {
    { qHash(value, seed) } -> std::convertible_to<size_t>;
};
template <Hashable T>
size_t hash(const T& value, size_t seed)
{
    return qHash(value, seed);
}
} // namespace element_key_detail

// Raw pointers are refused: a C string would compare by address, and a freed object's address comes back.
template <typename T>
concept ElementKeyValue = std::copy_constructible<T> && std::equality_comparable<T> && !std::is_pointer_v<T>
    && element_key_detail::Hashable<T>;

// Identifies a text box, whatever kind of value the box's owner identifies it with: an object identity, an
// accessible's bus name and path, "app:<pid>". Keys of different value types are never equal. Immutable and
// cheap to copy. A default-constructed key is empty: it equals only another empty key.
class ElementKey {
public:
    ElementKey() = default;

    template <ElementKeyValue T>
    static ElementKey of(T value)
    {
        ElementKey key;
        key.value_ = std::make_shared<const Model<T>>(std::move(value));
        return key;
    }

    bool isEmpty() const { return !value_; }

    // The wrapped value when it is of type T, else null.
    template <typename T>
    const T* as() const
    {
        auto* model = dynamic_cast<const Model<T>*>(value_.get());
        return model ? &model->value : nullptr;
    }

    friend bool operator==(const ElementKey& a, const ElementKey& b)
    {
        if (!a.value_ || !b.value_)
            return !a.value_ && !b.value_;
        return a.value_ == b.value_ || a.value_->equals(*b.value_);
    }

    friend size_t qHash(const ElementKey& key, size_t seed = 0)
    {
        return key.value_ ? key.value_->hash(seed) : seed;
    }

private:
    struct Concept {
        virtual ~Concept() = default;
        virtual bool equals(const Concept& other) const = 0;
        virtual size_t hash(size_t seed) const = 0;
    };
    template <typename T>
    struct Model final : Concept {
        explicit Model(T v) : value(std::move(v)) {}
        bool equals(const Concept& other) const override
        {
            auto* same = dynamic_cast<const Model*>(&other);
            return same && same->value == value;
        }
        size_t hash(size_t seed) const override
        {
            return element_key_detail::hash(value, seed ^ typeid(T).hash_code());
        }
        T value;
    };

    std::shared_ptr<const Concept> value_;
};

} // namespace mendra

template <>
struct std::hash<mendra::ElementKey> {
    size_t operator()(const mendra::ElementKey& key) const noexcept { return qHash(key); }
};
