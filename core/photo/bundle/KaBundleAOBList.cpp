/*
 * Moves a list of observations between memory and its text and binary forms, and switches off
 * those whose points are unknown. For text, the reader calls back through ReadRecord into Read,
 * which appends observations until a value fails. Binary input goes into a separate list first and
 * replaces the current one only when it was read completely. The constructor and ReadFile end with
 * FillUp, which guarantees the minimum length; ReadV50 and ReadV9 leave it out.
 */
#include "core/photo/bundle/KaBundleAOBList.h"

#include "core/container/KaAsideStream.h"
#include "core/container/KaListRecord.h"
#include "core/objects/KaSortHelper.h"
#include "core/points/KaPointList.h"
#include "core/textio/KaParser.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"
#include "core/util/KaPath.h"

#include <memory>
#include <ostream>

KaBundleAOBList::KaBundleAOBList() { FillUp(); }

void KaBundleAOBList::FillUp()
{
    SetNotify(false);
    // A list of 20 gets 5 more. One of 25 or more gets none, yet the change event below is still
    // sent.
    for (int count = Count(); count < kMinCount; ++count)
        Add(new KaBundleAOB());
    SetNotify(true);
    NotifyChanged(nullptr, nullptr);
}

bool KaBundleAOBList::ReadFile(const std::wstring& path)
{
    // Read empties the list only when the reader calls it, which a missing file does not cause, so
    // the old observations have to go here.
    Destroy();
    ReadWithCallback(path);
    FillUp();
    return true;
}

bool KaBundleAOBList::ReadFile(const wchar_t* path) { return path && ReadFile(std::wstring(path)); }

bool KaBundleAOBList::ReadV50(const std::wstring& path)
{
    ReadWithCallback(path);
    return true;
}

void KaBundleAOBList::ReadWithCallback(const std::wstring& path)
{
    KaReader reader(path);
    KaReaderObject observations(Link(this, &KaBundleAOBList::ReadRecord));
    reader.RegisterObject(observations);
    reader.DoProcess(true);
    reader.LogErrorsToApplicationLogger();
}

std::int32_t KaBundleAOBList::ReadRecord(void* reader) { return Read(static_cast<KaReaderObject*>(reader)); }

int KaBundleAOBList::Read(KaReaderObject* reader)
{
    Destroy();
    try {
        for (;;) {
            // Only an exception ends this loop. The observation that failed still belongs to the
            // unique_ptr and is freed on unwinding; the complete ones were released to the list
            // before.
            auto observation = std::make_unique<KaBundleAOB>();
            observation->Read(reader);
            Add(observation.release());
        }
    } catch (const KaParserStatus&) {
        if (reader->GetStreamParser().GetParser().GetToken().GetType() != KaTokBlockClose)
            throw;
    }
    return 1;
}

std::ostream& KaBundleAOBList::Write(std::ostream& os) const
{
    for (const KaBundleAOB* aob = First(); aob; aob = aob->NextConst())
        aob->Write(os) << '\n';
    return os;
}

std::ostream& KaBundleAOBList::WriteGentri(std::ostream& os) const
{
    for (const KaBundleAOB* aob = First(); aob; aob = aob->NextConst()) {
        if (aob->IsActive())
            aob->WriteGentri(os) << '\n';
    }
    return os;
}

bool KaBundleAOBList::WriteFile(const std::wstring& path, bool bundleProgram) const
{
    KaAsideStream file(KaToNativePath(path));
    if (bundleProgram)
        WriteGentri(file);
    else
        Write(file);
    return file.Commit();
}

bool KaBundleAOBList::WriteFile(const wchar_t* path, bool bundleProgram) const
{
    return path && WriteFile(std::wstring(path), bundleProgram);
}

bool KaBundleAOBList::ReadV9(CZipWrapper* zip)
{
    TKaListHeader<KaBundleAOB> read;
    if (!KaReadListV9(zip, read, KaBundleAOB::kRecordSize))
        return false;
    // Events stay off while old observations leave and new ones arrive, so none is sent for a
    // half-replaced list.
    SetNotify(false);
    Destroy();
    read.MoveTo(this);
    SetNotify(true);
    NotifyChanged(nullptr, nullptr);
    return true;
}

bool KaBundleAOBList::WriteV9(CZipWrapper* zip) const { return KaWriteListV9(zip, *this); }

int KaBundleAOBList::ValidateActiveAOB(const KaPointList* points)
{
    if (!points)
        return 0;
    const KaSortHelper<KaPoint> index(points);
    int valid = 0;
    for (KaBundleAOB* aob = First(); aob; aob = aob->Next()) {
        // Inactive observations are passed over and never switched back on, even if their points
        // exist again. With three active ones, one of them naming an unknown point, the result is
        // 2.
        if (!aob->IsActive())
            continue;
        if (index.Find(aob->GetPointId1()) && index.Find(aob->GetPointId2()))
            ++valid;
        else
            aob->SetActive(false);
    }
    return valid;
}
