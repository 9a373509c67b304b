#pragma once
// The measurement page: turns each measurement of the instrument into a point of the project (see
// MeasurementEvaluator) and holds the options for it: mode, reflector height, planes for the intersection and
// the projection, offsets, numbering and code. It is the instrument's receiver of last resort from its first
// showing on, answers the plug-in's current-plane request with its projection plane and takes the reflector
// height the plug-in sends. It owns the forward intersection window, which it shows while that mode is chosen
// and the page is the active one, and which keeps its directions while hidden. User-interface thread only.

#include "app/project/CVirtualVemoProject.h"
#include "app/ui/measure/MeasurementEvaluator.h"
#include "core/objects/KaObserver.h"
#include "core/objects/LinkHdl.h"
#include "core/util/KaVemoHelp.h"
#include "platform/Windows.h"
#include "uikit/ETSLayoutPropertyPage.h"

#include <memory>

#include <cstdint>

class CDlgVws;
class CSipListComboBox;
class CStaticEx;
class KaPlane;
class KaTheodolit;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

class CPropPageMessung : public ETSLayoutPropertyPage, public CVirtualVemoProject, public KaObserver,
                         public LinkHdl {
public:
    enum ControlId : int {
        IdModePolar = 1103,
        IdReflectorHeight = 1185,
        IdLongitudinalOffset = 1044,
        IdModePlane = 1096,
        IdIntersectionPlane = 1037,
        IdIntersection2D = 1017,
        IdModeForward = 1108,
        IdProjection = 1023,
        IdProjectionPlane = 1038,
        IdProjection2D = 1024,
        IdMaxErrorCheck = 1166,
        IdMaxError = 1177,
        IdOffsetX = 1055,
        IdOffsetY = 1057,
        IdOffsetZ = 1056,
        IdManualId = 1020,
        IdPointId = 1059,
        IdCode = 1032,
        IdStation = 1050,
        IdWaitingNote = 1201,    // measurements kept while a field cannot be read
        IdDiscardWaiting = 1202, // drops them
    };
    static constexpr std::uint32_t kNoStationColor = 0xD00000; // RGB(208, 0, 0)

    CPropPageMessung();
    ~CPropPageMessung() override;

    // Not owned; null while the sheet has handed none over.
    void SetTheodolit(KaTheodolit* instrument);
    KaTheodolit* GetTheodolit() const { return m_instrument; }

    // The plane selected for the projection while "Projektionsebene" is checked, else null.
    KaPlane* GetProjectionPlane() const;
    // Checks "Projektionsebene" and selects plane (a plane of the project's list), or unchecks it for null.
    void SetProjectionPlane(KaPlane* plane);
    // The plane selected for the intersection while that mode is selected, else null.
    KaPlane* GetIntersectionPlane() const;
    // 0 polar, 1 plane intersection, 2 forward intersection.
    void SetMode(int mode);
    // Takes the reflector height (metres) and shows it; the other fields stay as typed.
    void SetReflectorHeight(double metres);
    double GetReflectorHeight() const { return m_evaluator.GetFields().reflectorHeight; }
    // True once the page was shown.
    bool IsInitialized() const { return m_initialized; }
    // A control by its id, null before the page was shown.
    QWidget* GetControl(int id) const;
    // The handle the instrument posts its data packet messages to.
    kaplat::WindowHandle GetReceiverHandle() const { return m_window; }

    // One queued measurement into point; see MeasurementEvaluator. While a field cannot be read the
    // measurement stays queued and the page says so; it is evaluated once the fields read, or discarded.
    bool EvaluateMeasurement(KaPoint& point);
    // The measurements kept for a field that could not be read; 0 when none waits.
    int GetWaitingCount() const;
    // Reads the fields, then projection, code, project and CAD. False when a field could not be read (its
    // message was shown; nothing is stored or sent) or the point was dropped.
    bool HandleMeasuredPoint(const KaPoint& point);
    // The forward intersection's result Link: the point goes on as a measured one (without the offsets).
    std::int32_t OnIntersectionPoint(void* point);
    MeasurementEvaluator& GetEvaluator() { return m_evaluator; }
    // The forward intersection window; null before the page was shown and after it went.
    CDlgVws* GetIntersectionWindow() const;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;
    void OnDestroy() override;
    // The project's plane list changed.
    void Notify(KaNotifyEvent* event) override;

protected:
    void DoDataExchange(KaDataExchange& dx) override;

private:
    kaplat::LParam OnWindowMessage(std::uint32_t message, kaplat::WParam wParam, kaplat::LParam lParam);
    void OnDataPacket();
    // Evaluates the oldest queued measurement and hands its point on.
    void EvaluateOne();
    // A field was typed to its end, or a measurement came: the measurements kept for the fields are evaluated
    // when every field reads (without a message when one still does not).
    void OnFieldDone();
    void OnDiscardWaiting();
    void ShowWaiting();
    void OnPlanesChanged();
    void OnProjectionCheck();
    void OnProjection2DCheck();
    void OnIntersection2DCheck();
    void UpdateMaxErrorControls();
    // Shows the forward intersection window while that mode is chosen on the page the user sees.
    void ShowIntersectionWindow(bool pageShown);
    // Question 126 with the main window kept on top while it is asked.
    bool AskKeepFarPoint(const std::wstring& text);
    // Reads the reflector height as it is typed and sends it to the plug-in when it is a number.
    void OnReflectorHeightEdited();
    // The controls into the evaluator's fields; false when a field could not be read (a message said so).
    bool ReadFields();
    void ShowStation();
    int SelectedMode() const;

    KaTheodolit* m_instrument = nullptr;
    MeasurementEvaluator m_evaluator;
    // A window beside the sheet, its Qt parent; the page deletes it first, and Qt then finds it gone.
    std::unique_ptr<CDlgVws> m_intersection;
    KaVemoHelp m_help;
    kaplat::WindowHandle m_window = nullptr;
    bool m_initialized = false;
    int m_codeIndex = 0;
    bool m_fieldsRefused = false; // a measurement waits for the fields; their message was shown
    bool m_evaluating = false;    // a measurement is being evaluated (a message box may be open)
    int m_deferredPackets = 0;    // packets that came meanwhile

    QRadioButton* m_modePolar = nullptr;
    QRadioButton* m_modePlane = nullptr;
    QRadioButton* m_modeForward = nullptr;
    QLineEdit* m_reflectorHeight = nullptr;
    QLineEdit* m_longitudinalOffset = nullptr;
    CSipListComboBox* m_intersectionPlane = nullptr;
    QCheckBox* m_intersection2D = nullptr;
    QCheckBox* m_projection = nullptr;
    CSipListComboBox* m_projectionPlane = nullptr;
    QCheckBox* m_projection2D = nullptr;
    QCheckBox* m_maxErrorCheck = nullptr;
    QLineEdit* m_maxError = nullptr;
    QLineEdit* m_offset[3] = {};
    QCheckBox* m_manualId = nullptr;
    QLineEdit* m_pointId = nullptr;
    QComboBox* m_code = nullptr;
    CStaticEx* m_station = nullptr;
    CStaticEx* m_waitingNote = nullptr;
    QAbstractButton* m_discardWaiting = nullptr;
};
