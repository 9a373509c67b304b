#pragma once
// Total-least-squares plane (the points' distances from it are least) through the points of a list that pass an optional filter, with residuals, sigma0,
// the points moved onto the plane and a log section.

#include "core/KasoExport.h"
#include "core/geometry/KaPlane.h"
#include "core/points/KaPointList.h"

#include <cstdint>
#include <memory>
#include <string>

class KaFilter;
class KaLogfile;
class KaMatrix;

class KASO_API KaCalcPlane {
public:
    enum eStatus : std::int32_t {
        StatusOk = 0,
        TooLessPoints = 1,
        BadPointDistrib = 2,
        BadApproximate = 3,
    };

    KaCalcPlane();
    // A copy has no point filter; assignment releases the target's filter.
    KaCalcPlane(const KaCalcPlane& other);
    KaCalcPlane& operator=(const KaCalcPlane& other);
    virtual ~KaCalcPlane();

    // Fits the points of list that pass the filter; every point of list first gets dx = dy = dz = 0.
    // With calcResiduals the fitted points' residual vectors are copied into list by point number. With
    // acceptDegenerate a nearly collinear third point is taken all the same. On failure the status tells
    // why and the previous plane stays.
    bool CalcPlaneFromFilteredPoints(KaPointList* list, bool calcResiduals, bool acceptDegenerate);
    // The plane through up to three points; null pointers are skipped.
    bool CalcPlane(const KaPoint* p1, const KaPoint* p2, const KaPoint* p3, bool acceptDegenerate);
    // A coordinate plane: 4 xy, 5 yz, 6 xz; any other type fails with TooLessPoints.
    bool CalcParallelPlane(int type);
    // The plane through p1 and p2 that contains the normal direction of plane; false without a plane.
    bool CalcNormalPlane(const KaPlane* plane, const KaPoint& p1, const KaPoint& p2);
    // The same with the coordinate plane of CalcParallelPlane(type).
    bool CalcNormalPlane(int type, const KaPoint& p1, const KaPoint& p2);

    // Takes ownership of filter (null allowed), releasing the previous one.
    void SetCooFilter(KaFilter* filter);

    KaPlane& GetPlane() { return m_plane; }
    const KaPlane& GetPlane() const { return m_plane; }
    KaPlane* GetPlanePtr() { return &m_plane; }
    double GetKaPlaneSigma0() const { return m_sigma0; }
    eStatus GetKaPlaneStatus() const { return m_status; }
    void SetKaPlaneStatus(eStatus status) { m_status = status; }
    const char* GetKaPlaneStatusAsText() const;
    // √(Σ r²) over the fitted points.
    double GetKaPlaneMediumPointDist() const { return m_pointDistance; }
    const KaPointList& GetPointsInKaPlane() const { return m_pointsInPlane; }

    // The section "3D PLANE DEFINITION" with the fitted points and their residuals.
    void WriteLogfile(KaLogfile& logfile);
    // Appends the section to the log file fileName.
    void WriteLogfile(const std::wstring& fileName);

protected:
    bool CalcKaPlane(KaPointList* list);
    // The plane through the first point and the next two that are apart from it and from their line.
    bool Approximate(KaMatrix& m);
    // The plane through the centre of the points normal to their direction of least spread, its largest
    // normal component positive; independent of the points' order and of where the plane lies and faces.
    bool Adjust(KaMatrix& m);
    // The axis (0, 1, 2) of the largest normal component; ties within rounding go to the later axis.
    int NormComp() const;
    // Writes the signed distances (metres) into row 4 of m; returns √(Σ r² / n).
    double CalcSigma(KaMatrix& m);
    // Copies the residual vectors of the fitted points into list's points of the same number.
    bool CalcResiduals(KaPointList* list);

private:
    // Fits list with the filter taken away for the call.
    bool FitUnfiltered(KaPointList& list);

    KaPlane m_plane;
    double m_sigma0 = 0;
    eStatus m_status = TooLessPoints;
    KaPointList m_pointsInPlane;
    double m_pointDistance = 0;
    std::unique_ptr<KaFilter> m_filter;
    KaPointList m_filtered;
    std::int32_t m_anchor[3] = {0, 0, 0};
    bool m_acceptDegenerate = false;
};
