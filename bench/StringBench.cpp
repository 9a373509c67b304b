#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// About 4 KB of German text, umlauts and a character outside the basic plane included.
std::string SampleUtf8()
{
    const std::string line = "Stra\xC3\x9F" "enb\xC3\xBC" "ro M\xC3\xBCnchen, \xC3\x84nderung der H\xC3\xB6he "
                             "\xE2\x82\xAC 12,50 \xF0\x9F\x93\x90\n";
    std::string text;
    while (text.size() < 4096)
        text += line;
    return text;
}

void Utf8ToUtf16LeAndBack(benchmark::State& state)
{
    const std::string utf8 = SampleUtf8();
    for (auto _ : state) {
        const std::wstring wide = string2wstring(utf8);
        const std::string wire = KaWideToUtf16Le(wide);
        const std::wstring back = KaUtf16LeToWide(wire.data(), wire.size());
        std::string result = wstring2string(back);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(utf8.size()));
}
BENCHMARK(Utf8ToUtf16LeAndBack);

std::vector<double> SampleValues()
{
    std::vector<double> values;
    for (int i = 0; i < 256; ++i)
        values.push_back(4711.0 + i * 12.3456789 - (i % 3) * 1000.0);
    return values;
}

void FormatNumbersInCLocale(benchmark::State& state)
{
    const std::vector<double> values = SampleValues();
    for (auto _ : state) {
        for (const double value : values) {
            std::string text = StringPrintfC("%.4f", value);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(values.size()));
}
BENCHMARK(FormatNumbersInCLocale);

void ParseNumbersInCLocale(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (const double value : SampleValues())
        texts.push_back(StringPrintfC("%.4f", value));
    for (auto _ : state) {
        for (const std::string& text : texts) {
            double value = KaAtof(text.c_str());
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(texts.size()));
}
BENCHMARK(ParseNumbersInCLocale);

} // namespace
