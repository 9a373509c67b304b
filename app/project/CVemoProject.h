#pragma once
// The measurement project of the main program: its points (control points and measured points), stations
// and planes, whether a local coordinate system was defined, and whether anything changed since the project
// was loaded or saved. It keeps no orientation: an orientation holds for the instrument's set-up only, which
// may have moved by the time the project is opened again, so a reopened station is oriented anew. Kept as a project file
// "*.vpx" in the block text form with two coordinate files beside it: "<name>.COO" with the points' ids,
// control flags and coordinates, and "<name>.coo2" with their names, deviations, flag words and colours.
// Only the user-interface thread touches it.

#include "app/project/CVemoProjectPaths.h"
#include "app/project/CVemoProjectProblem.h"
#include "app/project/CVemoUnknownRecords.h"
#include "core/geometry/KaPlaneList.h"
#include "core/objects/KaObserver.h"
#include "core/objects/LinkHdl.h"
#include "core/points/KaPointList.h"
#include "vemotools/CVemoStandpunktList.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class KaReader;
class KaVemoAppSettings;

class CVemoProject : public LinkHdl {
public:
    enum LoadResult : int {
        LoadOk = 0,
        LoadCannotOpen = 1,   // the project file cannot be read
        LoadNotAProject = 2,  // it gave read errors and no record of a project
        LoadEmptyFile = 3,    // it holds nothing at all (no bytes, or blanks only)
    };
    enum SaveResult : int {
        SaveOk = 0,
        SaveFailed = 1,       // see GetProblems; the previous files stay
    };

    // Keywords of the project file besides CVemoStandpunkt::FileToken. A plane record is a block holding the
    // plane's text form; "ISLOCALSYSSET" takes an integer.
    static constexpr const char* PlaneToken = "SIPPLANE";
    static constexpr const char* LocalSystemToken = "ISLOCALSYSSET";
    // The last record of a project file and the last line of its point files: the stamp of the save that
    // wrote them, a digest of the whole set (a quoted string in the project file; "#VEMOSAVESET <stamp>" in
    // a point file, a line that point-file readers pass over), so that a load can tell files of different
    // saves apart.
    static constexpr const char* SaveStampToken = "VEMOSAVESET";

    // A file that a save would replace and that is not as this project left it.
    struct SaveConflict {
        enum Kind {
            OtherFile,     // an existing file that this project neither read nor wrote
            ChangedOnDisk, // a file of this project that changed on disk since it was read or written
        };
        Kind kind = OtherFile;
        std::wstring file;
        // ChangedOnDisk: the owner of the file now (a user name, else the number) and its last change.
        std::wstring changedBy;
        std::time_t changedAt = 0;
    };

    // Called while points are written, with the points written so far and the number that will be.
    using Progress = std::function<void(std::size_t done, std::size_t total)>;

    // The settings are not owned; the length unit is metres.
    explicit CVemoProject(KaVemoAppSettings* settings);
    virtual ~CVemoProject();
    CVemoProject(const CVemoProject&) = delete;
    CVemoProject& operator=(const CVemoProject&) = delete;

    KaPointList* GetPointList() { return &m_points; }
    CVemoStandpunktList* GetStationList() { return &m_stations; }
    KaPlaneList* GetPlaneList() { return &m_planes; }
    KaVemoAppSettings* GetSettings() const { return m_settings; }
    // An eKaUnit code: 3, metres.
    int GetLengthUnit() const { return m_lengthUnit; }

    int IsLocalSystemSet() const { return m_localSystem; }
    void SetLocalSystem(int set);

    // Set by every change of the stations, planes and local-system flag and by points added or
    // removed one at a time. A change of the whole point list (points merged in, coordinates edited, the
    // list emptied) sets it while the point files would hold something else than in the unchanged state;
    // a sort or a change of selection flags does not. Cleared by Reset, Load and a successful Save.
    int IsModified() const { return m_changed || m_pointsDiffer ? 1 : 0; }
    // 0 also takes the points as they are now as the unchanged state.
    void SetModified(int changed);

    // Empties planes, points and stations, forgets the unknown records, and clears the changed and
    // local-system flags.
    void Reset();

