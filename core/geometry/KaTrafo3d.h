#pragma once
// 3D similarity transformation between two point systems (metres): fitted to control points, points that
// exist in both systems under the same id, by a closed-form least-squares fit, or robustly by a
// random-sample consensus search that sets wrong control points aside; or defined by a local system
// (KaLokalSystemDef). It transforms point lists, writes the residuals against the control points into the
// points (dx, dy, dz = control minus transformed; flag 0x40 transformed, 0x800 outlier) and keeps per-axis
// RMS values, the worst point and, for a local system, a check of every scale distance.
//
// Points pair by id, with the first control point of an id; in the fits only the first point of an id
// of the other list pairs too. A failed fit or local system leaves the transformation as it was. One
// thread uses an object at a time.

#include "core/KasoExport.h"
#include "core/geometry/KaIdTable.h"
#include "core/geometry/KaLokalSystemDef.h"
#include "core/geometry/KaTrafo3dData.h"
#include "core/geometry/KaTrafo3dStatus.h"
#include "core/objects/KaSortHelper.h"
#include "core/points/KaPoint.h"

#include <cstdint>
#include <set>

class KaPointList;
class KaRandom15;

class KASO_API KaTrafo3d : public virtual KaTrafo3dData {
public:
    // Point flag bits set by the transforms.
    static constexpr int kFlagTransformed = 0x40;
    static constexpr int kFlagOutlier = 0x800;

    // Index of the control points by id.
    using ControlIndex = KaSortHelper<KaPoint>;

    // Check of one scale definition of the last local system.
    struct ScaleCheck {
        bool deviates = false;     // its scale differs from the mean by more than the tolerance
        double distanceError = 0;  // transformed distance minus given distance, metres
        double percentError = 0;   // distanceError / given distance · 100
    };

    // The zero transformation with scale 1, status 0.
    KaTrafo3d();
    KaTrafo3d(const KaTrafo3d& other);
    KaTrafo3d& operator=(const KaTrafo3d& other);
    ~KaTrafo3d() override;

    // Least-squares similarity from the points of source to the control points with their ids: R is the
    // rotation (a proper one, also for control points in one plane), scale the sum of the singular values
    // of the normalised cross-covariance, t2 the centroid of the matched source points and t1 that of their
    // controls. With unitScale the scale is 1 (a rigid fit with the same R and centroids). Status and
    // result: 1 and false with fewer matched points than minimum; 4 and false when the points do not fix
    // the transformation (all at one position, on one line) or the best fit is a reflection; else 0 and
    // true. used becomes the number of matched points.
    bool CalcByControlPoints(const ControlIndex& controls, const KaPointList* source, int minimum, bool unitScale);
    bool CalcByControlPoints(const KaPointList* controls, const KaPointList* source, int minimum, bool unitScale);

    // The transformation of list's coordinates into the local system of def (see KaLokalSystemDef):
    // scale given (not 0), else the mean of the scale definitions' scales (1 without any). tolerance is
    // relative: a scale definition whose scale differs more from the mean is marked deviating (status 5,
    // the transformation is computed all the same). The check of every scale definition and the deviating
    // index are set. False, with status 2, 3 or 4 (see IsValid; 3 also without scale and without a
    // complete scale definition; 4 also when origin, axis point and plane point lie on one line or at one
    // position). True does not reset the status: 5 or 6 (no complete scale definition, scale given) may
    // remain, or the value of before.
    bool CalcByLocalSystem(const KaLokalSystemDef& def, const KaPointList* list, double scale, double tolerance);

    // distance / |a − b|; 1e-10 when a and b are equal.
    static double CalcScale(const KaVector& a, const KaVector& b, double distance);
    // Clears ids, then adds the id of every point of b (in b's order) for which a has a point.
    static void GetCommonIds(KaIdTable& ids, const KaPointList* a, const KaPointList* b);
    // The orthonormal frame of u along p1 − p0, v towards p2 and w = u × v as the columns of the 3 × 3
    // frame. False, the frame unchanged, when the points coincide or lie on one line.
    static bool unvect(const KaVector& p0, const KaVector& p1, const KaVector& p2, KaMatrix* frame);

    // Replaces the points of out by transformed copies of in's (flag 0x40, residuals against their control
    // point; a coordinate whose control flag the control point has takes the control's value), then
    // appends copies of the control points that no point of in matched. RMS divides by all points of in.
    // With sort out is ordered by id (later points with an id already present are deleted) and notifies
    // once; without, out's notification stays switched off for the caller to switch on. Always true.
    bool Transform(KaPointList& out, const KaPointList& in, const ControlIndex& controls, bool sort);
    bool Transform(KaPointList& out, const KaPointList& in, const KaPointList* controls, bool sort);
    // Moves in's points, transformed, into good and bad (in ends empty). A point with a control point is
    // blended towards it by weight (limited to 0 ... 1; a coordinate with the control's control flag takes
    // the control's value) and takes its control flags; without one its control flags become 0. A point
    // whose residual is longer than maxError (metres) gets flag 0x800 and goes to bad, its control point as
    // a copy to badControls when given; the others go to good and alone enter the RMS values. False, with
    // nothing moved, when good, bad or in is null.
    bool Transform(KaPointList* good, KaPointList* bad, KaPointList* badControls, KaPointList* in,
                   double maxError, const ControlIndex& controls, double weight);
    // Transforms the list's points themselves: coordinates, residuals (dx, dy, dz) and v-values turned
    // along, flags 0x40 and 0x800 and the control flags cleared. False for a null list.
    bool InPlaceTransform(KaPointList* list);

