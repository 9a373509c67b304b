#pragma once
// A plane transformation that fits itself by least squares to the points of a source list and the
// control points of the same id (the PP list), with the residuals of the fit and a suggested type.
//
// The lists are borrowed: the caller keeps them alive while the object uses them. Only x and y take part;
// a source point pairs with the first control point of its id, points without one are passed over.

#include "core/KasoExport.h"
#include "core/geometry/KaTrafo2d.h"
#include "core/points/KaPointList.h"

#include <cstdint>

class KaRegion;

class KASO_API KaCalcTrafo2D : public KaTrafo2d {
public:
    // Flag bit of a point whose residual CalcResiduals(list) wrote.
    static constexpr int kResidualFlag = 0x20;

    // PP list = list, or the own list when none is given; act list = own list.
    KaCalcTrafo2D();
    explicit KaCalcTrafo2D(KaPointList* ppList);
    // Transformation, list pointers, a copy of the own list and the statistics. A pointer to the other's
    // own list becomes one to this object's own list.
    KaCalcTrafo2D(const KaCalcTrafo2D& other);
    KaCalcTrafo2D& operator=(const KaCalcTrafo2D& other);
    ~KaCalcTrafo2D() override;

    // Residuals 0, scale 1; the transformation stays.
    void Init();

    KaPointList* GetPPList() const { return m_ppList; }
    // A null list sets the own list.
    void SetPPList(KaPointList* list);
    KaPointList* GetActList() const { return m_actList; }
    void SetActList(KaPointList* list);
    KaPointList& GetOwnList() { return m_ownList; }
    const KaPointList& GetOwnList() const { return m_ownList; }

    // Id of the point with the largest residual after CalcResiduals(list); 0 before.
    std::uint32_t GetMaxError() const { return m_maxError; }
    // Root mean squares of the residuals per axis.
    double GetResidualX() const { return m_residualX; }
    double GetResidualY() const { return m_residualY; }
    // 1 / the scale of the last Helmert fit; 1 after construction and Init.
    double GetScale() const { return m_scale; }

    // Least-squares fits of list onto the PP list. Each centres and scales both sides' points before it
    // solves and maps the result back, so that a site at grid coordinates fits as well as one at the origin;
    // the projective fit finds the homography of the normalised points (the direction of least residual),
    // which exists wherever four points are in general position. Each needs a list (null gives false) and
    // at least 2, 3, 4 and 10 point pairs; with fewer pairs, or points that fix no single solution, the
    // result is false and the transformation stays as it was; so too for a homography that sends the origin
    // of the source coordinates to infinity, which the stored form cannot hold. The cubic terms of the
    // stored polynomial act on the coordinates themselves: far from the origin they lose digits to
    // rounding when they are large. A Helmert fit of scale 0
    // (the control points of all pairs are one point, within 1e-12 of their size) takes the coefficients
    // and gives false; the scale then stays.
    bool CalcTrafoHelmert(KaPointList* list);
    bool CalcTrafoAffin(KaPointList* list);
    bool CalcTrafoProjectiv(KaPointList* list);
    // A null list fits the act list.
    bool CalcTrafoPolynom(KaPointList* list);
    // Sets the Helmert transformation c0 = -a / 2, c2 = -b / 2, c1 = a / n, c3 = b / m, where a count of 0
    // gives the coefficient 0; the other coefficients and the scale stay. Always true.
    bool CalcTrafoHelmert(double a, int n, double b, int m);

    // Transforms every point of list (null: the act list) and writes its residual against its control
    // point, transformed minus control, into dx and dy (0 without one), marks it with kResidualFlag, and
    // sets the residuals and the max error. Always true.
    bool CalcResiduals(KaPointList* list = nullptr);
    // The same statistics without writing residuals or flags (dx and dy of every point become 0): the
    // largest residual (x, y), and the number of pairs whose residual is shorter than tolerance. The max
    // error stays.
    void CalcResiduals(double& maxX, double& maxY, int& countWithin, double tolerance, KaPointList* list = nullptr);

    // By the number of points of list (null: the act list): below 2 None, 2 Helmert, 3 Affin, 4 to 9
    // Projektiv, from 10 Polynomial.
    eKaTrafo2DType SuggestTrafoByPointsNbr(KaPointList* list = nullptr);
    // As SuggestTrafoByPointsNbr, but Projektiv or Polynomial only when the points cover the middle third
    // and the four quarters of region (Projektiv below 13 points); Affin otherwise.
    eKaTrafo2DType SuggestTrafoByDistrib(const KaRegion& region, KaPointList* list = nullptr);

private:
    KaPointList* Own(KaPointList* list) { return list ? list : &m_ownList; }
    KaPointList* OrAct(KaPointList* list) const { return list ? list : m_actList; }
    void CopyFrom(const KaCalcTrafo2D& other);
    // Transforms every point of list and sets its dx and dy to 0; calls residual(point, vx, vy) for each
    // point with a control point (transformed minus control) and sets the residuals of those pairs.
    template <class Residual>
    void Residuals(KaPointList& list, Residual residual);

    KaPointList* m_ppList;
    KaPointList* m_actList;
    KaPointList m_ownList;
    std::uint32_t m_maxError = 0;
    double m_residualX = 0;
    double m_residualY = 0;
    double m_scale = 1.0;
};
