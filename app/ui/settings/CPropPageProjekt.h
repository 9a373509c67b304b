#pragma once
// The project page: opens, creates and saves projects, keeps a history of recent project files, sets the
// periodic saving (at least every minute) and the loading of the last project at start, and counts the
// project's stations, control points and planes. User-interface thread only.

#include "app/project/CVirtualVemoProject.h"
#include "core/util/KaVemoHelp.h"
#include "uikit/ETSLayoutPropertyPage.h"

#include <string>

class CGroupCheck;
class CHistoryCombo;
class KaVemoAppSettings;
class QCheckBox;
class QLabel;
class QLineEdit;

class CPropPageProjekt : public ETSLayoutPropertyPage, public CVirtualVemoProject {
public:
    enum ControlId : int {
        IdNewProject = 1000,
        IdAutoLoad = 1010,
        IdHistory = 1072,
        IdAutoSave = 1169,
        IdInterval = 1203,
        IdIntervalSpin = 1204,
        IdOpenProject = 1210,
        IdSaveProject = 1211,
        IdSaveProjectAs = 1212,
        IdStationCount = 1249,
        IdPointCount = 1251,
        IdPlaneCount = 1253,
        IdAutoSaveGroup = 1255,
    };
    enum CommandId : int { IdCmdOpen = 32771, IdCmdNew = 32777, IdCmdSave = 32778, IdCmdSaveAs = 32779 };

    CPropPageProjekt();
    ~CPropPageProjekt() override;

    // Not owned.
    void SetSettings(KaVemoAppSettings* settings) { m_settings = settings; }
    KaVemoAppSettings* GetSettings() const { return m_settings; }

    bool OnInitDialog() override;
    bool OnSetActive() override;
    bool OnKillActive() override;

    void UpdateInfo();
    // The current project file into the history, selected; the page's project from the application.
    void UpdateProjectCombo();
    void OnNewProject();
    void OnOpenProject();
    void OnSaveProject();
    void OnSaveProjectAs();
    // The user chose a file from the history or typed and confirmed one: opens it unless it is the current
    // project's file already.
    void OnSelectHistory(const std::wstring& path);
    void OnAutoSave();
    void OnAutoLoad();
    // The interval as it is typed.
    void OnIntervalEdited();
    // delta < 0 (the up arrow) adds a minute, any other delta takes one away; the interval stays at least 1.
    void OnIntervalSpin(int delta);

protected:
    void DoDataExchange(KaDataExchange& dx) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    KaVemoHelp m_help{3};
    KaVemoAppSettings* m_settings = nullptr;
    int m_stations = 0;
    int m_points = 0;
    int m_planes = 0;
    int m_interval = 1; // minutes, as the edit shows it
    CHistoryCombo* m_history = nullptr;
    CGroupCheck* m_autoSave = nullptr;
    QCheckBox* m_autoLoad = nullptr;
    QLineEdit* m_intervalEdit = nullptr;
    QLineEdit* m_stationCount = nullptr;
    QLineEdit* m_pointCount = nullptr;
    QLineEdit* m_planeCount = nullptr;
};
