#pragma once

namespace mendra {

// The waits of the clipboard routes, in milliseconds.
struct PasteTiming {
    int copyTimeoutMs = 600;   // how long a copy may take to change the clipboard
    int verifyTimeoutMs = 1500; // how long a paste is watched for its result
    int pollMs = 10;           // the interval of every wait loop
    // How long a copy that is due may take: one of a selection the box reported. A program busy on a loaded
    // machine (a browser's content process) can take seconds to put it on the clipboard, and giving up sooner
    // would take the selection for empty or changed.
    int dueCopyTimeoutMs = 3000;

    bool operator==(const PasteTiming&) const = default;
};

} // namespace mendra
