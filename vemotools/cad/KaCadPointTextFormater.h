#pragma once
// Builds the text of a point label or stamp from a token sequence and one or two points, and keeps the two
// orientation options of labels in the CAD drawing: lying in the UCS plane, or facing the view.
// A derived class converts the points into the coordinates the labels show (ToUcsPoint).

#include "core/points/KaPoint.h"
#include "vemotools/VemoToolsExport.h"
#include "vemotools/cad/KaCadPointTextTokenSequenz.h"

#include <cstddef>
#include <string>

class VEMOTOOLS_API KaCadPointTextFormater {
public:
    // Where the orientation options are kept, in the current user's registry.
    static constexpr const char* kRegistryKey = "Software\\Dravenko\\KASOPLANUM 10 V9\\KavArchTool\\Labels";
    static constexpr const char* kTextInUcsValue = "TextInUcs";
    static constexpr const char* kTextFacesViewValue = "TextFaceView";

    // Reads the orientation options (both off when they are missing).
    KaCadPointTextFormater();
    virtual ~KaCadPointTextFormater();

    // The label: literal text as it stands, tokens replaced by the values of first and second (as ToUcsPoint
    // gives them) and of values[0 .. count); a value token beyond count gives nothing. Numbers with '.'
    // whatever the locale; a line break is "\n".
    std::wstring FormatText(const KaPoint& first, const KaPoint& second, const KaCadPointTextTokenSequenz& sequence,
                            const double* values, std::size_t count) const;

    // The point whose coordinates a label shows; the base shows them as they are.
    virtual KaPoint ToUcsPoint(const KaPoint& point) const;

    // First option: a label lies in the current UCS plane.
    bool TextInUcs() const { return m_textInUcs; }
    // Second option, when the first is off: a label faces the current view.
    bool TextFacesView() const { return m_textFacesView; }
    void SetTextInUcs(bool on) { m_textInUcs = on; }
    void SetTextFacesView(bool on) { m_textFacesView = on; }
    bool SaveOptions() const;

private:
    bool m_textInUcs = false;
    bool m_textFacesView = false;
};
