// Linked with the whole core library; running it only shows that the link succeeded.
#include <cstdio>

int main() {
    std::puts("the core links without the Win32 layer");
    return 0;
}
