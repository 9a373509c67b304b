/*
 * Turns a text file with a fixed name into control points for the project. SendToLeicaPath gives
 * its place, ReadPointTextFile cuts it into rows that remember their line numbers, and
 * MakeSendToLeicaPoints gives each row an id or reports it as refused. Nothing is kept between
 * calls, and adding the points to the project is left to the caller.
 */
#include "app/ui/sheet/KaPointTextFile.h"

#include "core/points/KaPointList.h"
#include "core/points/KaPointTextFields.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaString.h"
#include "core/util/KaTextCodec.h"
#include "platform/DebugOutput.h"
#include "platform/TempFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kFileName = "SendtoLeica.txt";

// The file's bytes, when it is a regular file of this user reached without a symbolic link.
bool ReadOwnFile(const std::string& path, std::string& content)
{
    // O_NOFOLLOW makes the open fail when the last path part is a link, and O_NONBLOCK keeps a
    // named pipe from blocking it. Type and owner are then checked on the descriptor, so they
    // belong to the very file that is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary case and is not logged.
        if (errno != ENOENT)
            kaplat::DebugOutput::Write("point file " + path + " not read: " + std::strerror(errno) + "\n");
        return false;
    }
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0;
    if (ok && (!S_ISREG(status.st_mode) || status.st_uid != ::geteuid())) {
        kaplat::DebugOutput::Write("point file " + path + " refused: not a regular file of this user\n");
        ok = false;
    }
    char buffer[4096];
    while (ok) {
        // A read may bring less than the buffer holds, so it repeats until 0 marks the end; an
        // interrupted read is tried again.
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        content.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

} // namespace

std::string SendToLeicaPath()
{
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // A relative or unset value is passed over for the temporary folder.
    std::string folder = runtime && runtime[0] == '/' ? std::string(runtime) : kaplat::TempFolder::Path();
    if (folder.back() != '/')
        folder += '/';
    return folder + kFileName;
}

bool ReadPointTextFile(const std::string& path, std::vector<KaPointTextRow>& rows)
{
    rows.clear();
    std::string content;
    if (!ReadOwnFile(path, content))
        return false;
    std::size_t start = 0;
    std::size_t number = 0;
    while (start < content.size()) {
        // Counts skipped lines too, so a reported number matches the line in the file.
        ++number;
        std::size_t end = content.find('\n', start);
        if (end == std::string::npos)
            end = content.size();
        std::string line = content.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> pieces = StringSplit(line, " ,;\t");
        // Needs a name and three coordinates; further pieces are ignored.
        if (pieces.size() < 4)
            continue;
        rows.push_back({KaAnsiToWide(pieces[0]), KaAtof(pieces[1].c_str()), KaAtof(pieces[2].c_str()),
                        KaAtof(pieces[3].c_str()), number});
    }
    // True even when no line gave a row.
    return true;
}

std::vector<KaPoint> MakeSendToLeicaPoints(const std::vector<KaPointTextRow>& rows, const KaPointList& projectPoints,
                                           std::vector<KaPointLineProblem>* refused)
{
    // The id the name gives; 0 for a name that is no positive number; none for one that no id holds.
    const auto idOf = [](const std::wstring& name) -> std::optional<unsigned> {
        const std::string text = wstring2string(name);
        std::uint32_t id = 0;
        const KaIdText read = KaReadPointId(text.c_str(), id);
        // A negative number too large to fit counts as a plain name, not as a refused id.
        if (read == KaIdText::DoesNotFit && text[0] != '-')
            return std::nullopt;
        return read == KaIdText::Fits ? id : 0u;
    };
    // Free ids start above the ids given in the rows, so a named row cannot collide with a later
    // numbered one. If GetFreeId gives 12 and the rows are "A" and "20", "A" gets 21. The highest
    // id is left out because adding 1 would wrap to 0.
    unsigned freeId = projectPoints.GetFreeId(0);
    for (const KaPointTextRow& row : rows)
        if (const std::optional<unsigned> id = idOf(row.name); id && *id != 0xFFFFFFFFu)
            freeId = std::max(freeId, *id + 1);

    std::vector<KaPoint> points;
    for (const KaPointTextRow& row : rows) {
        const std::optional<unsigned> given = idOf(row.name);
        if (!given) {
            if (refused) {
                KaPointLineProblem problem;
                problem.line = row.line;
                problem.reason = KaPointLineProblem::IdDoesNotFit;
                problem.SetText(wstring2string(row.name));
                refused->push_back(std::move(problem));
            }
            continue;
        }
        unsigned id = *given;
        if (id == 0)
            id = freeId++;
        KaPoint point(id, row.x, row.y, row.z, KaPoint::kControlX | KaPoint::kControlY | KaPoint::kControlZ);
        point.SetName(row.name);
        points.push_back(point);
    }
    return points;
}
