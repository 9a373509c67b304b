/*
 * Puts a C-style interface over the running session: a call looks up Session::Current(), refuses
 * when there is none, and hands the work to a part of the session such as its view, selection
 * sets, input queue or LISP table. The wrappers turn raw pointers and ads_point arrays into C++
 * types on the way in and copy results back on the way out. Selection sets and entities leave as
 * ads_name pairs that later calls translate back. Strings and resbuf nodes handed out are
 * allocated here, so callers give them back through acutDelString and acutRelRb.
 */
#include "cadhost/AcedFunctions.h"

#include "cadhost/AcDbHostApplicationServices.h"
#include "cadhost/AcGsManager.h"
#include "cadhost/NameFold.h"
#include "cadhost/PointText.h"
#include "cadhost/Session.h"
#include "core/util/KaStringPrintf.h"

#include <cstdarg>
#include <cstring>
#include <cwchar>

using cadhost::Session;

namespace {

AcGePoint3d ToPoint(const ads_point p)
{
    return {p[X], p[Y], p[Z]};
}

void FromPoint(const AcGePoint3d& p, ads_point out)
{
    out[X] = p.x;
    out[Y] = p.y;
    out[Z] = p.z;
}

// Null prompts and keyword lists become empty text, because a std::wstring cannot be built from a
// null pointer.
std::wstring AcedText(const ACHAR* text)
{
    return text ? text : L"";
}

// Copies into a caller's buffer; RTERROR (the buffer left empty) when it is too small.
int CopyOut(const std::wstring& text, ACHAR* buffer, std::size_t size)
{
    if (!buffer || size == 0)
        return RTERROR;
    // The terminator needs a place too: with size 4, "ABC" fits and "ABCD" is refused.
    if (text.size() >= size) {
        buffer[0] = 0;
        return RTERROR;
    }
    // std::wstring::copy writes no terminator, so it is added separately.
    text.copy(buffer, text.size());
    buffer[text.size()] = 0;
    return RTNORM;
}

} // namespace

// Formats before looking for a session, so the returned length (in wide characters, without the
// terminator) is the same whether or not anything was printed.
int acutPrintf(const ACHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::wstring text = StringVPrintf(format, args);
    va_end(args);
    if (Session* session = Session::Current())
        session->Print(text);
    return static_cast<int>(text.size());
}

int acedAlert(const ACHAR* message)
{
    Session* session = Session::Current();
    if (!session)
        return RTERROR;
    session->Alert(AcedText(message));
    return RTNORM;
}

int acedInitGet(int flags, const ACHAR* keywords)
{
    Session* session = Session::Current();
    if (!session)
        return RTERROR;
    session->InitGet(flags, AcedText(keywords));
    return RTNORM;
}

// The answer goes into a local point and reaches result only on RTNORM, so the caller's array
// keeps its old values after Enter, Escape or a keyword.
int acedGetPoint(const ads_point base, const ACHAR* prompt, ads_point result)
{
    Session* session = Session::Current();
    if (!session || !result)
        return RTERROR;
    AcGePoint3d basePoint;
    if (base)
        basePoint = ToPoint(base);
    AcGePoint3d point;
    // The null pointer tells the session that there is no base point, which a basePoint at the
    // origin could not.
    const int status = session->GetPoint(base ? &basePoint : nullptr, AcedText(prompt), point);
    if (status == RTNORM)
        FromPoint(point, result);
    return status;
}

int acedGetKword(const ACHAR* prompt, ACHAR* result, std::size_t bufferSize)
{
    Session* session = Session::Current();
    if (!session)
        return RTERROR;
    std::wstring keyword;
    const int status = session->GetKword(AcedText(prompt), keyword);
    // Copied whatever the status is, so the buffer is terminated after Enter or Escape as well. A
    // missing or too small buffer replaces any status by RTERROR.
    if (CopyOut(keyword, result, bufferSize) != RTNORM)
        return RTERROR;
    return status;
}

