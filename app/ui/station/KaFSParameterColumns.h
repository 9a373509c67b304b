#pragma once
// The columns of the measurement rows of the station dialogs (free stationing, orientation, forward
// intersection): which values a dialog shows, their titles with unit labels, and each cell's text with the
// value converted from the project's length unit to the column's display unit.

#include "core/points/TKaFormatTable.h"

#include <string>

class KaVemoMathMeasurement;

class KaFSParameterColumns {
public:
    // Column codes.
    enum eFormat : int {
        FormatNumber = 1,
        FormatX = 2,
        FormatY = 3,
        FormatZ = 4,
        FormatReflectorHeight = 5,
        FormatDistance = 6,
        FormatVertical = 7,   // zenith angle, gon
        FormatHorizontal = 8, // the instrument's reading, 500 − Hz·200/π gon, shown within one turn
        FormatDeltaX = 9,
        FormatDeltaY = 10,
        FormatDeltaZ = 11,
        FormatError = 12,            // length of the 2D or 3D residual
        FormatOrientationError = 13, // direction residual, gon
    };

    // The column sets of the dialogs; lengths are held in projectUnit (eKaUnit).
    void SetFreeStationing(bool twoD, int projectUnit);
    void SetOrientation(int projectUnit);
    void SetIntersection();
    // Codes up to the terminating 0; every unit pair becomes a zero pair.
    void SetFormat(const eFormat* codes);

    int Count() const { return m_table.Size(); }
    eFormat Code(int column) const { return m_table[column]; }
    // The title, with a blank and the bracketed unit label when the column has a display unit.
    std::wstring Title(int column) const;
    // 1 right aligned, 0 left.
    int FormatFlag(int column) const;
    // The cell's text; a row whose use flag is clear shows only codes 1 to 5. twoD picks the 2D residual
    // for FormatError.
    std::wstring CellText(const KaVemoMathMeasurement& row, int column, bool twoD) const;
    // Order of two rows by the column: by number, by the sign of the difference of the value, or equal.
    int Compare(const KaVemoMathMeasurement& a, const KaVemoMathMeasurement& b, int column, bool twoD) const;
    // Codes 2 to 8 may be edited in place; Edit writes the number, unconverted, into the row.
    static bool IsEditable(eFormat code) { return code >= FormatX && code <= FormatHorizontal; }
    static bool Edit(KaVemoMathMeasurement& row, eFormat code, double value);

private:
    // The column's value as shown; false for columns without a number.
    bool Value(const KaVemoMathMeasurement& row, int column, bool twoD, double& value) const;

    TKaFormatTable<eFormat> m_table;
};
