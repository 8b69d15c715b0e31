#pragma once

namespace mendra {

// The waits of the clipboard routes, in milliseconds.
struct PasteTiming {
    int copyTimeoutMs = 600;   // how long a copy may take to change the clipboard
    int verifyTimeoutMs = 1500; // how long a paste is watched for its result
    int pollMs = 10;           // the interval of every wait loop

    bool operator==(const PasteTiming&) const = default;
};

} // namespace mendra
