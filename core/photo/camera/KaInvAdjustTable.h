#pragma once
// Inverse of the radial correction of kinds 0 and 1: the corrected positions (Adjust) of a regular
// 781 x 781 grid of measured positions over [−e, e]², searched backwards and interpolated. Immutable once
// filled, so any number of threads may look up in it.

#include "core/KasoExport.h"

#include <array>
#include <cstdint>
#include <vector>

class KaCamera;

class KASO_API KaInvAdjustTable {
public:
    static constexpr int kCells = 781;

    // Fills the grid for the camera on the given number of threads (at least 1); the same table whatever
    // the number. The extent e is RM, else 30 for kind 0 and 8 for kind 1 (millimetres).
    KaInvAdjustTable(const KaCamera& camera, int threads);

    // Filled for this id and constant.
    bool HasKey(unsigned int id, double c) const;
    // Filled from exactly the values of the camera that its correction reads.
    bool IsFor(const KaCamera& camera) const;

    // Corrected to measured position; false, unchanged, outside the extent or where the grid is degenerate.
    bool Lookup(double& x, double& y) const;

    double Extent() const { return m_extent; }
    // The corrected position stored in cell (i, j), 0 ... 780 each.
    double CorrectedX(int i, int j) const { return m_grid[Index(i, j)]; }
    double CorrectedY(int i, int j) const { return m_grid[Index(i, j) + 1]; }

private:
    // The values the table depends on: id, C, kind, XH, YH, XHV, YHV, A1, A2, R0, RM, compared bit by bit.
    using Key = std::array<std::uint64_t, 11>;
    static Key MakeKey(const KaCamera& camera);
    static std::size_t Index(int i, int j) { return (static_cast<std::size_t>(i) * kCells + j) * 2; }

    Key m_key;
    double m_extent = 0;
    // Grid spacing: 2e / 780.
    double m_step = 0;
    std::vector<double> m_grid;
};
