#pragma once
// The forward intersection window "KaVemo - Vorwärtsschnitt": the directions measured from two stations, one
// list per station slot, and each point sighted from both handed to the result Link. The owner (the
// measurement page) keeps it hidden, shows it while it measures by forward intersection and hands it every
// measurement of that mode. It has no buttons; closing only hides it. User-interface thread only.

#include "app/ui/measure/KaForwardIntersection.h"
#include "core/objects/KaObserver.h"
#include "core/objects/Link.h"
#include "core/objects/LinkHdl.h"
#include "uikit/ETSLayoutDialog.h"

class CFSParameterListCtrl;
class CStaticEx;
class KaTheodolit;
class KaTheodolitMeasurement;

class CDlgVws : public ETSLayoutDialog, public KaObserver, public LinkHdl {
public:
    enum ControlId : int {
        IdListSlot0 = 1089,
        IdListSlot1 = 1090,
        IdLabelSlot0 = 1118,
        IdLabelSlot1 = 1119,
    };
    static constexpr std::uint32_t kBothColor = 0x64C800; // RGB(100, 200, 0)

    // The instrument is not owned and must outlive the window. Takes the instrument's set-up at once when it
    // is oriented.
    CDlgVws(QWidget* parent, KaTheodolit* instrument);
    ~CDlgVws() override;

    // Called with a KaPoint (id: the point number) for each intersected point; valid during the call only.
    void SetResultLink(const Link& link) { m_result = link; }
    // A measurement with point number, Hz and V (flag bits 0x01, 0x02, 0x04); others are ignored. The
    // measurement stays the caller's.
    void AddMeasurement(const KaTheodolitMeasurement& measurement);

    KaForwardIntersection& Logic() { return m_logic; }
    CFSParameterListCtrl* GetList(int slot) const { return m_lists[slot]; }
    CStaticEx* GetLabel(int slot) const { return m_labels[slot]; }

    // The instrument's codes 4 (station) and 5 (orientation).
    void Notify(KaNotifyEvent* event) override;
    // The lists' row colour: rows whose number both slots have.
    std::int32_t OnRowColour(void* argument);

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;

private:
    void SelectSlot();

    KaTheodolit* m_instrument;
    KaForwardIntersection m_logic;
    Link m_result;
    CStaticEx* m_labels[2] = {};
    CFSParameterListCtrl* m_lists[2] = {};
};
