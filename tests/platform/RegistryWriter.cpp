// Test helper: writes values <prefix>0, <prefix>1, ... under a key of the registry named by KAVEMO_REGISTRY,
// each a binary value of the given size that starts with its number; a count of 0 writes until killed.
#include "platform/Registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s KEY PREFIX COUNT BYTES\n", argv[0]);
        return 2;
    }
    const std::string key = argv[1];
    const std::string prefix = argv[2];
    const unsigned long count = std::strtoul(argv[3], nullptr, 10);
    const std::size_t bytes = std::strtoul(argv[4], nullptr, 10);
    for (unsigned long i = 0; count == 0 || i < count; ++i) {
        std::vector<uint8_t> data(bytes < 4 ? 4 : bytes, uint8_t(i));
        for (int b = 0; b < 4; ++b)
            data[b] = uint8_t(i >> (8 * b));
        if (!kaplat::Registry::SetBinary(key, prefix + std::to_string(i), std::move(data)))
            return 1;
    }
    return 0;
}
