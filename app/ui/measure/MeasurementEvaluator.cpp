/*
 * Takes a measurement from the instrument's queue to a stored and drawn point in two steps.
 * EvaluateMeasurement reads the page's fields, pops a record, numbers and logs it and lets Compute
 * choose the calculation by mode. HandleMeasuredPoint then takes the point through projection,
 * project and drawing. Both steps share m_fields for settings and numbering, and m_late carries a
 * mark from the first to the second, so a point should be handled before the next measurement is
 * evaluated.
 */
#include "app/ui/measure/MeasurementEvaluator.h"

#include "app/instrument/KaTheodolit.h"
#include "app/project/KaVemoAppSettings.h"
#include "app/survey/KaVemoLogStream.h"
#include "app/survey/KaVemoMathPolarStation.h"
#include "app/ui/text/KaVemoPageStrings.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/geometry/KaAffinMap3d.h"
#include "core/geometry/KaArbAxis.h"
#include "core/geometry/KaPlane.h"
#include "core/geometry/KaPoint3d.h"
#include "core/points/KaPoint.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaStringPrintf.h"
#include "core/util/KaTextCodec.h"
#include "drivers/common/VemoApi.h"
#include "platform/Beeper.h"
#include "platform/MessageBox.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

namespace {

constexpr int kBeepHz = 1000;
constexpr int kBeepMs = 25;

// True only when all the given bits are set, so a mask can demand several values at once.
bool HasBits(const MeasurementRecord& record, std::uint32_t bits)
{
    return (record.flags & bits) == bits;
}

void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void ShowEvaluatorMessage(std::uint32_t id)
{
    kaplat::MessageBox::Show(wstring2string(KaVemoString(id)), "", kaplat::MessageBox::Ok);
}

} // namespace

MeasurementEvaluator::MeasurementEvaluator(KaTheodolit* instrument, const KaVemoAppSettings* settings)
    : m_instrument(instrument)
    , m_settings(settings)
{
}

bool MeasurementEvaluator::EvaluateMeasurement(KaPoint& point)
{
    m_late = false;
    m_waitsForFields = false;
    if (!m_instrument || !m_instrument->IsOriented() || m_instrument->GetMeasurementCount() == 0)
        return false;
    // The fields first: while one cannot be read the measurement stays queued, not evaluated with older values.
    if (m_hooks.readControls && !m_hooks.readControls()) {
        // Counted again after the hook ran, so the flag reflects the queue as it is now.
        m_waitsForFields = m_instrument->GetMeasurementCount() > 0;
        return false;
    }
    // From here the measurement has left the queue and is freed on every return, including those
    // that yield no point.
    const std::unique_ptr<KaTheodolitMeasurement> measurement(m_instrument->PopMeasurement());
    if (!measurement)
        return false;
    MeasurementRecord& record = measurement->Record();
    // Compares the whole flag word: a record with an error and other values goes on, while a bare
    // error is dropped before it uses up a number or reaches the log.
    if (record.flags == vemo::kInstrumentError)
        return false;
    kaplat::Beeper::Beep(kBeepHz, kBeepMs);
    // The final number goes into the record first, because the log line, the forward hook and the
    // point's id all take it from there.
    record.pointNumber = static_cast<std::int32_t>(NextPointId(static_cast<unsigned>(record.pointNumber)));
    WriteLog(*measurement);

    KaPoint computed;
    const int result = Compute(*measurement, computed);
    // Tested before the result, since Compute returns ResultNoPoint for this mode and that would
    // bring up the error message.
    if (m_fields.mode == ModeForward)
        return false;
    if (result == ResultNoPoint) {
        ShowEvaluatorMessage(kStrPageComputeError);
        return false;
    }
    if (result == ResultMissingValues) {
        TellMissingValues(record);
        return false;
    }
    computed.x += m_fields.offsetX;
    computed.y += m_fields.offsetY;
    computed.z += m_fields.offsetZ;
    computed.SetId(static_cast<unsigned>(record.pointNumber));
    if (record.flags & vemo::kHasPointName) {
        const std::size_t length = strnlen(record.pointName, sizeof record.pointName);
        computed.SetName(string2wstring(std::string(record.pointName, length)));
    }
    point = computed;
    // Kept for HandleMeasuredPoint, which tells of the late measurement once the point has its
    // project id.
    m_late = measurement->IsLate();
    return true;
}

