#include "core/points/KaPointList.h"

#include "core/points/KaGsiDataItem.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaTextCodec.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

constexpr int kCoordinates = KaGsiDataItem::kEasting | KaGsiDataItem::kNorthing | KaGsiDataItem::kHeight;

short ControlFlagsOf(const KaGsiDataItem& item)
{
    short flags = 0;
    if (item.MaskData(KaGsiDataItem::kEasting))
        flags |= KaPoint::kControlX;
    if (item.MaskData(KaGsiDataItem::kNorthing))
        flags |= KaPoint::kControlY;
    if (item.MaskData(KaGsiDataItem::kHeight))
        flags |= KaPoint::kControlZ;
    return flags;
}

} // namespace

int KaPointList::ReadGsiFile(const std::wstring& fileName, bool setControlFlags, eKaUnit unit)
{
    std::FILE* file = KaOpenFileUtf8(wstring2string(fileName).c_str(), "r");
    if (!file)
        return 0;
    const int count = ReadGsiFile(file, setControlFlags, unit);
    std::fclose(file);
    return count;
}

int KaPointList::ReadGsiFile(const std::wstring& fileName, bool setControlFlags, eKaUnit unit,
                             std::vector<KaPointLineProblem>& problems)
{
    std::FILE* file = KaOpenFileUtf8(wstring2string(fileName).c_str(), "r");
    if (!file)
        return 0;
    const int count = ReadGsiFile(file, setControlFlags, unit, &problems);
    std::fclose(file);
    return count;
}

int KaPointList::ReadGsiFile(std::FILE* file, bool setControlFlags, eKaUnit unit,
                             std::vector<KaPointLineProblem>* problems)
{
    if (!file)
        return 0;
    // Whole lines: a line cut in pieces would give a point its first words and read the rest as a line
    // of its own.
    char* buffer = nullptr;
    std::size_t capacity = 0;
    const std::unique_ptr<char*, void (*)(char**)> release(&buffer, [](char** held) { std::free(*held); });
    int count = 0;
    std::size_t line = 0;
    const auto tell = [&](KaPointLineProblem::Reason reason, std::string_view text) {
        if (!problems)
            return;
        KaPointLineProblem problem;
        problem.line = line;
        problem.reason = reason;
        problem.SetText(text);
        problems->push_back(std::move(problem));
    };
    for (ssize_t length; (length = ::getline(&buffer, &capacity, file)) >= 0;) {
        ++line;
        const KaGsiDataItem item(std::string_view(buffer, static_cast<std::size_t>(length)));
        if (!item.MaskData(kCoordinates))
            continue;
        // A point number beyond an id's 32 bits is never wrapped into another, and a coordinate word that
        // is no number never reads as 0.
        std::uint32_t id = 0;
        if (!item.GetPointId(id)) {
            tell(KaPointLineProblem::IdDoesNotFit, item.GetPointName());
            continue;
        }
        if (const int bad = item.NotANumber() & kCoordinates) {
            tell(KaPointLineProblem::GsiWordNotANumber, item.WordNotANumber(bad & -bad));
            continue;
        }
        KaPoint point(id, item.GetData(KaGsiDataItem::kEasting, unit),
                      item.GetData(KaGsiDataItem::kNorthing, unit), item.GetData(KaGsiDataItem::kHeight, unit),
                      setControlFlags ? ControlFlagsOf(item) : short{0});
        point.SetName(string2wstring(item.GetPointName()));
        Add(point);
        ++count;
    }
    return count;
}
