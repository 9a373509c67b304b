#pragma once
// The stamp dialog of stamp 1, 2 or 3, shown while its stamp command runs: the token sequence of the text that
// the command places for two measured points, and where that text goes. The sequence is kept in the current
// user's registry under kRegistryKeyPrefix + "<n>", value kTokensValue; a derived class shows the dialog.

#include "core/points/KaPoint.h"
#include "vemotools/VemoToolsExport.h"
#include "vemotools/cad/KaCadPointTextTokenSequenz.h"

#include <string>

class VEMOTOOLS_API DlgCadStempelBridge {
public:
    static constexpr const char* kRegistryKeyPrefix = "Software\\Dravenko\\KASOPLANUM 10 V9\\KavArchTool\\Stamp";
    static constexpr const char* kTokensValue = "Tokens";
    // The sequence of a stamp that the user has not set: distance and height difference of the two points.
    static constexpr const wchar_t* kDefaultTokens = L"D {D:3}{NL}DZ {DZ:3}";

    // Reads the sequence of stamp (1, 2 or 3); a missing or unreadable value gives the default.
    explicit DlgCadStempelBridge(int stamp);
    virtual ~DlgCadStempelBridge();
    DlgCadStempelBridge(const DlgCadStempelBridge&) = delete;
    DlgCadStempelBridge& operator=(const DlgCadStempelBridge&) = delete;

    int Stamp() const { return m_stamp; }
    const KaCadPointTextTokenSequenz& GetStempelSequenz() const { return m_sequence; }
    // Takes the user's sequence and keeps it in the registry; false when it could not be saved (it is used
    // anyway).
    bool SetTokenText(const std::wstring& tokenText);
    // Where the text of the two points goes (world coordinates): half-way between them, clear of the points'
    // own labels.
    KaPoint GetTextPosition(const KaPoint& first, const KaPoint& second) const;

    // Called after the user changed the sequence.
    virtual void OnSequenceChanged() = 0;

    std::string RegistryKey() const;

private:
    int m_stamp;
    KaCadPointTextTokenSequenz m_sequence;
};
