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
    // How long a paste waits for the box's program to take the fix, past verifyTimeoutMs, while that program
    // keeps the focus: a page busy with a key handler of its own, or on a loaded machine, asks late. Until it
    // asks, the user's clipboard must not be back.
    int takeTimeoutMs = 6000;
    // How long a fix not taken yet stays on the clipboard for its program once that program has lost the focus: a
    // Paste still queued in it reads the clipboard when it wakes. Past it the fix stays, and the user's clipboard
    // is left owed to the next route or a quit.
    int queuedPasteMs = 60000;
    // How long after a copy was given up its late landing is still undone.
    int lateCopyMs = 5000;
    // The interval of the long waits (a late take, a late copy): they end on the events they wait for, and only
    // look at what tells no event (the application in front) this often.
    int watchPollMs = 100;

    bool operator==(const PasteTiming&) const = default;
};

} // namespace mendra
