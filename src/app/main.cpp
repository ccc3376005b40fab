#include <cstdio>

int main() {
    std::puts("trainsim");
    return 0;
}
