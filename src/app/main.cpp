#include <cstdio>

// The application shell is not built yet: the program says so and leaves.
int main()
{
    std::puts("Corvane: the application shell is not built yet; nothing to run.");
    return 0;
}