// Asks for nothing itself; it copies the keyword the session holds from an earlier request.
int acedGetInput(ACHAR* result, std::size_t bufferSize)
{
    Session* session = Session::Current();
    if (!session)
        return RTERROR;
    return CopyOut(session->LastKeyword(), result, bufferSize);
}

int acedGetReal(const ACHAR* prompt, ads_real* result)
{
    Session* session = Session::Current();
    if (!session || !result)
        return RTERROR;
    double value = 0.0;
    const int status = session->GetReal(AcedText(prompt), value);
    if (status == RTNORM)
        *result = value;
    return status;
}

int acedGetString(int acceptBlanks, const ACHAR* prompt, ACHAR* result, std::size_t bufferSize)
{
    Session* session = Session::Current();
    if (!session)
        return RTERROR;
    std::wstring text;
    const int status = session->GetString(acceptBlanks != 0, AcedText(prompt), text);
    // Unlike acedGetKword, this copies on RTNORM only: after any other status result is untouched
    // and its size does not matter.
    if (status == RTNORM && CopyOut(text, result, bufferSize) != RTNORM)
        return RTERROR;
    return status;
}

// Goes through world coordinates: the first step maps from the source system to world, the second
// from world to the target. With a UCS moved to 10,0,0 and its axes unturned, the point 1,0,0 from
// 1 to 0 becomes 11,0,0, and from 0 to 1 it becomes -9,0,0.
int acedTrans(const ads_point point, const resbuf* from, const resbuf* to, int displacement, ads_point result)
{
    Session* session = Session::Current();
    if (!session || !point || !from || !to || !result || from->restype != RTSHORT || to->restype != RTSHORT)
        return RTERROR;
    const short a = from->resval.rint;
    const short b = to->resval.rint;
    // Just world (0) and the current UCS (1) are known; other systems are refused rather than
    // treated as world.
    if ((a != 0 && a != 1) || (b != 0 && b != 1))
        return RTERROR;
    // Starts as the identity, which is what a world source needs.
    AcGeMatrix3d map;
    if (a == 1)
        map = session->View().Ucs();
    // The inverse stands on the left because the source's map has to be applied first.
    if (b == 1)
        map = session->View().Ucs().inverse() * map;
    if (displacement) {
        // A vector takes the turn of the map but not its shift, so the UCS origin has no influence
        // here. The product is complete before result is written, so point and result may be the
        // same array.
        const AcGeVector3d v = map * AcGeVector3d(point[X], point[Y], point[Z]);
        result[X] = v.x;
        result[Y] = v.y;
        result[Z] = v.z;
    } else {
        FromPoint(map * ToPoint(point), result);
    }
    return RTNORM;
}

// The matrix maps UCS coordinates to world, the direction acedTrans relies on; without a session
// ucs is left as it was.
Acad::ErrorStatus acedGetCurrentUCS(AcGeMatrix3d& ucs)
{
    Session* session = Session::Current();
    if (!session)
        return Acad::eNoDatabase;
    ucs = session->View().Ucs();
    return Acad::eOk;
}

// A matrix that the view's SetUcs turns down is reported as eInvalidInput.
Acad::ErrorStatus acedSetCurrentUCS(const AcGeMatrix3d& ucs)
{
    Session* session = Session::Current();
    if (!session)
        return Acad::eNoDatabase;
    return session->View().SetUcs(ucs) ? Acad::eOk : Acad::eInvalidInput;
}

// The caller owns the linked nodes. The pointer is stored after the list is complete, so on
// RTERROR viewports is untouched.
int acedVports(resbuf** viewports)
{
    if (!viewports || !Session::Current())
        return RTERROR;
    resbuf* number = acutNewRb(RTSHORT);
    number->resval.rint = cadhost::ViewState::kViewportNumber;
    resbuf* lowerLeft = acutNewRb(RTPOINT);
    resbuf* upperRight = acutNewRb(RTPOINT);
    upperRight->resval.rpoint[X] = 1.0;
    upperRight->resval.rpoint[Y] = 1.0;
    number->rbnext = lowerLeft;
    lowerLeft->rbnext = upperRight;
    *viewports = number;
    return RTNORM;
}

