#pragma once
// The measurement page's logic without its window: turns the instrument's oldest queued measurement into a
// point (polar, cut with a plane, or handed to the forward intersection), numbers and logs it, adds the fixed
// offsets; then projects the point onto a plane when asked, gives it its control code, merges it into the
// project and sends it to the CAD plug-in. Lengths in metres. User-interface thread only.

#include "app/ui/measure/KaDrawingDelivery.h"

#include <cstdint>
#include <functional>
#include <string>

class KaPlane;
class KaPoint;
class KaTheodolit;
class KaTheodolitMeasurement;
class KaVemoAppSettings;
struct MeasurementRecord;

class MeasurementEvaluator {
public:
    enum Mode : int { ModePolar = 0, ModePlane = 1, ModeForward = 2 };
    // Result codes of the computation; messages 124 and 123 go with the last two.
    enum Result : int { ResultOk = 0, ResultNoPoint = 1, ResultMissingValues = 2 };

    // The page's fields, as its controls last gave them.
    struct Fields {
        int mode = ModePolar;
        double reflectorHeight = 0;
        double longitudinalOffset = 0; // added to the slope distance
        const KaPlane* intersectionPlane = nullptr; // the selected plane of mode 1, null for none
        bool intersection2D = false;                // mode 1 result in the plane's own system
        const KaPlane* projectionPlane = nullptr;   // null while projection is off
        bool projection2D = false;                  // projected result in the plane's own system
        bool maxErrorCheck = false;
        double maxError = 0.01;
        double offsetX = 0, offsetY = 0, offsetZ = 0;
        bool manualId = false;
        unsigned nextId = 1;
        std::string code = " N "; // the text of the code list
    };

    // What the evaluator needs of the page and the application; an unset hook does nothing.
    struct Hooks {
        // Controls into the fields; false when one could not be read (its message was shown). Unset: true. Called
        // only while a measurement is queued.
        std::function<bool()> readControls;
        std::function<void()> showFields; // fields into the controls
        // Mode 2: the measurement (point number, Hz and V present) for the forward intersection; stays ours.
        std::function<void(const KaTheodolitMeasurement&)> forward;
        // Merges the measured point into the project; the id it went in under.
        std::function<unsigned(const KaPoint&)> addToProject;
        // True when the plug-in took the point; unset: no drawing takes points.
        std::function<bool(const KaPoint&)> sendToCad;
        // A line for the instrument's message window.
        std::function<void(const std::wstring& line)> tell;
        // Question 126 with the signed distance already formatted; true takes the point. Default: a message box.
        std::function<bool(const std::wstring& text)> askKeepFarPoint;
    };

    // Neither is owned; both may be null (no instrument evaluates nothing, no settings write no log).
    MeasurementEvaluator(KaTheodolit* instrument, const KaVemoAppSettings* settings);

    Fields& GetFields() { return m_fields; }
    const Fields& GetFields() const { return m_fields; }
    Hooks& GetHooks() { return m_hooks; }
    void SetTheodolit(KaTheodolit* instrument) { m_instrument = instrument; }
    void SetSettings(const KaVemoAppSettings* settings) { m_settings = settings; }

    // Takes the oldest measurement and computes its point into point: true when one was computed. False
    // without an instrument or orientation (the measurement stays queued), with an empty queue, for an
    // instrument's error record, in mode 2 (the forward intersection reports its points itself) and after
    // message 123 or 124. The fields are read before a measurement is taken: while one cannot be read, the
    // measurement stays queued, unnumbered and unlogged (WaitsForFields), until a later call finds the fields
    // right. A point id with letters becomes the point's name. A measurement marked late is told once its
    // point is stored.
    bool EvaluateMeasurement(KaPoint& point);
    // True when the last EvaluateMeasurement left a measurement queued because a field could not be read.
    bool WaitsForFields() const { return m_waitsForFields; }
    // The number of a new measurement that brought instrumentNumber, from the fields as last read.
    unsigned NextPointId(unsigned instrumentNumber);
    // Projection, code, project and CAD; false when the user dropped the point (projection too far). Without
    // manual numbering, a point that came without a number shows the id the project gave it. When points stop
    // reaching a drawing, and when one takes them again, a line is told.
    bool HandleMeasuredPoint(const KaPoint& point);

    // The distance from projected to measured, negative when measured lies on the side opposite to the plane's
    // normal (the side test uses the unit normal, so any normal length gives the same sign).
    static double SignedProjectionDistance(const KaPoint& measured, const KaPoint& projected, const KaPlane& plane);
    // point in the plane's own system (arbitrary-axis rule of its normal), z set to 0.
    static void ToPlaneCoordinates(KaPoint& point, const KaPlane& plane);
    // Question 126 in a message box (Yes and No, information icon); true for Yes.
    static bool AskKeepFarPointBox(const std::wstring& text);

private:
    int Compute(const KaTheodolitMeasurement& measurement, KaPoint& point);
    void WriteLog(const KaTheodolitMeasurement& measurement) const;

    void Tell(const std::wstring& line) const;
    // A measurement without the values its mode needs: the message window names them (message 123 in a box
    // without one), unless they were values the link did not take, which it told already.
    void TellMissingValues(const MeasurementRecord& record) const;

    KaTheodolit* m_instrument;
    const KaVemoAppSettings* m_settings;
    Fields m_fields;
    Hooks m_hooks;
    bool m_late = false; // the point just computed came from a measurement marked late
    bool m_waitsForFields = false;
    KaDrawingDelivery m_delivery;
};
