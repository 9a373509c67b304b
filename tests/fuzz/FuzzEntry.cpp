// libFuzzer's entry point of one harness program; CMake names the harness function.
#include <cstddef>
#include <cstdint>

int KAVEMO_FUZZ_FUNCTION(const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return KAVEMO_FUZZ_FUNCTION(data, size);
}