// ACADVER and CMDACTIVE are answered before the database is looked up, so they work in a session
// that has none; the other variables need one. An unknown name gives RTERROR and leaves result as
// it was.
int acedGetVar(const ACHAR* name, resbuf* result)
{
    Session* session = Session::Current();
    if (session && name && result && cadhost::SameName(name, L"ACADVER")) {
        result->restype = RTSTR;
        result->resval.rstring = acutNewString(cadhost::kHostVersion);
        return RTNORM;
    }
    if (session && name && result && cadhost::SameName(name, L"CMDACTIVE")) {
        // Bit 1: a command runs or is starting (typed input goes to it).
        result->restype = RTSHORT;
        result->resval.rint = session->CommandActive() ? 1 : 0;
        return RTNORM;
    }
    AcDbDatabase* db = session ? session->Database() : nullptr;
    if (!db || !name || !result)
        return RTERROR;
    const std::wstring var = AcedText(name);
    // An id that leads to no symbol table record yields an empty string, not an error.
    auto recordName = [&](AcDbObjectId id) {
        const auto* record = AcDbSymbolTableRecord::cast(db->peekObject(id));
        return record ? record->name() : std::wstring();
    };
    if (cadhost::SameName(var, L"CLAYER") || cadhost::SameName(var, L"TEXTSTYLE")) {
        result->restype = RTSTR;
        result->resval.rstring =
            acutNewString(recordName(cadhost::SameName(var, L"CLAYER") ? db->clayer() : db->textstyle()).c_str());
    } else if (cadhost::SameName(var, L"TEXTSIZE")) {
        result->restype = RTREAL;
        result->resval.rreal = db->textsize();
    } else if (cadhost::SameName(var, L"INSUNITS")) {
        result->restype = RTSHORT;
        result->resval.rint = db->insunits();
    } else {
        return RTERROR;
    }
    return RTNORM;
}

// The type of value must match the variable: an RTSHORT given for TEXTSIZE matches no branch,
// leaves es at eInvalidInput and ends in RTERROR. TEXTSTYLE can be read through acedGetVar but is
// not accepted here.
int acedSetVar(const ACHAR* name, const resbuf* value)
{
    Session* session = Session::Current();
    AcDbDatabase* db = session ? session->Database() : nullptr;
    if (!db || !name || !value)
        return RTERROR;
    const std::wstring var = AcedText(name);
    Acad::ErrorStatus es = Acad::eInvalidInput;
    if (cadhost::SameName(var, L"CLAYER") && value->restype == RTSTR) {
        AcDbObjectId layer;
        // The layer must exist already; a name that getAt does not find changes nothing and gives
        // RTERROR.
        if (AcDbSymbolTable::cast(db->peekObject(db->layerTableId()))->getAt(value->resval.rstring, layer) == Acad::eOk)
            es = db->setClayer(layer);
    } else if (cadhost::SameName(var, L"TEXTSIZE") && value->restype == RTREAL) {
        es = db->setTextsize(value->resval.rreal);
    } else if (cadhost::SameName(var, L"INSUNITS") && value->restype == RTSHORT) {
        es = db->setInsunits(value->resval.rint);
    }
    return es == Acad::eOk ? RTNORM : RTERROR;
}

// Both ends are converted to world coordinates before they are passed on, so the UCS in force at
// the time of the call decides where the vector lies.
int acedGrDraw(const ads_point from, const ads_point to, int color, int highlight)
{
    Session* session = Session::Current();
    if (!session || !from || !to)
        return RTERROR;
    session->Temp().Draw(session->View().UcsToWorld(ToPoint(from)), session->View().UcsToWorld(ToPoint(to)), color,
                         highlight != 0);
    return RTNORM;
}

// With an entity given, nothing is redrawn and the call still reports RTNORM.
int acedRedraw(const ads_name entity, int /*mode*/)
{
    Session* session = Session::Current();
    if (!session)
        return RTERROR;
    if (!entity)
        session->Temp().Clear();
    return RTNORM;
}

