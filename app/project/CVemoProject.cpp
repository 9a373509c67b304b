/*
 * Holds a measurement project in memory, reads and writes it as a set of files, and tells whether
 * it changed. A load fills a second project first and takes over its lists only on success; a save
 * hands all contents to one CVemoFileSetWriter. Both then note the state of the files on disk in
 * m_ownFiles, which the checks before a save compare with the disk. Files read with losses go into
 * m_incompleteFiles, so that the next save over them keeps a copy. Observers on the lists report
 * changes, measured against the state that MarkUnchanged took last.
 */
#include "app/project/CVemoProject.h"

#include "app/project/CVemoFileSetWriter.h"
#include "app/project/CVemoProjectPaths.h"
#include "core/points/KaPointLineProblem.h"
#include "core/points/KaPointRWMask.h"
#include "core/textio/KaReader.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"
#include "core/textio/KaWriter.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"

#include <pwd.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string_view>

namespace {

// The reader goes on after this many errors no more: the file is then hardly a project file.
constexpr int kMaxReadErrors = 100;
// Points written between two progress calls.
constexpr std::size_t kProgressStep = 1000;
// Lines of a point file that the problems name one by one; the rest are counted.
constexpr std::size_t kLinesNamed = 10;

// Each step can be undone, so two different values never give the same result, while a change of
// one bit spreads over the word.
std::uint64_t Mix(std::uint64_t value)
{
    value += 0x9E3779B97F4A7C15ull;
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// What the point files hold of the points, whatever their order: ids, names, control flags, coordinates,
// deviations and colours. The flag word, which carries the selection, does not count.
std::uint64_t PointDigest(const KaPointList& points)
{
    // A sum that wraps round does not depend on the order, so sorting leaves the digest alone, and
    // two equal points do not cancel out as they would with an exclusive or.
    std::uint64_t sum = 0;
    for (const KaPoint* point = points.First(); point; point = point->NextConst()) {
        std::uint64_t h = point->GetId();
        const auto add = [&h](std::uint64_t value) { h = Mix(h ^ value); };
        // This hash may differ between two runs of the program, so the digest holds only within
        // one run; it stays in memory and is not written to a file.
        add(std::hash<std::wstring>{}(point->GetName()));
        add(static_cast<std::uint16_t>(point->GetControlFlags()));
        add(point->GetColor());
        // Bit patterns are compared: 0.0 and -0.0 count as different, and a NaN with the same bits
        // as equal.
        for (const double value : {point->x, point->y, point->z, point->dx, point->dy, point->dz})
            add(std::bit_cast<std::uint64_t>(value));
        sum += Mix(h);
    }
    return sum;
}

// The file can be opened for reading (a folder cannot).
bool IsReadable(const std::wstring& path)
{
    const std::string native = KaResolvePathNoCase(path);
    std::error_code ec;
    // On Linux an ifstream can open a folder without an error, so folders are ruled out first.
    if (path.empty() || std::filesystem::is_directory(native, ec))
        return false;
    return std::ifstream(native).is_open();
}

// The stamp on the last line of a point file, a comment "#VEMOSAVESET <stamp>"; none without.
std::optional<std::string> PointFileStamp(const std::wstring& path)
{
    std::FILE* file = KaOpenFileUtf8(wstring2string(path).c_str(), "rb");
    if (!file)
        return std::nullopt;
    // The end of the file is enough: the mark, 16 digits and a line feed take 30 bytes.
    char tail[256];
    std::size_t size = 0;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long length = std::ftell(file);
        // A file of 1000 bytes is read from offset 744, one of 100 bytes from its start.
        if (length >= 0 && std::fseek(file, std::max(0L, length - long(sizeof tail)), SEEK_SET) == 0)
            size = std::fread(tail, 1, sizeof tail, file);
    }
    std::fclose(file);
    std::string_view text(tail, size);
    // Line ends go first, or rfind would find the last line empty.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    const std::size_t lineStart = text.rfind('\n');
    const std::string_view last = lineStart == std::string_view::npos ? text : text.substr(lineStart + 1);
    const std::string mark = std::string("#") + CVemoProject::SaveStampToken + " ";
    if (!last.starts_with(mark))
        return std::nullopt;
    return std::string(last.substr(mark.size()));
}

// The name of the user with the id, else the id.
std::string UserName(uid_t id)
{
    passwd entry {};
    passwd* found = nullptr;
    std::vector<char> buffer(4096);
    // An id without an entry gives 0 with found null, and a buffer too small gives an error; both
    // fall back to the number.
    if (::getpwuid_r(id, &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    return std::to_string(id);
}

} // namespace

CVemoProject::CVemoProject(KaVemoAppSettings* settings) : m_settings(settings)
{
    // The points have a handler of their own, because a change of the whole list is judged by its
    // digest; any event of the other two lists counts as a change.
    m_pointObserver.SetLink(Link(this, &CVemoProject::OnPointsChanged));
    m_pointObserver.SetNotifyParent(&m_points);
    m_stationObserver.SetLink(Link(this, &CVemoProject::OnListChanged));
    m_stationObserver.SetNotifyParent(&m_stations);
    m_planeObserver.SetLink(Link(this, &CVemoProject::OnListChanged));
    m_planeObserver.SetNotifyParent(&m_planes);
    MarkUnchanged();
}

CVemoProject::~CVemoProject() = default;

void CVemoProject::SetLocalSystem(int set)
{
    if (set == m_localSystem)
        return;
    m_localSystem = set;
    m_changed = 1;
}

void CVemoProject::SetModified(int changed)
{
    // Zero takes a new digest of the points; any other value only sets the flag and leaves
    // m_pointsDiffer as it is.
    if (changed == 0)
        MarkUnchanged();
    else
        m_changed = changed;
}

void CVemoProject::Reset()
{
    m_planes.Destroy();
    m_points.Destroy();
    m_stations.Destroy();
    m_unknown.Clear();
    m_incompleteFiles.clear();
    m_ownFiles.clear();
    m_ownSet = {};
    m_ownSetAs.clear();
    // Comes after the lists are emptied, so that flags raised by emptying them are cleared and the
    // digest is that of no points.
    MarkUnchanged();
    m_localSystem = 0;
}

int CVemoProject::Load(const wchar_t* path, bool withPoints)
{
    const std::wstring file = path ? path : L"";
    // Reading into a second project keeps the content of this one if the read fails, and starts
    // the record count and the save stamp afresh.
    CVemoProject loaded(m_settings);
    CVemoProjectPaths read = CVemoProjectPaths::FoundForProject(file);
    read.project = string2wstring(KaResolvePathNoCase(file));
    // Taken before reading, so that CheckSave reports a file replaced meanwhile as changed on
    // disk.
    const FileState before = StateOf(read.project);
    const int result = loaded.ReadProjectFile(file);
    if (result == LoadOk && withPoints)
        loaded.ReadPointFiles(read.coo, file);
    // Moved before the result is looked at, so that a failed load still tells its problems.
    m_problems = std::move(loaded.m_problems);
    if (result != LoadOk)
        return result;
    TakeOver(loaded, withPoints);
    MarkUnchanged();
    m_ownFiles.clear();
    // A project file replaced while it was read is not the one read.
    m_ownFiles[CVemoFileSetWriter::Identity(read.project)] = before;
    // Point files that were not read get no entry, so a later save with points reports existing
    // ones as OtherFile.
    if (withPoints)
        Own({read.coo, read.coo2});
    m_ownSet = read;
    // The path as the caller gave it, while read.project may have another letter case; SaveTargets
    // accepts either.
    m_ownSetAs = CVemoFileSetWriter::Identity(file);
    return LoadOk;
}

int CVemoProject::LoadPointFiles(const wchar_t* cooPath, bool clear)
{
    m_problems.clear();
    if (clear)
        m_points.Destroy();
    // Adds to the points already there unless clear emptied them. The files get no entry in
    // m_ownFiles, so CheckSavePoints reports them as OtherFile unless they had one before.
    ReadPointFiles(cooPath ? cooPath : L"");
    return 1;
}

int CVemoProject::Save(const wchar_t* path, bool withPoints)
{
    const std::wstring file = path ? path : L"";
    if (!StartWriting(file))
        return SaveFailed;
    // CheckSave makes the same choice, so the files written are the ones it looked at.
    const CVemoProjectPaths paths = SaveTargets(file);
    const int result = WriteFiles(paths.project, withPoints ? &paths : nullptr);
    if (result != SaveOk)
        return result;
    MarkUnchanged();
    // The renames put new files in place, so their states are read from the disk again; with the
    // old ones the next CheckSave would take this very save for an outside change.
    m_ownFiles.clear();
    Own(withPoints ? std::vector<std::wstring>{paths.project, paths.coo, paths.coo2}
                   : std::vector<std::wstring>{paths.project});
    m_ownSet = paths;
    m_ownSetAs = CVemoFileSetWriter::Identity(file);
    return SaveOk;
}

int CVemoProject::SavePoints(const wchar_t* cooPath)
{
    const std::wstring file = cooPath ? cooPath : L"";
    if (!StartWriting(file))
        return SaveFailed;
    const CVemoProjectPaths paths = CVemoProjectPaths::ForPoints(file);
    // The empty project path leaves the project file out. On success the point files are added to
    // m_ownFiles, and the project file keeps its entry.
    const int result = WriteFiles({}, &paths);
    if (result == SaveOk)
        Own({paths.coo, paths.coo2});
    return result;
}

std::vector<CVemoProject::SaveConflict> CVemoProject::CheckSave(const wchar_t* path, bool withPoints) const
{
    const CVemoProjectPaths paths = SaveTargets(path ? path : L"");
    return Conflicts(withPoints ? std::vector<std::wstring>{paths.project, paths.coo, paths.coo2}
                                : std::vector<std::wstring>{paths.project});
}

std::vector<CVemoProject::SaveConflict> CVemoProject::CheckSavePoints(const wchar_t* cooPath) const
{
    const CVemoProjectPaths paths = CVemoProjectPaths::ForPoints(cooPath ? cooPath : L"");
    return Conflicts({paths.coo, paths.coo2});
}

// An empty path or one that cannot be examined gives the default state, with exists false. The
// inode tells a file renamed into place from the one before, even when size and time agree.
CVemoProject::FileState CVemoProject::StateOf(const std::wstring& path)
{
    FileState state;
    struct stat info {};
    if (path.empty() || ::stat(KaToNativePath(path).c_str(), &info) != 0)
        return state;
    state.exists = true;
    state.device = info.st_dev;
    state.inode = info.st_ino;
    state.size = info.st_size;
    // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005, so that two changes
    // within a second can be told apart.
    state.changedNs = std::int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return state;
}

CVemoProjectPaths CVemoProject::SaveTargets(const std::wstring& path) const
{
    // When a.vpx was loaded and found as A.VPX, both spellings lead to the set noted then, with
    // its point files as they were found. For another path, or before the first load or save, the
    // names are made from the path.
    if (!m_ownSet.project.empty() && !path.empty()
        && (CVemoFileSetWriter::Identity(path) == m_ownSetAs
            || CVemoFileSetWriter::Identity(path) == CVemoFileSetWriter::Identity(m_ownSet.project)))
        return m_ownSet;
    return CVemoProjectPaths::ForProject(path);
}

std::vector<CVemoProject::SaveConflict> CVemoProject::Conflicts(const std::vector<std::wstring>& targets) const
{
    std::vector<SaveConflict> conflicts;
    for (const std::wstring& target : targets) {
        if (target.empty())
            continue;
        // A file that is gone is written anew, whoever removed it.
        const FileState now = StateOf(target);
        // A point file that was missing at the load has an entry with exists false, so one that
        // has appeared since becomes ChangedOnDisk, not OtherFile.
        const auto own = m_ownFiles.find(CVemoFileSetWriter::Identity(target));
        if (!now.exists || (own != m_ownFiles.end() && own->second == now))
            continue;
        SaveConflict conflict;
        conflict.file = target;
        if (own == m_ownFiles.end()) {
            conflict.kind = SaveConflict::OtherFile;
        } else {
            conflict.kind = SaveConflict::ChangedOnDisk;
            struct stat info {};
            // A file that vanishes between the two looks leaves the owner empty and the time 0.
            if (::stat(KaToNativePath(target).c_str(), &info) == 0) {
                conflict.changedBy = string2wstring(UserName(info.st_uid));
                conflict.changedAt = info.st_mtim.tv_sec;
            }
        }
        conflicts.push_back(std::move(conflict));
    }
    return conflicts;
}

void CVemoProject::Own(const std::vector<std::wstring>& files)
{
    for (const std::wstring& file : files)
        if (!file.empty())
            m_ownFiles[CVemoFileSetWriter::Identity(file)] = StateOf(file);
}

bool CVemoProject::StartWriting(const std::wstring& file)
{
    m_problems.clear();
    if (!file.empty())
        return true;
    // Refused here, because to WriteFiles an empty project path means that no project file is
    // wanted.
    AddProblem(CVemoProjectProblem::CannotWrite, file);
    return false;
}

int CVemoProject::ReadProjectFile(const std::wstring& path)
{
    if (!IsReadable(path)) {
        AddProblem(CVemoProjectProblem::CannotOpen, path);
        return LoadCannotOpen;
    }
    KaReader reader(path);
    KaReaderObject stations(CVemoStandpunkt::FileToken, Link(this, &CVemoProject::ReadStation));
    KaReaderObject planes(PlaneToken, Link(this, &CVemoProject::ReadPlane));
    KaReaderObject localSystem(LocalSystemToken, Link(this, &CVemoProject::ReadLocalSystem));
    KaReaderObject saveStamp(SaveStampToken, Link(this, &CVemoProject::ReadSaveStamp));
    for (KaReaderObject* object : {&stations, &planes, &localSystem, &saveStamp})
        reader.RegisterObject(*object);
    // Keeps the records whose keyword is not registered above, so that WriteProjectFile can put
    // them back.
    m_unknown.Attach(reader);
    reader.SetParserErrorHdl(Link(this, &CVemoProject::GoOnAfterError));
    reader.DoProcess(true);
    reader.LogErrorsToApplicationLogger();

    // A record that the end of the file cuts gives a read error where the file ends as well: the end
    // tells it.
    std::size_t end = 0;
    for (const KaReaderError* error = reader.GetReaderErrorList()->First(); error; error = error->NextConst())
        if (error->GetStatusCode() == ParserStatusEOF)
            end = static_cast<std::size_t>(error->GetLineNumber());
    for (const KaReaderError* error = reader.GetReaderErrorList()->First(); error; error = error->NextConst()) {
        const auto line = static_cast<std::size_t>(error->GetLineNumber());
        if (error->GetStatusCode() == ParserStatusEOF)
            AddProblem(CVemoProjectProblem::FileEndsEarly, path, line);
        else if (end == 0 || line < end)
            AddProblem(CVemoProjectProblem::ReadError, path, line);
    }
    for (const CVemoUnknownRecords::Record& record : m_unknown.GetRecords()) {
        AddProblem(CVemoProjectProblem::UnknownRecord, path, record.line);
        m_problems.back().detail = string2wstring(record.keyword);
    }
    // Every save writes records; a file without any (and without errors) holds nothing.
    if (reader.GetReadErrorCount() == 0 && m_recordsRead == 0 && m_unknown.GetRecords().empty()) {
        AddProblem(CVemoProjectProblem::EmptyFile, path);
        return LoadEmptyFile;
    }
    if (reader.GetReadErrorCount() == 0)
        return LoadOk;
    // Unknown records are not in this count: a file with read errors and nothing but unknown
    // records is refused as well.
    if (m_recordsRead == 0) {
        AddProblem(CVemoProjectProblem::NotAProject, path);
        return LoadNotAProject;
    }
    // Some records were read and others lost: the load succeeds, and the entry makes the next save
    // over this file keep a copy.
    m_incompleteFiles.insert(CVemoFileSetWriter::Identity(path));
    return LoadOk;
}

CVemoProject::PointFileRead CVemoProject::ReadPointFile(const std::wstring& file, const KaPointList::Table& table,
                                                        KaPointList& points, std::optional<std::string>& stamp)
{
    if (!IsReadable(file)) {
        AddProblem(CVemoProjectProblem::MissingFile, file);
        return PointFileRead::Missing;
    }
    std::vector<KaPointLineProblem> lines;
    const bool readToEnd = points.ReadFileWhole(file, table, lines) >= 0;
    const std::size_t told = lines.size();
    for (std::size_t i = 0; i < std::min(told, kLinesNamed); ++i) {
        AddProblem(CVemoProjectProblem::PointLine, file, lines[i].line);
        m_problems.back().pointLine = lines[i];
    }
    // With 25 bad lines, 10 are named and the other 15 are reported as a count.
    if (told > kLinesNamed)
        AddProblem(CVemoProjectProblem::MoreLines, file, 0, told - kLinesNamed);
    // The stamp stands on the last line, so it says something about the points only when the
    // reader got that far.
    if (readToEnd)
        stamp = PointFileStamp(file);
    if (!readToEnd)
        AddProblem(CVemoProjectProblem::PointFileUnreadable, file);
    if (told > 0 || !readToEnd)
        m_incompleteFiles.insert(CVemoFileSetWriter::Identity(file));
    return readToEnd ? PointFileRead::Whole : PointFileRead::Unreadable;
}

void CVemoProject::ReadPointFiles(const std::wstring& cooPath, const std::wstring& projectPath)
{
    const CVemoProjectPaths paths = CVemoProjectPaths::FoundForPoints(cooPath);
    KaPointList points;
    std::optional<std::string> cooStamp;
    const PointFileRead coo = ReadPointFile(paths.coo, kKaCooColumns, points, cooStamp);
    KaPointList partner;
    std::optional<std::string> partnerStamp;
    const PointFileRead coo2 = ReadPointFile(paths.coo2, kKaCoo2Columns, partner, partnerStamp);
    // Only a file read to its end tells its stamp.
    const bool hasCoo = coo == PointFileRead::Whole;
    const bool hasPartner = coo2 == PointFileRead::Whole;

    // A save writes the point file first, then its partner, then the project file, each with the save's
    // stamp as its last entry. A partner of another save than the point file would give its names to
    // the wrong points.
    const bool otherPartner = hasCoo && cooStamp && hasPartner && partnerStamp != cooStamp;
    // A partner without a stamp beside a stamped point file counts as another save too, since an
    // empty optional differs from a filled one. A point file without a stamp is joined with
    // whatever partner there is.
    if (otherPartner) {
        AddProblem(CVemoProjectProblem::PartnerFromOtherSave, paths.coo2);
        m_problems.back().detail = paths.coo;
        m_incompleteFiles.insert(CVemoFileSetWriter::Identity(paths.coo2));
    } else if (coo2 != PointFileRead::Missing) {
        // A partner read only in part is joined as well. With 50 entries of which 47 find their
        // point, 3 are reported.
        const std::size_t joined = static_cast<std::size_t>(MergeCooCoo2(points, partner));
        const std::size_t entries = static_cast<std::size_t>(partner.Count());
        if (joined < entries) {
            AddProblem(CVemoProjectProblem::WithoutCoordinates, paths.coo2, 0, entries - joined);
            m_incompleteFiles.insert(CVemoFileSetWriter::Identity(paths.coo2));
        }
    }

    // Files of the set without a stamp beside files with one: cut short, or left by a save broken off.
    struct Member {
        const std::wstring& file;
        bool present;
        const std::optional<std::string>& stamp;
    };
    const Member members[] = {
        {projectPath, !projectPath.empty(), m_saveStamp},
        {paths.coo, hasCoo, cooStamp},
        {paths.coo2, hasPartner && !otherPartner, partnerStamp},
    };
    // The first file with a stamp, in the order project, points, partner, is the one the problems
    // name for comparison. When none has a stamp, nothing is reported.
    const Member* stamped = nullptr;
    for (const Member& member : members)
        if (member.present && member.stamp && !stamped)
            stamped = &member;
    if (stamped) {
        for (const Member& member : members) {
            if (!member.present || member.stamp)
                continue;
            AddProblem(CVemoProjectProblem::OtherSave, member.file);
            m_problems.back().detail = stamped->file;
            m_incompleteFiles.insert(CVemoFileSetWriter::Identity(member.file));
        }
        // Both files have stamps, but of different saves. The partner needs no check here: beside
        // a stamped point file it has the same stamp or was set aside above. The project file is
        // only reported, not marked for a copy.
        if (!projectPath.empty() && m_saveStamp && hasCoo && cooStamp && m_saveStamp != cooStamp) {
            AddProblem(CVemoProjectProblem::OtherSave, projectPath);
            m_problems.back().detail = paths.coo;
        }
    }
    // The two files are joined in lists of their own first, so that partner entries cannot be
    // matched with points the project already had.
    points.MoveTo(&m_points);
}

void CVemoProject::TakeOver(CVemoProject& loaded, bool withPoints)
{
    // MoveTo adds to what is there, so each list is emptied first. Without withPoints the points
    // held so far stay.
    m_planes.Destroy();
    loaded.m_planes.MoveTo(&m_planes);
    if (withPoints) {
        m_points.Destroy();
        loaded.m_points.MoveTo(&m_points);
    }
    m_stations.Destroy();
    loaded.m_stations.MoveTo(&m_stations);
    m_localSystem = loaded.m_localSystem;
    m_unknown = std::move(loaded.m_unknown);
    // Replaces the whole set, as entries from an earlier load do not concern the files just read.
    m_incompleteFiles = std::move(loaded.m_incompleteFiles);
}

int CVemoProject::WriteFiles(const std::wstring& projectPath, const CVemoProjectPaths* points)
{
    CVemoFileSetWriter files;
    std::vector<std::wstring> targets;
    // The stamp closes each file in its own form: a point-file line that gives no point, a record of the
    // project file.
    const auto pointTrailer = [](const std::string& stamp) {
        // Must match the mark that PointFileStamp looks for: the sign, the token and one blank.
        return "#" + std::string(SaveStampToken) + " " + stamp + "\n";
    };
    const auto projectTrailer = [](const std::string& stamp) {
        // In quotes, because ReadSaveStamp takes a string token.
        return std::string(SaveStampToken) + " \"" + stamp + "\"\n";
    };
    if (points) {
        // Each point is written once per file, so 1500 points make a total of 3000, and done runs
        // on from the first file into the second.
        const std::size_t total = 2 * static_cast<std::size_t>(m_points.Count());
        std::size_t done = 0;
        // The Add calls set the order of the renames: the point file, its partner, and the project
        // file last.
        WritePoints(files.Add(points->coo, pointTrailer), kKaCooColumns, done, total);
        WritePoints(files.Add(points->coo2, pointTrailer), kKaCoo2Columns, done, total);
        targets = {points->coo, points->coo2};
    }
    if (!projectPath.empty()) {
        WriteProjectFile(files.Add(projectPath, projectTrailer));
        targets.push_back(projectPath);
    }
    if (!files.Commit(m_incompleteFiles, m_problems))
        return SaveFailed;
    // These files now hold what this project wrote, so the next save needs no copy of them.
    // Entries for files not written stay.
    for (const std::wstring& target : targets)
        m_incompleteFiles.erase(CVemoFileSetWriter::Identity(target));
    return SaveOk;
}

void CVemoProject::WriteProjectFile(std::ostream& os) const
{
    m_stations.Write(os);
    for (const KaPlane* plane = m_planes.First(); plane; plane = static_cast<const KaPlane*>(plane->NextConst())) {
        // ReadPlane takes the end of this block itself, so the two must change together.
        os << PlaneToken << ' ' << KaBeginBlock;
        plane->Write(os) << KaEndBlock << '\n';
    }
    os << LocalSystemToken << ' ' << m_localSystem << '\n';
    // Without this a save would drop the records that the load did not know. The stamp follows
    // when the set is committed.
    m_unknown.Write(os);
}

void CVemoProject::WritePoints(std::ostream& os, const KaPointList::Table& table, std::size_t& done,
                               std::size_t total) const
{
    // One point a line; a point file stands at the top level, where the writer's line end is a line feed
    // alone (written without the flush that Kaendl makes).
    for (const KaPoint* point = m_points.First(); point; point = point->NextConst()) {
        point->Write(os, table);
        os << '\n';
        ++done;
        // With a total of 2500 the calls come at 1000, 2000 and 2500; without points there is
        // none.
        if (m_progress && (done % kProgressStep == 0 || done == total))
            m_progress(done, total);
    }
}

// Callers with more to tell, such as a detail, set it on m_problems.back() right after the call.
void CVemoProject::AddProblem(CVemoProjectProblem::Kind kind, const std::wstring& file, std::size_t line,
                              std::size_t count)
{
    CVemoProjectProblem problem;
    problem.kind = kind;
    problem.file = file;
    problem.line = line;
    problem.count = count;
    m_problems.push_back(std::move(problem));
}

void CVemoProject::MarkUnchanged()
{
    m_changed = 0;
    // Goes through all points; later changes of the whole list are compared with this digest.
    m_unchangedPoints = PointDigest(m_points);
    m_pointsDiffer = false;
}

std::int32_t CVemoProject::ReadStation(void* object)
{
    m_stations.AddStandpunkt(static_cast<KaReaderObject*>(object));
    // The count lets ReadProjectFile tell a damaged project from a file that is none.
    ++m_recordsRead;
    return 1;
}

std::int32_t CVemoProject::ReadPlane(void* object)
{
    auto* reader = static_cast<KaReaderObject*>(object);
    // Held by the pointer until the block is closed, so that an exception before that frees the
    // plane; release then hands it to the list.
    auto plane = std::make_unique<KaPlane>(reader);
    reader->GetStreamParser().GetParser().GetToken(KaTokBlockClose);
    m_planes.Add(plane.release());
    ++m_recordsRead;
    return 1;
}

std::int32_t CVemoProject::ReadLocalSystem(void* object)
{
    // Set directly, as SetLocalSystem would count the reading as a change.
    m_localSystem = static_cast<KaReaderObject*>(object)->GetReader()->GetParser().GetTokenInt();
    ++m_recordsRead;
    return 1;
}

std::int32_t CVemoProject::ReadSaveStamp(void* object)
{
    // ReadPointFiles compares this with the stamps of the point files, so the project file has to
    // be read first.
    m_saveStamp = static_cast<KaReaderObject*>(object)->GetReader()->GetParser().GetTokenString();
    ++m_recordsRead;
    return 1;
}

std::int32_t CVemoProject::GoOnAfterError(void* reader)
{
    // A count of 99 lets the reader go on, 100 stops it.
    return static_cast<KaReader*>(reader)->GetReadErrorCount() < kMaxReadErrors ? 1 : 0;
}

std::int32_t CVemoProject::OnPointsChanged(void* event)
{
    const auto* change = static_cast<const KaNotifyEvent*>(event);
    // The comparison is with the unchanged state, not the previous one, so taking an edit back
    // clears m_pointsDiffer again. Other events set m_changed, which stays until it is reset even
    // if the change is undone.
    if (change->type == KaNotifyEvent::Changed)
        m_pointsDiffer = PointDigest(m_points) != m_unchangedPoints;
    else
        m_changed = 1;
    return 0;
}

std::int32_t CVemoProject::OnListChanged(void*)
{
    m_changed = 1;
    return 0;
}
