#pragma once
// Photos for the photo tests: a digital photo of 4000 x 3000 pixels of 6 µm whose pre transform puts the
// image origin at the image centre (pixel y counted from the bottom row), with a slightly projective or
// polynomial main transform, oriented with a tilt; and the cameras that distort it.

#include "core/geometry/KaMatrix.h"
#include "core/geometry/KaPlane.h"
#include "core/photo/camera/KasoLibAutoCamera.h"
#include "core/photo/camera/KasoLibAutoCameraModels.h"
#include "core/photo/image/KaPhoto.h"

#include <gtest/gtest.h>

#include <string>

// x' = -12 + 0.006 x, y' = -9 + 0.006 y.
inline KaReseauTrafo SamplePreTrafo()
{
    KaReseauTrafo pre;
    pre.SetType(KaTrafo2DHelmert);
    pre.Set(-12.0, 0.006, -9.0, 0.0);
    return pre;
}

// Close to the identity, with a projective part.
inline KaReseauTrafo SampleProjectiveMain()
{
    KaReseauTrafo main;
    main.SetType(KaTrafo2DProjektiv);
    const double c[] = {1.001, 0.002, 0.01, -0.001, 0.999, -0.02, 1e-5, -2e-5};
    for (int i = 0; i < 8; ++i)
        main.SetCoefficient(i, c[i]);
    return main;
}

// The linear polynomial x' = 0.01 + 1.001 x + 0.002 y, y' = -0.02 - 0.001 x + 0.999 y (main) or its exact
// inverse (inverse).
inline KaReseauTrafo SamplePolynomial(bool inverse)
{
    double m[9] = {1.001, 0.002, 0.01, -0.001, 0.999, -0.02, 0, 0, 1};
    KaMatrix matrix(m, 3, 3);
    if (inverse)
        matrix.Invert();
    KaReseauTrafo poly;
    poly.SetType(KaTrafo2DPolynomial);
    poly.SetCoefficient(0, matrix.GetElem(1, 3));
    poly.SetCoefficient(1, matrix.GetElem(1, 1));
    poly.SetCoefficient(2, matrix.GetElem(1, 2));
    poly.SetCoefficient(10, matrix.GetElem(2, 3));
    poly.SetCoefficient(11, matrix.GetElem(2, 1));
    poly.SetCoefficient(12, matrix.GetElem(2, 2));
    return poly;
}

// Digital, active, with the regions, the reseau transforms and, with oriented, the orientation
// omega 0.1, phi -0.2, kappa 0.3 at (10, 20, 5).
inline void MakeSamplePhoto(KaPhoto& photo, bool polynomial, bool oriented = true)
{
    photo.SetId(7);
    photo.SetName(L"/data/IMG_0007.JPG");
    photo.SetActiveFlag(KaPhotoActive);
    photo.SetPixelRegion(KaRegion(0, 0, 4000, 3000));
    photo.SetBikoRegion(KaRegion(-12, -9, 12, 9));
    photo.SetReseauPreTrafo(SamplePreTrafo());
    if (polynomial) {
        photo.SetReseauMainTrafo(SamplePolynomial(false));
        photo.SetPolyInvTrafo(SamplePolynomial(true));
    } else {
        photo.SetReseauMainTrafo(SampleProjectiveMain());
    }
    if (oriented) {
        photo.SetRotAOR(0.1, -0.2, 0.3);
        photo.SetPosAOR(10, 20, 5);
        photo.SetHasAOR(true);
    }
}

// Kind 0 with a radial distortion of a few micrometres at the image's edge; its inverse goes through the
// inverse-correction table.
inline KaCamera SampleKasoCamera()
{
    return KaCamera(3, 24.0, 0.02, -0.03, 2e-5, -3e-8, 8.0, "Kaso");
}

// A radial model camera of the camera-model table (f 3000 pixels, k1 -0.12, k2 0.05), taken into the
// photo so that it corrects through the photo's pixel grid.
inline void SetSampleModelCamera(KaPhoto& photo)
{
    KasoLibAuto::Camera record;
    record.SetModel(KasoLibAuto::kPinholeRadial, 3000, 4000, 3000);
    record.params = {3000, 1990, 1505, -0.12, 0.05};
    record.cameraId = 12;
    ASSERT_TRUE(photo.SetCamera(&record));
    ASSERT_NE(photo.GetCamera().GetCamPair(), nullptr);
}

// The wall 12 units in front of the photo, tilted against its view.
inline KaPlane SampleWall(const KaPhoto& photo)
{
    const KaMatrix& r = photo.GetRotAOR();
    KaVector normal = r * KaVector(0.1, -0.05, 1.0);
    normal.Normalize();
    const KaVector front = photo.GetPosAOR() - r * KaVector(0, 0, 12);
    KaPlane plane;
    plane.A() = normal[1];
    plane.B() = normal[2];
    plane.C() = normal[3];
    plane.D() = -(normal * front);
    return plane;
}
