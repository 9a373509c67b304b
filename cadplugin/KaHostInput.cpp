/*
 * Wraps the host's C-style input calls in functions that take strings and points and report
 * success as a bool or result code. The prompts build their text, call the host and copy the
 * answer out only on RTNORM. All coordinate conversions go through Translate, and both point
 * prompts and callers can use them in place or on a copy.
 */
#include "cadplugin/KaHostInput.h"

#include "cadhost/AcApDocManager.h"
#include "cadhost/AcedFunctions.h"
#include "vemotools/ipc/KaVemoResult.h"
#include "core/util/KaNumberText.h"
#include "core/util/KasoBeep.h"

#include <exception>
#include <vector>

namespace {

constexpr short kWorld = 0;
constexpr short kUcs = 1;

bool Translate(AcGePoint3d& point, short from, short to)
{
    resbuf fromSystem;
    fromSystem.restype = RTSHORT;
    fromSystem.resval.rint = from;
    resbuf toSystem;
    toSystem.restype = RTSHORT;
    toSystem.resval.rint = to;
    const ads_point in = {point.x, point.y, point.z};
    ads_point out = {0, 0, 0};
    // The 0 marks the values as a point and not a displacement, so the origin of the user system
    // counts too. The caller's point is written only after success.
    if (acedTrans(in, &fromSystem, &toSystem, 0, out) != RTNORM)
        return false;
    point = AcGePoint3d(out[X], out[Y], out[Z]);
    return true;
}

// Keywords separated by blanks; runs of blanks give empty ones.
std::vector<std::wstring> SplitAtBlanks(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        // With no blank left, blank - start is a huge count, which substr cuts at the end of the
        // text; the last keyword is then added before the loop ends.
        const std::size_t blank = text.find(L' ', start);
        parts.push_back(text.substr(start, blank - start));
        if (blank == std::wstring::npos)
            break;
        start = blank + 1;
    }
    // Empty text gives one empty part. Dropping it lets an empty list mean that there are no
    // keywords.
    if (parts.size() == 1 && parts.front().empty())
        parts.clear();
    return parts;
}

bool EndsWith(const std::wstring& text, const std::wstring& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

bool KaPromptKeyword(int& index, const std::wstring& prompt, const std::wstring& keywords)
{
    index = 0;
    const std::vector<std::wstring> list = SplitAtBlanks(keywords);

    std::wstring text = prompt;
    if (!EndsWith(text, L":") && !EndsWith(text, L": "))
        text += L": ";
    if (!list.empty()) {
        text += L" <" + list.front() + L">";
        // Two blanks in a row end the display but not the list: "Yes No  Help" shows " <Yes>/No ",
        // while Help keeps index 3 because the empty part is counted.
        for (std::size_t i = 1; i < list.size() && !list[i].empty(); ++i)
            text += L"/" + list[i];
        text += L" ";
    }

    acedInitGet(0, keywords.c_str());
    // The host answers with one of the keywords, so their text is room enough.
    std::vector<ACHAR> answer(keywords.size() + 1, 0);
    const int status = acedGetKword(text.c_str(), answer.data(), answer.size());
    // Enter leaves index at the 0 set above, the default keyword.
    if (status == RTNONE)
        return true;
    if (status != RTNORM)
        return false;
    const std::wstring entered = answer.data();
    if (entered.empty())
        return true;
    // The comparison is exact, including case, so the answer must be spelled as in the list.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == entered) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

bool KaGetPointPrompt(const std::wstring& prompt, AcGePoint3d& point, const AcGePoint3d* base, bool toWorld)
{
    // Reset before base is read, so base must not point to the same object. After a cancelled
    // prompt the caller's former point is gone.
    point = AcGePoint3d::kOrigin;
    ads_point basePoint = {0, 0, 0};
    if (base) {
        basePoint[X] = base->x;
        basePoint[Y] = base->y;
        basePoint[Z] = base->z;
    }
    ads_point answer = {0, 0, 0};
    if (acedGetPoint(base ? basePoint : nullptr, prompt.c_str(), answer) != RTNORM)
        return false;
    point = AcGePoint3d(answer[X], answer[Y], answer[Z]);
    if (toWorld)
        KaUcsToWcs(point);
    return true;
}

bool KaUcsToWcs(AcGePoint3d& point) { return Translate(point, kUcs, kWorld); }

bool KaWcsToUcs(AcGePoint3d& point) { return Translate(point, kWorld, kUcs); }

AcGePoint3d KaWcsToUcsStatic(const AcGePoint3d& point)
{
    AcGePoint3d converted = point;
    KaWcsToUcs(converted);
    return converted;
}

AcGePoint3d KaUcsToWcsStatic(const AcGePoint3d& point)
{
    AcGePoint3d converted = point;
    KaUcsToWcs(converted);
    return converted;
}

void KaPostEscape()
{
    cadhost::PostCommandLineChar(27);
    cadhost::PostCommandLineChar(27);
}

int KaInjectCommandLine(const std::wstring& text)
{
    // Exceptions end here, so a throw, a missing document manager and a refusal by the host all
    // reach the same beep and KaVemoFailed. The text goes out as it stands; a caller who wants it
    // entered must include the blank or line end.
    try {
        AcApDocManager* documents = acDocManager;
        if (documents &&
            documents->sendStringToExecute(documents->curDocument(), text.c_str(), false, true, true) == Acad::eOk)
            return KaVemoDone;
    } catch (const std::exception&) {
    } catch (...) {
    }
    KasoBeep(1000, 100);
    return KaVemoFailed;
}

bool KaGetRealPrompt(const std::wstring& prompt, double& value)
{
    const std::wstring text = StringPrintfShown(L"%ls <%f> ", prompt.c_str(), value);
    ads_real answer = 0;
    // Enter is not RTNORM either: the result is false and value keeps the number shown in the
    // prompt.
    if (acedGetReal(text.c_str(), &answer) != RTNORM)
        return false;
    value = answer;
    return true;
}

std::wstring KaGetInput()
{
    // The host refuses a buffer that is too small; it is asked again with a larger one.
    for (std::size_t size = 128; size <= (std::size_t{1} << 20); size *= 4) {
        // The sizes run 128, 512, 2048 and on to 524288; the next would pass the limit. A refusal
        // for another reason goes through all of them and ends in the empty text.
        std::vector<ACHAR> buffer(size, 0);
        if (acedGetInput(buffer.data(), buffer.size()) == RTNORM)
            return buffer.data();
    }
    return {};
}

bool KaHostCommandActive()
{
    resbuf value;
    // CMDACTIVE is a set of bits and only the one for an ordinary command counts: 3, with a
    // transparent command added, gives true, while 8, a dialog alone, gives false.
    return acedGetVar(L"CMDACTIVE", &value) == RTNORM && value.restype == RTSHORT && (value.resval.rint & 1) != 0;
}