int MeasurementEvaluator::Compute(const KaTheodolitMeasurement& measurement, KaPoint& point)
{
    const MeasurementRecord& record = measurement.Record();
    DeviceInfo device{};
    m_instrument->GetDeviceInfo(device);
    // Heights typed with a measurement by hand count for it alone.
    const bool typed = measurement.IsTyped();
    // A copy, so a typed instrument height affects this calculation and not the instrument's own
    // station.
    CVemoStandpunkt standpoint = m_instrument->GetStation();
    if (typed && HasBits(record, vemo::kHasInstrumentHeight))
        standpoint.SetInstrumentHeight(record.instrumentHeight);
    // A reflector height in a record that was not typed is ignored in favour of the page's field.
    const double reflectorHeight =
        typed && HasBits(record, vemo::kHasReflectorHeight) ? record.reflectorHeight : m_fields.reflectorHeight;
    const KaVemoMathPolarStation station(standpoint, m_instrument->GetOrientation(), device);
    switch (m_fields.mode) {
    case ModePolar:
        if (!HasBits(record, vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance))
            return ResultMissingValues;
        // The station's return code is passed on as a Result, so the two sets of codes have to
        // stay in agreement.
        return station.CalcPoint(record.hz, record.v, record.slopeDistance, reflectorHeight,
                                 m_fields.longitudinalOffset, point);
    case ModePlane: {
        const KaPlane* plane = m_fields.intersectionPlane;
        // A plane that is not selected counts as a missing value; TellMissingValues recognises it
        // by no angle being absent.
        if (!plane || !HasBits(record, vemo::kHasHz | vemo::kHasV))
            return ResultMissingValues;
        return station.IntersectPlane(record.hz, record.v, plane->A(), plane->B(), plane->C(), plane->D(),
                                      m_fields.intersection2D, point);
    }
    case ModeForward:
        // Every measurement of this mode ends here without a message; only complete ones go on.
        if (HasBits(record, vemo::kHasPointNumber | vemo::kHasHz | vemo::kHasV) && m_hooks.forward)
            m_hooks.forward(measurement);
        return ResultNoPoint;
    default:
        return ResultMissingValues;
    }
}

void MeasurementEvaluator::WriteLog(const KaTheodolitMeasurement& measurement) const
{
    if (!m_settings || !m_settings->writeLogFile)
        return;
    KaVemoLogStream log;
    log.OpenMeasurementLog(m_settings->logFileName);
    log.WriteMeasurementLogLine(measurement.Record());
}

unsigned MeasurementEvaluator::NextPointId(unsigned instrumentNumber)
{
    // With manual numbering and nextId 7, the measurement gets 7 and the page then shows 8; the
    // instrument's number is disregarded.
    if (m_fields.manualId) {
        const unsigned id = m_fields.nextId++;
        Call(m_hooks.showFields);
        return id;
    }
    // May become 0 for a measurement without a number; HandleMeasuredPoint replaces that with the
    // project's id.
    m_fields.nextId = instrumentNumber;
    Call(m_hooks.showFields);
    return instrumentNumber;
}

bool MeasurementEvaluator::HandleMeasuredPoint(const KaPoint& point)
{
    // Two points go on from here: measured keeps its position for the project, and output may be
    // projected for the drawing.
    KaPoint measured(point);
    KaPoint output(measured);
    if (const KaPlane* plane = m_fields.projectionPlane) {
        plane->ProjectPoint(&output, measured);
        if (m_fields.maxErrorCheck) {
            const double distance = output.Distance(measured);
            // With a limit of 0.01 a distance of 0.012 asks the user, while one of exactly 0.01
            // passes.
            if (distance > m_fields.maxError) {
                const double signedDistance = SignedProjectionDistance(measured, output, *plane);
                std::wstring text = KaVemoString(kStrPageProjectionTooFar);
                const std::wstring value = StringPrintfShown(L"%.3f", signedDistance);
                // The placeholder is replaced as plain text and not by printf; a text without it
                // stays as it is.
                if (const auto at = text.find(L"%1"); at != std::wstring::npos)
                    text.replace(at, 2, value);
                const bool keep = m_hooks.askKeepFarPoint ? m_hooks.askKeepFarPoint(text) : AskKeepFarPointBox(text);
                // Leaves before the point reaches the project or the drawing, so a refused point
                // is stored in neither.
                if (!keep)
                    return false;
            }
        }
        // Comes after the distance check, because plane coordinates can no longer be compared with
        // the measured position.
        if (m_fields.projection2D)
            ToPlaneCoordinates(output, *plane);
    }
    measured.SetAsControlFlag(m_fields.code.c_str());
    output.SetAsControlFlag(m_fields.code.c_str());
    // Without a project the point keeps the number it came with; either way the drawing gets the
    // same id.
    const unsigned id = m_hooks.addToProject ? m_hooks.addToProject(measured) : measured.GetId();
    output.SetId(id);
    if (!m_fields.manualId && m_fields.nextId == 0)
        m_fields.nextId = id;
    Call(m_hooks.showFields);
    // Reading the mark also clears it, so it is told for one point only.
    if (std::exchange(m_late, false))
        Tell(StringPrintf(KaVemoString(kStrLateMeasurementKept).c_str(), id));
    // An unset hook counts as not delivered, so m_delivery reports that no drawing is reached.
    const bool delivered = m_hooks.sendToCad && m_hooks.sendToCad(output);
    if (const std::optional<std::wstring> line = m_delivery.Sent(delivered))
        Tell(*line);
    return true;
}