    // Robust fit of measured onto controls, then the transform of all measured points into out:
    // 1. the first fit on all common points passes when neither the mean nor the largest squared residual
    //    exceeds maxError² (maxError in metres when absolute, else relative to the largest extent of the
    //    common controls' bounding box);
    // 2. otherwise samples of 4 + extraSampleSize common points are fitted, each gathering the points
    //    within maxError: every possible sample where there are at most 500, else up to 50 random ones;
    //    the largest such set is fitted again, and refitted to the points within maxError of that fit
    //    until the fitted points are the good ones;
    // 3. the common points within maxError go, blended towards their controls by weight, to out; the
    //    others, flagged 0x800, to outliers (out when null) and their control points to outlierControls
    //    (when given); measured points without control go transformed to out, control points without a
    //    measured point unchanged.
    // Result and status: 1 with fewer common points than minimum (or than minimum + extraPoints when the
    // first fit does not pass), 4 when no sample gave a consensus, the status of the last fit when it
    // failed, else 0. On failure nothing is appended and the lists passed in stay as they were. The
    // samples come from random; without it, from a generator of the default seed, so the same lists give
    // the same result. Out must not be null. The bool is without effect.
    eTrafo3DStatus RobustCalcByControlPointsAndTransform(KaPointList* out, KaPointList* outliers,
                                                         KaPointList* outlierControls, const KaPointList& controls,
                                                         const KaPointList& measured, double maxError,
                                                         bool absolute, double weight, int minimum, bool unused,
                                                         int extraPoints, int extraSampleSize);
    eTrafo3DStatus RobustCalcByControlPointsAndTransform(KaPointList* out, KaPointList* outliers,
                                                         KaPointList* outlierControls, const KaPointList& controls,
                                                         const KaPointList& measured, double maxError,
                                                         bool absolute, double weight, int minimum, bool unused,
                                                         int extraPoints, int extraSampleSize, KaRandom15& random);

    eTrafo3DStatus GetStatus() const { return m_status; }
    // Matched points of the last CalcByControlPoints.
    int GetUsed() const { return m_used; }
    // i from 0 to KaLokalSystemDef::kNScale − 1.
    const ScaleCheck& GetScaleCheck(int i) const { return m_scaleCheck[i]; }
    // The last scale definition found deviating with a non-zero error; −1 for none.
    int GetDeviatingIndex() const { return m_deviatingIndex; }
    // RMS of the residuals per axis (metres) and the number of points in them, of the last transform or
    // check.
    double GetRmsX() const { return m_rmsX; }
    double GetRmsY() const { return m_rmsY; }
    double GetRmsZ() const { return m_rmsZ; }
    int GetPointCount() const { return m_pointCount; }
    // The point with the largest squared residual of the last transform or check, in the list the caller
    // owns; valid while that list holds it. Null when no residual exceeded 0.
    KaPoint* GetWorstPoint() const { return m_worstPoint; }
    KaIdTable& GetIdTable() { return m_idTable; }
    const KaIdTable& GetIdTable() const { return m_idTable; }

protected:
    // CalcByControlPoints (not unit scale), then RobustCheckTransformQuality; RobustFitFailed when the fit
    // fails.
    eRobustStatus RobustCalcAndCheckByControlPoints(const ControlIndex& controls, KaPointList* list,
                                                    double threshold, int minimum);
    // Writes the residuals of list's points against their controls (0 without) into the points and sets
    // the statistics; compares the mean and the largest squared residual with threshold (metres²).
    eRobustStatus RobustCheckTransformQuality(const ControlIndex& controls, KaPointList* list, double threshold);
    // The id of every point of list with a control point into inliers when its squared residual is at most
    // threshold, else into outliers.
    void RobustTryAndAddPoints(std::set<std::uint32_t>& inliers, std::set<std::uint32_t>& outliers,
                               double threshold, const ControlIndex& controls, const KaPointList* list) const;

private:
    class Residuals;

    eTrafo3DStatus m_status = Trafo3DComputed;
    int m_used = 0;
    ScaleCheck m_scaleCheck[KaLokalSystemDef::kNScale];
    int m_deviatingIndex = -1;
    double m_rmsX = 0, m_rmsY = 0, m_rmsZ = 0;
    int m_pointCount = 0;
    KaPoint* m_worstPoint = nullptr;
    KaIdTable m_idTable;
};