// selection is written on success alone. Its first element is the number Create gives the new set,
// by which acedSSLength, acedSSName and acedSSFree find it again.
int acedSSGet(const ACHAR* mode, const void* /*point1*/, const void* /*point2*/, const resbuf* /*filter*/,
              ads_name selection)
{
    Session* session = Session::Current();
    if (!session || !selection)
        return RTERROR;
    std::vector<AcDbObjectId> ids;
    const int status = session->SelectObjects(AcedText(mode), ids);
    if (status != RTNORM)
        return status;
    selection[0] = session->Selections().Create(std::move(ids));
    selection[1] = 0;
    return RTNORM;
}

int acedSSLength(const ads_name selection, Adesk::Int32* length)
{
    Session* session = Session::Current();
    // A null ids stands for a missing session, a null selection and an unknown set number alike.
    const auto* ids = session && selection ? session->Selections().Find(selection[0]) : nullptr;
    if (!ids || !length)
        return RTERROR;
    *length = static_cast<Adesk::Int32>(ids->size());
    return RTNORM;
}

// index counts from 0, so a set of 3 entities accepts 0 to 2; a negative index is refused before
// the cast to an unsigned type could make it huge.
int acedSSName(const ads_name selection, Adesk::Int32 index, ads_name entity)
{
    Session* session = Session::Current();
    const auto* ids = session && selection ? session->Selections().Find(selection[0]) : nullptr;
    if (!ids || !entity || index < 0 || static_cast<std::size_t>(index) >= ids->size())
        return RTERROR;
    const AcDbObjectId id = (*ids)[static_cast<std::size_t>(index)];
    // The pair holds the id's number and the address of its database, which acdbGetObjectId puts
    // together again.
    entity[0] = id.asOldId();
    entity[1] = reinterpret_cast<std::intptr_t>(id.database());
    return RTNORM;
}

int acedSSFree(const ads_name selection)
{
    Session* session = Session::Current();
    return session && selection && session->Selections().Free(selection[0]) ? RTNORM : RTERROR;
}

// id is set to null first, so a failed call cannot leave an older id in the caller's variable.
Acad::ErrorStatus acdbGetObjectId(AcDbObjectId& id, const ads_name entity)
{
    id = AcDbObjectId::kNull;
    Session* session = Session::Current();
    if (!entity || !session || !session->Database())
        return Acad::eInvalidInput;
    auto* db = reinterpret_cast<AcDbDatabase*>(entity[1]);
    // The address from the name is compared with the session's database before anything is read
    // through it; a name with another address is refused.
    if (db != session->Database())
        return Acad::eInvalidInput;
    const AcDbObjectId candidate(db, static_cast<Adesk::UInt64>(entity[0]));
    // The number must also lead to an object in that database.
    if (!db->peekObject(candidate))
        return Acad::eInvalidInput;
    id = candidate;
    return Acad::eOk;
}

// Gives a name its code; acedRegFunc supplies the function for the code, so a call by name needs
// both.
int acedDefun(const ACHAR* name, int functionCode)
{
    Session* session = Session::Current();
    return session && name && session->Lisp().Define(name, functionCode) ? RTNORM : RTERROR;
}

int acedUndef(const ACHAR* name, int functionCode)
{
    Session* session = Session::Current();
    return session && name && session->Lisp().Undefine(name, functionCode) ? RTNORM : RTERROR;
}

int acedRegFunc(int (*function)(), int functionCode)
{
    Session* session = Session::Current();
    return session && session->Lisp().Register(function, functionCode) ? RTNORM : RTERROR;
}

// RTERROR shares the return value with the function codes, and here it stands for no session.
int acedGetFunCode()
{
    Session* session = Session::Current();
    return session ? session->CurrentFunctionCode() : RTERROR;
}

// The result is kept as text: the numbers in brackets, parted by blanks.
int acedRetPoint(const ads_point point)
{
    Session* session = Session::Current();
    if (!session || !point)
        return RTERROR;
    session->SetLispResult(L"(" + cadhost::FormatNumberW(point[X]) + L" " + cadhost::FormatNumberW(point[Y]) + L" " +
                           cadhost::FormatNumberW(point[Z]) + L")");
    return RTNORM;
}

