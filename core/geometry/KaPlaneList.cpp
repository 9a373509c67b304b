#include "core/geometry/KaPlaneList.h"

#include "core/container/KaAsideStream.h"
#include "core/container/KaListRecord.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaWriter.h"
#include "core/util/KaPath.h"

#include <locale>

namespace {

// Bytes of the shortest plane record: id, an empty name, flags, normal length and elements, D.
constexpr unsigned int kMinPlaneRecord = 4 + 2 + 4 + 4 + 3 * 8 + 8;

} // namespace

KaPlaneList::KaPlaneList() = default;

KaPlaneList::KaPlaneList(const KaPlaneList& other) : TKaListHeader<KaPlane>(other), LinkHdl() {}

KaPlaneList::KaPlaneList(const std::wstring& fileName) { ReadFile(fileName); }

KaPlaneList::~KaPlaneList() = default;

KaPlane* KaPlaneList::AddPlane(KaReaderObject* reader) { return Add(new KaPlane(reader)); }

std::int32_t KaPlaneList::Read50Plane(void* reader)
{
    auto* object = static_cast<KaReaderObject*>(reader);
    KaStreamParser tokens = object->GetStreamParser();
    tokens.GetParser().GetToken(KaTokBlockOpen);
    tokens.Next();
    AddPlane(object);
    return 1;
}

int KaPlaneList::ReadFile(const std::wstring& fileName)
{
    KaReader reader(fileName);
    KaReaderObject planes(Link(this, &KaPlaneList::Read50Plane));
    reader.RegisterObject(planes);
    reader.DoProcess(false);
    return reader.GetReadErrorCount() == 0 ? 1 : 0;
}

int KaPlaneList::WriteFile(const std::wstring& fileName) const
{
    KaAsideStream file(KaToNativePath(fileName));
    file.imbue(std::locale::classic());
    int count = 0;
    for (const KaPlane* plane = First(); plane; plane = After(plane), ++count) {
        file << KaBeginBlock;
        plane->Write(file) << KaEndBlock << '\n';
    }
    return file.Commit() ? count : 0;
}

bool KaPlaneList::ReadV9(CZipWrapper* zip) { return KaReadListV9(zip, *this, kMinPlaneRecord); }

bool KaPlaneList::WriteV9(CZipWrapper* zip) const { return KaWriteListV9(zip, *this); }

int KaPlaneList::CountActivePlanes() const
{
    int count = 0;
    for (const KaPlane* plane = First(); plane; plane = After(plane))
        count += plane->IsActive() ? 1 : 0;
    return count;
}

KaPlane* KaPlaneList::GetActivePlane() const
{
    for (KaPlane* plane = First(); plane; plane = After(plane)) {
        if (plane->IsActive())
            return plane;
    }
    return nullptr;
}
