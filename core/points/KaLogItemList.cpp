#include "core/points/KaLogItemList.h"

#include "core/logging/KaApplicationLogger.h"
#include "core/points/KaPointRWMask.h"
#include "core/textio/KaParserStatus.h"
#include "core/textio/KaReader.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"

#include <cstdio>
#include <locale>
#include <ostream>
#include <sstream>

namespace {

// Suspends a list's notifications while it lives and sends one change event when it ends.
class SuspendedNotifications {
public:
    explicit SuspendedNotifications(KaLogItemList& list) : m_list(list) { m_list.SetNotify(false); }
    ~SuspendedNotifications()
    {
        m_list.SetNotify(true);
        m_list.NotifyChanged(nullptr, nullptr);
    }
    SuspendedNotifications(const SuspendedNotifications&) = delete;
    SuspendedNotifications& operator=(const SuspendedNotifications&) = delete;

private:
    KaLogItemList& m_list;
};

bool Append(const std::wstring& fileName, const std::string& text)
{
    std::FILE* file = KaOpenFileUtf8(KaToNativePath(fileName).c_str(), "a");
    if (!file)
        return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

} // namespace

KaLogItemList::KaLogItemList() = default;

KaLogItemList::KaLogItemList(const KaLogItemList& other) = default;

KaLogItemList& KaLogItemList::operator=(const KaLogItemList& other)
{
    if (this != &other) {
        TKaListHeader<KaLogItem>::operator=(other);
        m_fileName = other.m_fileName;
    }
    return *this;
}

KaLogItemList::~KaLogItemList() = default;

KaLogItem* KaLogItemList::AddItem(const KaLogItem& item) { return AddItem(new KaLogItem(item)); }

KaLogItem* KaLogItemList::AddItem(KaLogItem* item)
{
    return WriteItem(Add(item));
}

KaLogItem* KaLogItemList::WriteItem(KaLogItem* item)
{
    if (!item || m_fileName.empty())
        return item;
    std::ostringstream line;
    line.imbue(std::locale::classic());
    item->Write(line) << '\n';
    if (!Append(m_fileName, line.str()))
        KaApplicationLogger::Log(2, L"Messprotokoll \"%ls\" konnte nicht geschrieben werden.", m_fileName.c_str());
    return item;
}

std::ostream& KaLogItemList::Write(std::ostream& os) const
{
    os.imbue(std::locale::classic());
    for (KaLogItem* item = First(); item; item = static_cast<KaLogItem*>(item->Next()))
        item->Write(os) << '\n';
    return os;
}

int KaLogItemList::ReadFile(const std::wstring& fileName)
{
    KaReader reader(fileName);
    KaReaderObject entries(Link(this, &KaLogItemList::ReadEntry));
    reader.RegisterObject(entries);
    const int result = reader.DoProcess(false);
    reader.LogErrorsToApplicationLogger();
    return result;
}

int KaLogItemList::ReadFile() { return ReadFile(m_fileName); }

std::int32_t KaLogItemList::ReadEntry(void* reader) { return Read(static_cast<KaReaderObject*>(reader)); }

int KaLogItemList::Read(KaReaderObject* reader)
{
    const SuspendedNotifications suspended(*this);
    const KaParser& parser = reader->GetReader()->GetParser();
    // An entry ends on the brace that closes its images, where no further entry can start.
    const auto atEnd = [&parser] {
        const eKaTokentype type = parser.GetToken().GetType();
        return type == KaTokBlockClose || type == KaTokEOF;
    };
    try {
        while (!atEnd())
            Add(new KaLogItem(reader));
    } catch (const KaParserStatus&) {
        // An entry cut off by a brace or by the end of the file is dropped.
        if (!atEnd())
            throw;
    }
    return 1;
}

int KaLogItemList::WriteAsCooFile(const std::wstring& fileName, unsigned int firstId) const
{
    KaPointList points;
    unsigned int id = firstId;
    for (KaLogItem* item = First(); item; item = static_cast<KaLogItem*>(item->Next()))
        points.Add(item->GetPoint())->SetId(id++);
    return points.WriteFile(fileName, kKaCooColumns) ? points.Count() : 0;
}

int KaLogItemList::WriteAsCooFile(const wchar_t* fileName, unsigned int firstId) const
{
    return fileName ? WriteAsCooFile(std::wstring(fileName), firstId) : 0;
}

std::wstring KaLogItemList::GetDefaultCooFilename() const
{
    if (m_fileName.empty())
        return L"MLG.coo";
    return KaMakeFilename(KaGetPath(m_fileName), KaGetFilenameNoExt(m_fileName) + L"_MLG.coo");
}
