// Writing and reading a container item of one million points, against zlib deflating and inflating the
// same record bytes; and reading every item of an archive of many small items by its name.

#include "core/container/CZipWrapper.h"
#include "core/objects/KaObject.h"
#include "core/points/KaPoint.h"
#include "core/points/KaPointList.h"
#include "core/util/KaTextCodec.h"
#include "platform/TempFolder.h"
#include "tests/support/RecordContainer.h"

#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr unsigned int kPoints = 1000000;

const KaPointList& Points()
{
    // Built on the first call and held through a pointer that is not deleted, so no destructor
    // walks a million points at exit.
    static const KaPointList* points = [] {
        auto* list = new KaPointList;
        for (unsigned int id = 1; id <= kPoints; ++id) {
            // Point 1000 lies at x 4500013.0, y 5399993.0 and z 312.523, because 1000 % 977 is 23.
            KaPoint* point = list->Add(new KaPoint(id, 4500000.0 + id * 0.013, 5400000.0 - id * 0.007, 312.5 + (id % 977) * 0.001));
            point->SetName(std::to_wstring(id));
            point->dx = point->dy = point->dz = 0.002;
            // The unsigned product wraps around, and the odd factor maps different ids to
            // different products.
            point->SetColor(id * 2654435761u);
        }
        return list;
    }();
    return *points;
}

std::string ArchivePath()
{
    // The process id keeps two runs at the same time from writing over each other's archive.
    static const std::string path = kaplat::TempFolder::Path() + "bench_container_" + std::to_string(::getpid()) + ".zip";
    return path;
}

// The four steps that are timed stay out of line, so that an instruction profiler can count each alone
// (valgrind --tool=callgrind --toggle-collect='*::ReadPoints(*').
[[gnu::noinline]] void WritePoints(const std::string& path)
{
    // The second argument is true for writing here and false in the functions that read.
    RecordContainer zip(string2wstring(path), true);
    // SzClose belongs to the timed work, and its failure counts like that of Add.
    if (!zip.Add(L"Points", [](CZipWrapper& z) { Points().WriteV9(&z); }) || !zip.SzClose())
        throw std::runtime_error("cannot write " + path);
}

// The item's records, without the checksum.
const std::string& RecordBytes()
{
    // Runs once, on the first call. The bytes are copied into a string, so they outlive the
    // container they were unpacked from.
    static const std::string bytes = [] {
        WritePoints(ArchivePath());
        RecordContainer zip(string2wstring(ArchivePath()), false);
        const char* data = static_cast<const char*>(zip.UnzipItem(L"Points"));
        if (!data)
            throw std::runtime_error("cannot read the points");
        // Nothing has been read from the item yet, so the bytes left are its whole length.
        return std::string(data, zip.ReadBytesLeft());
    }();
    return bytes;
}

void Report(benchmark::State& state)
{
    // Rates count unpacked record bytes in the container and zlib benchmarks alike, so their
    // figures can be compared directly.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(RecordBytes().size()));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
}

void ContainerWrite(benchmark::State& state)
{
    // Builds the points and the record bytes before the loop, so the first pass does not pay for
    // them.
    RecordBytes();
    for (auto _ : state)
        WritePoints(ArchivePath());
    Report(state);
}
BENCHMARK(ContainerWrite)->Unit(benchmark::kMillisecond);

// The points of the archive at path; false when they cannot be read.
[[gnu::noinline]] bool ReadPoints(const std::string& path, KaPointList& list)
{
    RecordContainer zip(string2wstring(path), false);
    return zip.UnzipItem(L"Points") && list.ReadV9(&zip);
}

