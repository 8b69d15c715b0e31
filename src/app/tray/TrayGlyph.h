#pragma once
#include "shell/StatusGlyphSettle.h"

#include <QIcon>
#include <QImage>

// The brand mark as a tray icon. Trays do not tint a template image the way a menu bar does, and their panels are
// light or dark: the glyph is drawn in one light tone inside a thin dark rim, so it reads on either.
namespace mendra::TrayGlyph {

// The pixel sizes trays ask for.
inline constexpr int sizes[] = {16, 22, 24, 32, 48};

// `mask`: the mark as a template (only its alpha counts). `frame`: the glyph's place and opacity (the settle
// after a fix); its offset is in points of the 18-point mark and scales with the size.
QIcon icon(const QIcon& mask, const StatusGlyphSettle::Frame& frame = {});
// One size of it.
QImage image(const QIcon& mask, int size, const StatusGlyphSettle::Frame& frame = {});

} // namespace mendra::TrayGlyph
