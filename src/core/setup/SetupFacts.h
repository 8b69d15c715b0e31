#pragma once

namespace mendra {

// What setup is told about this copy of the program, measured by the shell.
struct SetupFacts {
    bool installed = false; // runs from an applications folder, or "--no-move-check" says to count it so
    bool trusted = false;   // may watch the keyboard and read other applications' text
    bool tapWorks = false;  // an active key tap can be created (never while not trusted)

    // Trusted and the key tap works.
    bool granted() const { return trusted && tapWorks; }

    bool operator==(const SetupFacts&) const = default;
};

} // namespace mendra
