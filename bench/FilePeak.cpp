// Peak memory of reading one large file: a coordinate file, a DXF drawing of lines, a table file or the
// point file of other programs. Makes the file, or reads it and prints what it read and the process's peak
// resident size (VmHWM).
//
//   bench_file_peak make-coo <path> <points>   bench_file_peak coo|import <path>
//   bench_file_peak make-dxf <path> <lines>    bench_file_peak dxf <path>
//   bench_file_peak make-blanks <path> <bytes> bench_file_peak table|pointtext <path>

#include "app/ui/sheet/KaPointTextFile.h"
#include "cadhost/AcDbBlockTableRecord.h"
#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbOpen.h"
#include "cadhost/DxfReader.h"
#include "core/points/KaPointList.h"
#include "core/points/KaPointRWMask.h"
#include "core/textio/KaReadGenericTableFile.h"
#include "core/util/KaTextCodec.h"
#include "vemotools/ReadCooOrGSIFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

std::string PeakResident()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return line.substr(6);
    return "?";
}

// id, control digits, x, y, z: the columns of a ".coo" file, written short.
bool MakeCoo(const std::string& path, long count)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    for (long id = 1; id <= count; ++id)
        std::fprintf(file, "%ld 0 %.3f %.3f %.3f\n", id, 1000.0 + (id % 9973) * 0.137, 2000.0 + (id % 7919) * 0.071,
                     10.0 + (id % 97) * 0.01);
    return std::fclose(file) == 0;
}

bool MakeDxf(const std::string& path, long count)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    std::fputs("0\nSECTION\n2\nENTITIES\n", file);
    for (long n = 1; n <= count; ++n)
        std::fprintf(file, "0\nLINE\n8\n0\n10\n%ld.5\n20\n%ld.25\n30\n0\n11\n%ld.5\n21\n%ld.75\n31\n0\n", n % 1000,
                     n / 1000, n % 1000 + 1, n / 1000);
    std::fputs("0\nENDSEC\n0\nEOF\n", file);
    return std::fclose(file) == 0;
}

// One line of blanks, then a line of a point.
bool MakeBlanks(const std::string& path, long count)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    const std::string blanks(1 << 20, ' ');
    for (long left = count; left > 0; left -= static_cast<long>(blanks.size()))
        std::fwrite(blanks.data(), 1, std::min<std::size_t>(blanks.size(), static_cast<std::size_t>(left)), file);
    std::fputs("\n7 1.5 2.5 3.5\n", file);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: bench_file_peak make-coo|make-dxf|make-blanks <path> <count>\n"
                     "       bench_file_peak coo|import|dxf|table|pointtext <path>\n";
        return 2;
    }
    const std::string mode = argv[1];
    const std::string path = argv[2];
    const long count = argc > 3 ? std::atol(argv[3]) : 0;
    if (mode == "make-coo")
        return MakeCoo(path, count) ? 0 : 1;
    if (mode == "make-dxf")
        return MakeDxf(path, count) ? 0 : 1;
    if (mode == "make-blanks")
        return MakeBlanks(path, count) ? 0 : 1;
    if (mode == "table") {
        KaReadGenericTableFile table;
        const bool read = table.ReadFile(string2wstring(path));
        std::cout << table.NumberLines() << " rows, peak" << PeakResident() << '\n';
        return read ? 0 : 1;
    }
    if (mode == "pointtext") {
        std::vector<KaPointTextRow> rows;
        const bool read = ReadPointTextFile(path, rows);
        std::cout << rows.size() << " rows, peak" << PeakResident() << '\n';
        return read ? 0 : 1;
    }
    if (mode == "coo") {
        KaPointList points;
        const int read = points.ReadFile(string2wstring(path), kKaCooColumns);
        std::cout << read << " points, peak" << PeakResident() << '\n';
        return read > 0 ? 0 : 1;
    }
    if (mode == "import") {
        KaPointList points;
        const bool read = ReadCooOrGSIFile(string2wstring(path), points);
        std::cout << points.Count() << " points, peak" << PeakResident() << '\n';
        return read ? 0 : 1;
    }
    if (mode == "dxf") {
        std::wstring error;
        const auto db = cadhost::DxfReader::Read(path, &error);
        if (!db) {
            std::wcerr << error << L'\n';
            return 1;
        }
        std::size_t entities = 0;
        if (const auto* model = AcDbBlockTableRecord::cast(db->peekObject(db->modelSpaceId())))
            entities = model->entityIds().size();
        std::cout << entities << " entities, peak" << PeakResident() << '\n';
        return 0;
    }
    std::cerr << "unknown mode " << mode << '\n';
    return 2;
}
