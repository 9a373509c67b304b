/*
 * Works out where a plane rectification lies in its photo. The constructor inverts the map from
 * image coordinates to pixels, then derives the image border and its pixel rectangle.
 * CalcKaspBorder fills the polygon's own points from that border and is a separate call, which
 * needs the border to be there already.
 */
#include "core/photo/rectify/KaRectPlane.h"

#include "core/photo/image/KaPhoto.h"
#include "core/photo/rectify/KaGetKaspBikoPoints.h"
#include "core/photo/rectify/KaKaspTrafo.h"

KaRectPlane::KaRectPlane(KaPhoto* photo, KaKaspTrafo* kasp)
    : m_toPixel(photo, KaBikoToPixel, false)
    , m_photo(photo)
    , m_kasp(kasp)
{
    m_secondMatrix.SetIdent();
    m_matrix.SetIdent();
    if (photo && photo->GetReseauMainTrafo().GetType() != KaTrafo2DPolynomial) {
        KaMatrix inverse = m_toPixel.GetTransformation();
        int status = 0;
        inverse.Invert(&status);
        // If the inversion fails, the identity set above stays in place.
        if (status == 0)
            m_matrix = inverse;
    }
    CalcKaspPolygonBiko();
}

void KaRectPlane::CalcKaspPolygonBiko()
{
    KaPointList border;
    KaGetKaspBikoPoints(border, m_photo, m_kasp);
    m_imageBorder = KaPolygon(&border, KAPolygon2D);
    KaPoint low = m_imageBorder.GetMin();
    KaPoint high = m_imageBorder.GetMax();
    // Only the two extreme corners are mapped: pixels (100, 50) and (400, 250) give a rectangle
    // from (0, 0) to (300, 200).
    m_toPixel.Transform(&low);
    m_toPixel.Transform(&high);
    m_pixelRect = KaRegion(0, 0, high.x - low.x, high.y - low.y);
}

void KaRectPlane::CalcKaspBorder()
{
    for (const KaPoint* point = m_imageBorder.First(); point; point = point->NextConst()) {
        // Working on a copy keeps the image border itself uncorrected.
        KaPoint corrected = *point;
        if (m_kasp && m_kasp->CompensateDistortion())
            m_kasp->GetDistortCameraParam().Adjust(&corrected);
        m_borderMatrix.PTrans2D(&corrected);
        AddPoint(corrected);
    }
}

unsigned int KaRectPlane::GetPhotoId() const { return m_photo ? m_photo->GetId() : 0; }

unsigned int KaRectPlane::GetKaspId() const { return m_kasp ? m_kasp->GetId() : 0; }

KaMatrix KaRectPlane::GetKaspMat() const
{
    if (m_kasp)
        return m_kasp->GetKaspMat();
    KaMatrix identity(3, 3);
    identity.SetIdent();
    return identity;
}

KaPolygon KaRectPlane::GetKaspRangeBiko() const { return m_kasp ? m_kasp->GetRegion() : KaPolygon(); }