    // Reads a project file and, with withPoints, its point files, in place of the project's content. What
    // could not be read is left out and listed in GetProblems. A result other than LoadOk (the project
    // file cannot be read, is empty or holds no project) leaves the project as it was.
    int Load(const wchar_t* path, bool withPoints);
    // Reads a point file and its ".coo2" partner into the point list, emptied first with clear. Missing
    // files, lines that gave no point and partner entries without a point are listed in GetProblems, the
    // lines of a file up to ten at a time. A partner from another save than the point file (a save broken
    // off between the two) is not joined; a file of the set that was saved at another time or cut short is
    // listed. Returns 1.
    int LoadPointFiles(const wchar_t* cooPath, bool clear);
    // Writes the project file and, with withPoints, its point files, all or none: SaveOk, or SaveFailed with
    // the previous files as they were. A file that the last Load read incompletely is kept as a copy before
    // it is replaced (see CVemoFileSetWriter).
    int Save(const wchar_t* path, bool withPoints);
    // Writes the point list as a point file and its ".coo2" partner; SaveOk or SaveFailed. The changed flag
    // stays.
    int SavePoints(const wchar_t* cooPath);
    // What Save (SavePoints) to the path would replace that is not as this project left it, so that the
    // caller asks first. The files of this project are those its last Load read and those it wrote since
    // (Reset forgets them); a save to the project file last loaded or saved writes the point files that
    // were read with it, in whatever letter case they were found.
    std::vector<SaveConflict> CheckSave(const wchar_t* path, bool withPoints) const;
    std::vector<SaveConflict> CheckSavePoints(const wchar_t* cooPath) const;
    // The files a Save to the project file path writes.
    CVemoProjectPaths SaveTargets(const std::wstring& path) const;

    // What the last Load, LoadPointFiles, Save or SavePoints met.
    const std::vector<CVemoProjectProblem>& GetProblems() const { return m_problems; }
    const CVemoUnknownRecords& GetUnknownRecords() const { return m_unknown; }
    void SetProgress(Progress progress) { m_progress = std::move(progress); }

private:
    // What a file on disk is: replaced or changed, it is another.
    struct FileState {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t changedNs = 0;
        bool operator==(const FileState&) const = default;
    };
    static FileState StateOf(const std::wstring& path);
    std::vector<SaveConflict> Conflicts(const std::vector<std::wstring>& targets) const;
    // Takes the files as they are on disk now as this project's.
    void Own(const std::vector<std::wstring>& files);

    int ReadProjectFile(const std::wstring& path);
    // With projectPath, the project file just read belongs to the set.
    void ReadPointFiles(const std::wstring& cooPath, const std::wstring& projectPath = {});
    enum class PointFileRead { Missing, Whole, Unreadable };
    // Reads one point file into points with its stamp.
    PointFileRead ReadPointFile(const std::wstring& file, const KaPointList::Table& table, KaPointList& points,
                                std::optional<std::string>& stamp);
    // Takes the content of a project read aside, the points with withPoints.
    void TakeOver(CVemoProject& loaded, bool withPoints);
    // Forgets the problems of the last load or save; false, with a problem, for an empty file name.
    bool StartWriting(const std::wstring& file);
    // Writes the project file unless projectPath is empty, and the point files with points.
    int WriteFiles(const std::wstring& projectPath, const CVemoProjectPaths* points);
    void WriteProjectFile(std::ostream& os) const;
    void WritePoints(std::ostream& os, const KaPointList::Table& table, std::size_t& done, std::size_t total) const;
    void AddProblem(CVemoProjectProblem::Kind kind, const std::wstring& file, std::size_t line = 0,
                    std::size_t count = 0);
    void MarkUnchanged();

    // Reader Links of the project file's records.
    std::int32_t ReadStation(void* object);
    std::int32_t ReadPlane(void* object);
    std::int32_t ReadLocalSystem(void* object);
    std::int32_t ReadSaveStamp(void* object);
    std::int32_t GoOnAfterError(void* reader);

    // Observer Links.
    std::int32_t OnPointsChanged(void* event);
    std::int32_t OnListChanged(void* event);

    KaPointList m_points;
    CVemoStandpunktList m_stations;
    KaPlaneList m_planes;
    int m_localSystem = 0;
    int m_lengthUnit = 3;
    int m_changed = 0;
    KaVemoAppSettings* m_settings;
    CVemoUnknownRecords m_unknown;
    // Files the last load read incompletely (see CVemoFileSetWriter::Identity).
    std::set<std::string> m_incompleteFiles;
    std::vector<CVemoProjectProblem> m_problems;
    Progress m_progress;
    // Digest of what the point files hold of the points in their unchanged state, and whether the last
    // change of the whole point list left them different.
    std::uint64_t m_unchangedPoints = 0;
    bool m_pointsDiffer = false;
    // Records of a project read from the file, unknown ones aside.
    std::size_t m_recordsRead = 0;
    // The stamp of the project file read.
    std::optional<std::string> m_saveStamp;
    // The files of this project as it read or wrote them, by CVemoFileSetWriter::Identity; the set of the
    // project file last loaded or saved, and the identity of the path it was loaded or saved under.
    std::map<std::string, FileState> m_ownFiles;
    CVemoProjectPaths m_ownSet;
    std::string m_ownSetAs;
    KaObserver m_pointObserver;
    KaObserver m_stationObserver;
    KaObserver m_planeObserver;
};
