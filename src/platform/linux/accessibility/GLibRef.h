#pragma once
#include <glib-object.h>

#include <QString>

#include <optional>
#include <utility>

namespace mendra {

// A counted reference to a GObject (an accessible, a state set, an interface proxy): copies take a reference,
// destruction drops it.
template <typename T>
class GRef {
public:
    GRef() = default;
    // Takes over a reference the caller owns (a "transfer full" result).
    static GRef adopt(T* object)
    {
        GRef ref;
        ref.object_ = object;
        return ref;
    }
    // Takes a reference of its own to an object the caller only borrows.
    static GRef share(T* object)
    {
        if (object)
            g_object_ref(object);
        return adopt(object);
    }

    GRef(const GRef& other) : object_(other.object_)
    {
        if (object_)
            g_object_ref(object_);
    }
    GRef(GRef&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    GRef& operator=(GRef other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~GRef()
    {
        if (object_)
            g_object_unref(object_);
    }

    T* get() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(const GRef& other) const { return object_ == other.object_; }

private:
    T* object_ = nullptr;
};

// An error out-parameter that frees what it received.
class GErrorSlot {
public:
    GErrorSlot() = default;
    GErrorSlot(const GErrorSlot&) = delete;
    GErrorSlot& operator=(const GErrorSlot&) = delete;
    ~GErrorSlot() { g_clear_error(&error_); }

    GError** out()
    {
        g_clear_error(&error_);
        return &error_;
    }
    bool isSet() const { return error_ != nullptr; }
    const GError* get() const { return error_; }

private:
    GError* error_ = nullptr;
};

// A string the library allocated with g_malloc, freed here; nothing stays nothing.
inline std::optional<QString> takeString(gchar* text)
{
    if (!text)
        return std::nullopt;
    QString result = QString::fromUtf8(text);
    g_free(text);
    return result;
}

} // namespace mendra
