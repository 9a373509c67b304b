#pragma once
// One piece of metric knowledge about an affinely rectified image of a plane, as a circle in the plane
// of the two numbers (α, β) that the metric rectification [[1/β, −α/β], [0, 1]] leaves to be found. The
// derived classes build the circle from measured lines and segments.

#include "core/KasoExport.h"

#include <string>

class KaVector3d;

class KASO_API KaAffineConstraint {
public:
    // Invalid, all 0.
    KaAffineConstraint();
    KaAffineConstraint(const KaAffineConstraint& other) = default;
    KaAffineConstraint& operator=(const KaAffineConstraint& other) = default;
    virtual ~KaAffineConstraint();

    // The line parameter −v.y / v.x of a homogeneous line v (l1, l2, l3); −DBL_MAX when v.x is 0.
    static double GetK(const KaVector3d& v);

    bool IsValid() const { return m_valid; }
    bool IsInvalid() const { return !m_valid; }
    double GetAlpha() const { return m_alpha; }
    double GetBeta() const { return m_beta; }
    double GetRadius() const { return m_radius; }

    // Appends "α β radius" to AffinConstraint.txt in the debug folder, when one is set and the file can
    // be opened; name is not written.
    void WriteDbgLog(const char* name) const;

    // Folder of the debug files of the constraints and their solver; empty (the default) writes none.
    // Set it before constraints are built; it is not guarded against other threads.
    static void SetDebugFolder(const std::string& folder);
    static const std::string& GetDebugFolder();
    // The file in the debug folder, empty without one.
    static std::string DebugFile(const char* name);

protected:
    // Takes the circle; it is valid only when centre and radius are finite. Writes the debug line.
    void SetCircle(double alpha, double beta, double radius);

private:
    bool m_valid = false;
    double m_alpha = 0;
    double m_beta = 0;
    double m_radius = 0;
};