int acedRetNil()
{
    Session* session = Session::Current();
    if (!session)
        return RTERROR;
    session->SetLispResult(L"nil");
    return RTNORM;
}

// Sets nothing but the type; the caller fills in resval and links the node through rbnext.
resbuf* acutNewRb(int type)
{
    auto* rb = new resbuf;
    rb->restype = static_cast<short>(type);
    return rb;
}

// A node's string is freed when its restype is RTSTR, so such a node must hold null or a string
// from acutNewString. A null list is accepted.
int acutRelRb(resbuf* list)
{
    while (list) {
        // The link has to be read before its node is deleted.
        resbuf* next = list->rbnext;
        if (list->restype == RTSTR)
            acutDelString(list->resval.rstring);
        delete list;
        list = next;
    }
    return RTNORM;
}

// Null gives an allocated empty string, so the result can be passed to acutDelString in either
// case.
ACHAR* acutNewString(const ACHAR* text)
{
    const std::size_t n = text ? std::wcslen(text) : 0;
    auto* copy = new ACHAR[n + 1];
    if (n)
        std::wmemcpy(copy, text, n);
    copy[n] = 0;
    return copy;
}

// Takes the pointer by reference and sets it to null, so a second call on the same variable does
// nothing.
void acutDelString(ACHAR*& text)
{
    delete[] text;
    text = nullptr;
}

// Callers share one manager. It is made on the first call, even when that call finds no session
// and returns null.
AcGsManager* acgsGetGsManager()
{
    static AcGsManager manager;
    return Session::Current() ? &manager : nullptr;
}

// Accepts the viewport number that acedVports reports and no other; view is written on success
// alone.
bool acgsGetViewParameters(int viewportNumber, AcGsView* view)
{
    Session* session = Session::Current();
    if (!session || !view || viewportNumber != cadhost::ViewState::kViewportNumber)
        return false;
    *view = session->View().View();
    return true;
}

namespace cadhost {

// Without a session the character is dropped.
void PostCommandLineChar(wchar_t character)
{
    if (Session* session = Session::Current())
        session->Queue().PostChar(character);
}

int WatchFd(int fd, std::function<void()> onReadable)
{
    Session* session = Session::Current();
    return session ? session->Watches().Add(fd, std::move(onReadable)) : 0;
}

bool UnwatchFd(int watch)
{
    Session* session = Session::Current();
    return session && session->Watches().Remove(watch);
}

} // namespace cadhost

// Hands out an address taken from the session without passing on ownership, so callers must not
// delete it. The same goes for the command stack, document manager and document below.
AcEditor* acedEditorObject()
{
    Session* session = Session::Current();
    return session ? &session->Editor() : nullptr;
}

AcEdCommandStack* acedRegCmdsObject()
{
    Session* session = Session::Current();
    return session ? &session->Commands() : nullptr;
}

AcApDocManager* acDocManagerObject()
{
    Session* session = Session::Current();
    return session ? &session->Documents() : nullptr;
}

// Asks the current session, not the manager object it is called on.
AcApDocument* AcApDocManager::curDocument() const
{
    Session* session = Session::Current();
    return session ? &session->Document() : nullptr;
}

// Puts the text into the input queue and returns; nothing is run inside this call. A null document
// means the session's own, and another document is refused.
Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* document, const ACHAR* text, bool /*activate*/,
                                                      bool /*wrapUpInactiveDoc*/, bool echoString)
{
    Session* session = Session::Current();
    if (!session || !text)
        return Acad::eInvalidInput;
    if (document && document != &session->Document())
        return Acad::eInvalidInput;
    session->Queue().AppendTyped(text, echoString);
    return Acad::eOk;
}

// Null means either that no session runs or that the session's Ribbon gave none.
AcRibbonPaletteSet* acedRibbonPaletteSet(bool createWhenMissing)
{
    Session* session = Session::Current();
    return session ? session->Ribbon(createWhenMissing) : nullptr;
}
