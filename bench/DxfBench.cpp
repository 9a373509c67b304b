// Reading DXF drawings that a busy office has: many blocks and layers, each block drawn once in model
// space on its own layer. The time per block must stay the same as the count grows.

#include "cadhost/AcDbDatabase.h"
#include "cadhost/DxfReader.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>

namespace {

// A DXF group takes two lines, the code and then its value: code 0 with LINE appends a line "0"
// and a line "LINE".
void Pair(std::string& text, int code, const std::string& value)
{
    text += std::to_string(code);
    text += '\n';
    text += value;
    text += '\n';
}

// A drawing of count layers L<n> and count blocks B<n>; block n holds one line on layer n and is inserted
// once in model space on that layer.
std::string Drawing(std::int64_t count)
{
    std::string text;
    Pair(text, 0, "SECTION");
    Pair(text, 2, "HEADER");
    Pair(text, 9, "$ACADVER");
    Pair(text, 1, "AC1015");
    Pair(text, 0, "ENDSEC");
    Pair(text, 0, "SECTION");
    Pair(text, 2, "TABLES");
    Pair(text, 0, "TABLE");
    Pair(text, 2, "LAYER");
    for (std::int64_t n = 1; n <= count; ++n) {
        Pair(text, 0, "LAYER");
        Pair(text, 2, "L" + std::to_string(n));
        Pair(text, 70, "0");
        // Keeps the colour within 1 to 255: layer 254 gets 255, and layer 255 starts again at 1.
        Pair(text, 62, std::to_string(1 + n % 255));
        Pair(text, 6, "Continuous");
    }
    Pair(text, 0, "ENDTAB");
    Pair(text, 0, "TABLE");
    Pair(text, 2, "BLOCK_RECORD");
    for (std::int64_t n = 1; n <= count; ++n) {
        Pair(text, 0, "BLOCK_RECORD");
        // The same name comes back in the BLOCKS section and in the INSERT, which is how the three
        // belong together.
        Pair(text, 2, "B" + std::to_string(n));
    }
    Pair(text, 0, "ENDTAB");
    Pair(text, 0, "ENDSEC");
    Pair(text, 0, "SECTION");
    Pair(text, 2, "BLOCKS");
    for (std::int64_t n = 1; n <= count; ++n) {
        const std::string name = "B" + std::to_string(n);
        Pair(text, 0, "BLOCK");
        // The block itself is on layer 0; only its line and its insert use the layer with the
        // block's number.
        Pair(text, 8, "0");
        Pair(text, 2, name);
        Pair(text, 70, "0");
        Pair(text, 10, "0.0");
        Pair(text, 20, "0.0");
        Pair(text, 30, "0.0");
        Pair(text, 0, "LINE");
        Pair(text, 8, "L" + std::to_string(n));
        Pair(text, 10, "0.0");
        Pair(text, 20, "0.0");
        Pair(text, 30, "0.0");
        Pair(text, 11, "1.0");
        Pair(text, 21, "1.0");
        Pair(text, 31, "0.0");
        Pair(text, 0, "ENDBLK");
    }
    Pair(text, 0, "ENDSEC");
    Pair(text, 0, "SECTION");
    Pair(text, 2, "ENTITIES");
    for (std::int64_t n = 1; n <= count; ++n) {
        Pair(text, 0, "INSERT");
        Pair(text, 8, "L" + std::to_string(n));
        Pair(text, 2, "B" + std::to_string(n));
        // Spreads the inserts over a grid 1000 wide: block 2345 goes to x 345.5, y 2.5.
        Pair(text, 10, std::to_string(n % 1000) + ".5");
        Pair(text, 20, std::to_string(n / 1000) + ".5");
        Pair(text, 30, "0.0");
    }
    Pair(text, 0, "ENDSEC");
    Pair(text, 0, "EOF");
    return text;
}

const std::string& DrawingOf(std::int64_t count)
{
    static std::map<std::int64_t, std::string> drawings;
    // Adds an empty text only for a new count, and made tells so. The library may call a benchmark
    // several times to settle the iterations, and the drawing is still built once. References into
    // a std::map stay valid when others are added.
    auto [it, made] = drawings.try_emplace(count);
    if (made)
        it->second = Drawing(count);
    return it->second;
}

void ReadBlocksAndLayers(benchmark::State& state)
{
    // Fetched before the loop, so making the text is not timed.
    const std::string& text = DrawingOf(state.range(0));
    for (auto _ : state) {
        std::wstring error;
        auto db = cadhost::DxfReader::FromText(text, &error);
        if (!db)
            state.SkipWithError("the drawing was not read");
        state.PauseTiming();
        // Freed explicitly during the pause; left to the end of the scope, it would be freed after
        // ResumeTiming and counted as reading.
        db.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
    // Inverted rate, so seconds per block: 5000 blocks in 0.1 s are 50000 per second, shown as 20
    // microseconds.
    state.counters["time/block"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                      benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert);
}
// Each count is four times the one before. Time that grows in step with the count leaves
// time/block level, while quadratic work would make it four times as high at each step.
BENCHMARK(ReadBlocksAndLayers)->Arg(5000)->Arg(20000)->Arg(80000)->Arg(320000)->Unit(benchmark::kMillisecond);

} // namespace
