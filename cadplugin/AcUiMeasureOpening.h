#pragma once
// The command that measures a door or window into a wall: asks for measured points (typed by the main program,
// typed or picked), cuts the opening into its wall and draws the symbol and label, while its dialog shows the
// dimensions and drives the measuring steps. The door and the window command derive from it. Host's thread only.

#include "cadhost/AcGePoint3d.h"
#include "cadplugin/AcDbLineAsWall.h"
#include "cadplugin/AcUiKeyword.h"
#include "cadplugin/AcUiMeasureOpeningBase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AcDbDrawArchSymbol;
class CDlgMeasureOpening;

class AcUiMeasureOpening : public AcUiMeasureOpeningBase {
public:
    AcUiMeasureOpening();

    // Each sets the measuring step and types the step's keyword into the command line; KaVemoDone when typed.
    int CmdMeasureObject() override;
    int CmdMeasureWidth() override;
    int CmdMeasureBottom() override;
    int CmdMeasureTop() override;
    // Escape twice to the command line, which ends the command; KaVemoDone.
    int CmdEnd() override;

    // A measured point (world coordinates) of the opening's position: cuts the opening by the placement mode,
    // with widthIn as its width (metres). True when it was cut; widthOut is then the opening's width. False also
    // when the main program gave no station (StationMissing), which ends the command.
    bool OnMeasuredPoint(const AcGePoint3d& point, double& widthOut, double widthIn);
    // Prints prompt, then asks for points until two of one wall give the width (metres) or the user stops.
    bool MeasureValue(const std::wstring& prompt, double& width);
    // A width point (world coordinates); with two, width becomes the distance of their feet on their wall (true)
    // or stays as it is when they lie on different walls or none. Either way the points are used up.
    bool AddWidthPoint(double& width, const AcGePoint3d& point);
    // One point asked with prompt; its z (as entered) becomes height. False, height unchanged, otherwise.
    bool MeasureHeight(const std::wstring& prompt, double& height);
    // The instrument's station as the main program tells it (world coordinates); nothing, after a message on
    // the command line, when it does not.
    std::optional<AcGePoint3d> StationAsPoint() const;
    // The last measured point found no station.
    bool StationMissing() const { return m_stationMissing; }

    const AcDbLineAsWall& Wall() const { return m_wall; }

protected:
    // What differs between a door and a window.
    struct Texts {
        std::uint32_t measure; // the main request
        std::uint32_t bottom;  // request of the bottom's height
        std::uint32_t top;     // request of the top's height
    };

    // Reads the settings, shows the dialog, measures until the user ends, then saves the settings; KaVemoDone.
    int RunMeasuring(const Texts& texts);

    virtual CDlgMeasureOpening& Dialog() = 0;
    // Binds the dialog to the fields it edits.
    virtual void EditFields(CDlgMeasureOpening& dialog) = 0;
    virtual AcDbDrawArchSymbol& Symbol() = 0;
    virtual KaCadPointTextTokenSequenz& Label() = 0;
    virtual double& Width() = 0;
    virtual double& Bottom() = 0;
    virtual double& Top() = 0;
    virtual void ReadSettings() = 0;
    virtual bool SaveSettings() const = 0;

private:
    // One step of the dialog's set-up or of the loop: the step, and the dialog told.
    void EnterStep(MeasuringStep step);
    int TypeStep(MeasuringStep step, const wchar_t* keyword);
    // The bottom or top step: height measured with the prompt of that string id.
    void MeasureHeightStep(MeasuringStep step, std::uint32_t prompt, double& height);
    // Symbol and label of the opening just cut.
    void DrawOpening();

    std::vector<AcGePoint3d> m_widthPoints;
    std::vector<AcGePoint3d> m_jambPoints;
    AcUiKeyword m_mainKeywords;
    AcUiKeyword m_valueKeywords;
    AcDbLineAsWall m_wall;
    bool m_stationMissing = false;
};
