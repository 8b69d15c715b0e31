#pragma once

namespace mendra {

// What to do with a copy already at a destination.
enum class ExistingCopy {
    none,         // nothing there: copy
    replace,      // an older copy of this program: copy over it
    keepExisting, // a copy of this program of the same or a newer version: leave it and open it
    refuse,       // a copy that does not verify as this program, or whose version cannot be read or compared:
                  // leave it alone and report
};

} // namespace mendra