void MeasurementEvaluator::TellMissingValues(const MeasurementRecord& record) const
{
    std::uint32_t needed = 0;
    if (m_fields.mode == ModePolar)
        needed = vemo::kHasHz | vemo::kHasV | vemo::kHasSlopeDistance;
    else if (m_fields.mode == ModePlane)
        needed = vemo::kHasHz | vemo::kHasV;
    // The needed values whose flags are clear. If only the slope distance is absent and it was
    // refused, nothing is told; if V is absent too and was not refused, both are named.
    const std::uint32_t missing = needed & ~record.flags;
    // Values the instrument sent and the link did not take were told with their values already.
    if (missing != 0 && (missing & ~record.refusedFields) == 0)
        return;
    if (!m_hooks.tell) {
        ShowEvaluatorMessage(kStrCannotCompute);
        return;
    }
    std::wstring names;
    const auto add = [&names](const std::wstring& name) { names += (names.empty() ? L"" : L", ") + name; };
    if (missing & vemo::kHasHz)
        add(L"Hz");
    if (missing & vemo::kHasV)
        add(L"V");
    if (missing & vemo::kHasSlopeDistance)
        add(KaVemoString(kStrValueNameSlopeDistance));
    // All angles are present here, so the plane itself must have been what Compute lacked.
    if (missing == 0 && m_fields.mode == ModePlane)
        add(KaVemoString(kStrValueNamePlane));
    Tell(names.empty() ? KaVemoString(kStrCannotCompute)
                       : StringPrintf(KaVemoString(kStrMissingValues).c_str(), names.c_str()));
}

void MeasurementEvaluator::Tell(const std::wstring& line) const
{
    if (m_hooks.tell)
        m_hooks.tell(line);
}

double MeasurementEvaluator::SignedProjectionDistance(const KaPoint& measured, const KaPoint& projected,
                                                      const KaPlane& plane)
{
    const double distance = projected.Distance(measured);
    const KaVector3d normal(plane.A(), plane.B(), plane.C());
    const double normalLength = normal.Norm();
    // Prevents division by zero for a point on the plane or a zero normal; written as negations,
    // the tests catch NaN as well.
    if (!(distance > 0) || !(normalLength > 0))
        return distance;
    const KaVector3d n = (1 / normalLength) * normal;
    const KaVector3d v((measured.x - projected.x) / distance, (measured.y - projected.y) / distance,
                       (measured.z - projected.z) / distance);
    const KaVector3d sum(n.x() + v.x(), n.y() + v.y(), n.z() + v.z());
    // Both vectors have length 1. On the normal's side they add up to length 2, on the opposite
    // side to 0, so 1 separates the cases: a point 0.02 behind the plane gives -0.02.
    return sum.Norm() < 1.0 ? -distance : distance;
}

bool MeasurementEvaluator::AskKeepFarPointBox(const std::wstring& text)
{
    return kaplat::MessageBox::Show(wstring2string(text), "",
                                    kaplat::MessageBox::YesNo | kaplat::MessageBox::IconInformation) ==
           kaplat::MessageBox::IdYes;
}

void MeasurementEvaluator::ToPlaneCoordinates(KaPoint& point, const KaPlane& plane)
{
    KaPoint3d p(point.x, point.y, point.z);
    // MapEcsToWcs leads from the plane's axes to world axes, hence the inverse. Only the normal
    // goes in, so the plane's distance from the origin ends up in z, which is then dropped: with
    // normal (0, 0, 1), the point (3, 4, 5) becomes (3, 4, 0).
    p.Transform(KaAffinMap3d::Inv(MapEcsToWcs(KaVector3d(plane.A(), plane.B(), plane.C()))));
    point.x = p.x();
    point.y = p.y();
    point.z = 0;
}
