#include "core/points/KaPointList.h"

#include "core/points/KaGsiDataItem.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaTextCodec.h"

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

int KaPointList::ReadGsiFile(std::FILE* file, bool setControlFlags, eKaUnit unit)
{
    if (!file)
        return 0;
    // Whole lines: a line cut in pieces would give a point its first words and read the rest as a line
    // of its own.
    char* buffer = nullptr;
    std::size_t capacity = 0;
    const std::unique_ptr<char*, void (*)(char**)> release(&buffer, [](char** held) { std::free(*held); });
    int count = 0;
    for (ssize_t length; (length = ::getline(&buffer, &capacity, file)) >= 0;) {
        const KaGsiDataItem item(std::string_view(buffer, static_cast<std::size_t>(length)));
        if (!item.MaskData(kCoordinates))
            continue;
        KaPoint point(static_cast<unsigned int>(item.GetPointNumber()), item.GetData(KaGsiDataItem::kEasting, unit),
                      item.GetData(KaGsiDataItem::kNorthing, unit), item.GetData(KaGsiDataItem::kHeight, unit),
                      setControlFlags ? ControlFlagsOf(item) : short{0});
        point.SetName(string2wstring(item.GetPointName()));
        Add(point);
        ++count;
    }
    return count;
}
