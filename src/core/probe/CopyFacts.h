#pragma once
#include "capture/PastePayload.h"
#include "capture/PasteboardSnapshot.h"
#include "probe/ProbeReport.h"

namespace mendra {

// What a copy made during a probe put on the clipboard, turned into counts and known names.
namespace BoxProbe {

inline constexpr int listedItems = 8;

// The census of `payload` and of the whole clipboard `shape` taken with it.
ProbeCopy copyFacts(const PastePayload& payload, const PasteboardSnapshot& shape, ProbeCopySource source);
// The box's value beside the copied text.
ProbeComparison compare(const QString& value, const QString& copy);

// The clipboard types whose data the census reads: HTML, and Chromium's custom data, under the platform's name
// or the X11 target's.
bool isHtmlType(const QString& type);
bool isCustomDataType(const QString& type);

} // namespace BoxProbe
} // namespace mendra
