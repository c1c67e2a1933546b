// The game. Until the application shell exists it says so and fails.
#include <cstdio>

int main()
{
    std::fprintf(stderr, "quellmark: the application shell is not built yet\n");
    return 1;
}
