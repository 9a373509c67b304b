#pragma once
// Metric rectification from rectification constraints: intersects their circles pairwise and takes the
// intersection point (α, β), β ≥ 0, that most pairs agree on. The rectification's first row is then
// (A, B) = (1/β, −α/β).

#include "core/KasoExport.h"
#include "core/geometry/KaAffineConstraint.h"

#include <vector>

class KASO_API KaAffineConstraintSolver {
public:
    // Runs Calc at once; the invalid constraints are erased from the caller's vector.
    explicit KaAffineConstraintSolver(std::vector<KaAffineConstraint>& constraints);
    KaAffineConstraintSolver(const KaAffineConstraintSolver& other) = default;
    KaAffineConstraintSolver& operator=(const KaAffineConstraintSolver& other) = default;

    // False without two valid constraints, without an intersection point with β ≥ 0, or when the winner
    // has β = 0.
    bool IsValid() const { return m_valid; }
    double GetA() const { return m_a; }
    double GetB() const { return m_b; }

protected:
    void Calc(std::vector<KaAffineConstraint>& constraints);

private:
    bool m_valid = false;
    double m_alpha = 0;
    double m_beta = 0;
    double m_a = 0;
    double m_b = 0;
};
