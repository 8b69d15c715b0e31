#pragma once
#include <QHashFunctions>

namespace mendra {

// The application's own windows: first-run setup, Settings, Home.
enum class AppWindowKind { setup, settings, home };

inline size_t qHash(AppWindowKind kind, size_t seed = 0) noexcept { return ::qHash(int(kind), seed); }

} // namespace mendra
