#pragma once

namespace mendra {

// The running program: refuses a session it cannot work in, hands a second launch over to the first, builds
// the desktop's implementations of every facility, gives them to the application delegate and runs the event
// loop. Everything it builds lives until the loop ends.
class Application {
public:
    Application(int& argc, char** argv) : argc_(argc), argv_(argv) {}

    // The process's exit status.
    int run();

private:
    int& argc_;
    char** argv_;
};

} // namespace mendra
