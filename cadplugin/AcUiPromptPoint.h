#pragma once
// A point prompt on the host's command line, optionally with keywords and a base point for the rubber band.
// The point entered stays in the object, in user coordinates until converted.

#include "cadhost/AcGePoint3d.h"
#include "cadplugin/AcUiKeyword.h"
#include "cadplugin/AcUiPromptBase.h"

#include <string>

class AcUiPromptPoint : public AcUiPromptBase {
public:
    // Asks with text (followed by a blank and the keywords' display text when keywords are given); base is in
    // user coordinates. Returns the host status: RTNORM with the point stored, RTKWORD with the keyword's index
    // stored (keywords given), RTNONE for Enter, RTCAN for Escape.
    int Prompt(const std::wstring& text, const AcGePoint3d* base = nullptr, const AcUiKeyword* keywords = nullptr);

    AcGePoint3d GetPoint() const { return m_point; }
    // Converts the stored point in place; false when the host cannot.
    bool ToWorld();
    bool ToUcs();

private:
    AcGePoint3d m_point;
};