void ContainerRead(benchmark::State& state)
{
    // Writes its own archive, so the benchmark also works when a filter runs it alone.
    WritePoints(ArchivePath());
    for (auto _ : state) {
        // On the heap, so that freeing the points falls into the pause below; a local list would
        // be destroyed on the clock.
        auto* list = new KaPointList;
        // SkipWithError does not leave the loop body: the rest of this pass still runs and frees
        // the list.
        if (!ReadPoints(ArchivePath(), *list))
            state.SkipWithError("cannot read the points");
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
    Report(state);
}
BENCHMARK(ContainerRead)->Unit(benchmark::kMillisecond);

// Raw deflate with the settings the container's archives use.
[[gnu::noinline]] std::vector<unsigned char> Deflate(const std::string& bytes)
{
    z_stream stream{};
    // The minus before MAX_WBITS selects the raw format, without zlib's header and trailer.
    // Inflate has to pass the same sign, or it would look for a header that is not there.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the result can have, so one call with Z_FINISH is enough
    // and the buffer need not grow.
    std::vector<unsigned char> out(deflateBound(&stream, bytes.size()));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    // Cuts the buffer from the bound down to the bytes produced; the ratio counter and Inflate's
    // input length rely on this size.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

[[gnu::noinline]] std::string Inflate(const std::vector<unsigned char>& packed, std::size_t size)
{
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    // The raw stream does not carry its unpacked length, so the caller passes the size it knows
    // from the record bytes.
    std::string out(size, '\0');
    stream.next_in = const_cast<Bytef*>(packed.data());
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return out;
}

void ZlibDeflate(benchmark::State& state)
{
    const std::string& bytes = RecordBytes();
    for (auto _ : state) {
        std::vector<unsigned char> packed = Deflate(bytes);
        benchmark::DoNotOptimize(packed);
    }
    Report(state);
    // Unpacked over packed size: 4 would mean that the data shrank to a quarter. This deflates
    // once more, outside the timed loop.
    state.counters["ratio"] = static_cast<double>(bytes.size()) / static_cast<double>(Deflate(bytes).size());
}
BENCHMARK(ZlibDeflate)->Unit(benchmark::kMillisecond);

void ZlibInflate(benchmark::State& state)
{
    const std::string& bytes = RecordBytes();
    const std::vector<unsigned char> packed = Deflate(bytes);
    for (auto _ : state) {
        std::string unpacked = Inflate(packed, bytes.size());
        benchmark::DoNotOptimize(unpacked);
    }
    Report(state);
    // RecordBytes keeps its copy in memory, so the archive can go here; ContainerReadItems works
    // on files of its own.
    std::remove(ArchivePath().c_str());
}
BENCHMARK(ZlibInflate)->Unit(benchmark::kMillisecond);

// An archive of count items "Item<n>", each holding one object record, in the temporary folder.
std::string ItemsArchive(std::int64_t count)
{
    // The count is part of the name, so archives of different sizes do not collide.
    const std::string path = kaplat::TempFolder::Path() + "bench_container_items_" + std::to_string(::getpid()) + "_"
                             + std::to_string(count) + ".zip";
    RecordContainer zip(string2wstring(path), true);
    for (std::int64_t n = 1; n <= count; ++n) {
        const KaObject object(static_cast<unsigned int>(n), L"Object " + std::to_wstring(n));
        if (!zip.Add(L"Item" + std::to_wstring(n), [&object](CZipWrapper& z) { object.WriteV9(&z); }))
            throw std::runtime_error("cannot add an item to " + path);
    }
    if (!zip.SzClose())
        throw std::runtime_error("cannot write " + path);
    return path;
}

// Every item read by its name; the time per item must stay the same as the count grows.
void ContainerReadItems(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const std::string path = ItemsArchive(count);
    std::vector<std::wstring> names;
    for (std::int64_t n = 1; n <= count; ++n)
        names.push_back(L"Item" + std::to_wstring(n));
    for (auto _ : state) {
        // Opening the archive is timed too, so the time per item includes its share of that.
        RecordContainer zip(string2wstring(path), false);
        for (const std::wstring& name : names) {
            KaObject object;
            if (!zip.UnzipItem(name) || !object.ReadV9(&zip)) {
                state.SkipWithError("cannot read an item");
                // Leaves only the loop over the names; SkipWithError is what ends the outer loop.
                break;
            }
        }
    }
    std::remove(path.c_str());
    // The count is multiplied by the iterations and divided by the time, then inverted into
    // seconds per item: 8000 items in 0.4 s are 20000 per second, shown as 50 microseconds.
    state.counters["time/item"] = benchmark::Counter(static_cast<double>(count),
                                                     benchmark::Counter::kIsIterationInvariantRate
                                                         | benchmark::Counter::kInvert);
}
// The counts lie about eight times apart, so a search through all items for each name would show
// as a clearly higher time/item.
BENCHMARK(ContainerReadItems)->Arg(8000)->Arg(65535)->Unit(benchmark::kMillisecond);

} // namespace
