/*
 * Asks the host for a point and keeps the answer in the object, or turns a keyword answer into its
 * index. The conversions then work on the stored point.
 */
#include "cadplugin/AcUiPromptPoint.h"

#include "cadhost/AcedFunctions.h"
#include "cadplugin/KaHostInput.h"

#include <vector>

int AcUiPromptPoint::Prompt(const std::wstring& text, const AcGePoint3d* base, const AcUiKeyword* keywords)
{
    std::wstring prompt = text;
    std::wstring init;
    if (keywords) {
        prompt += L" " + keywords->DisplayText();
        init = keywords->InitText();
        // The host applies the list to the next input call only, so no other prompt may come
        // between this and acedGetPoint.
        acedInitGet(0, init.c_str());
    }
    ads_point basePoint = {0, 0, 0};
    if (base) {
        basePoint[X] = base->x;
        basePoint[Y] = base->y;
        basePoint[Z] = base->z;
    }
    ads_point answer = {m_point.x, m_point.y, m_point.z};
    const int status = acedGetPoint(base ? basePoint : nullptr, prompt.c_str(), answer);
    // On any other status the point of an earlier prompt stays, and so does an earlier keyword
    // index after a point. Callers must look at the status first.
    if (status == RTNORM)
        m_point = AcGePoint3d(answer[X], answer[Y], answer[Z]);
    if (status == RTKWORD && keywords) {
        // The host answers with one of the keywords, so their text is room enough.
        std::vector<ACHAR> entered(init.size() + 1, 0);
        m_keywordIndex = acedGetInput(entered.data(), entered.size()) == RTNORM ? keywords->Find(entered.data()) : -1;
    }
    return status;
}

bool AcUiPromptPoint::ToWorld() { return KaUcsToWcs(m_point); }

bool AcUiPromptPoint::ToUcs() { return KaWcsToUcs(m_point); }
