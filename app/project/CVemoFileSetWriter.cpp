/*
 * Writes a set of files as one unit. Content goes through a digest stream per file into a new file
 * beside its target; Commit folds the digests into one stamp, ends every file with it, copies old
 * targets where asked and only then renames. All content must be written before Commit is called.
 * The order of the Add calls fixes both the stamp and the order of the renames.
 */
#include "app/project/CVemoFileSetWriter.h"

#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// A copy of path under the first free name "<path>.bak", "<path>.bak1", ...; a hard link where the file
// system has them. The copy's name, or empty when none could be made.
std::string KeepCopy(const std::string& path)
{
    for (unsigned int n = 0; n < 1000; ++n) {
        const std::string copy = path + ".bak" + (n ? std::to_string(n) : std::string());
        std::error_code ec;
        // Looks at the name itself, so that a link whose target is gone counts as taken too.
        if (fs::exists(fs::symlink_status(copy, ec)))
            continue;
        // The later rename gives the target's name to another file, so the link goes on holding
        // the old content without a second copy of the data.
        fs::create_hard_link(path, copy, ec);
        if (!ec)
            return copy;
        if (fs::copy_file(path, copy, fs::copy_options::none, ec) && !ec)
            return copy;
        // A failed copy ends the search; the next number is tried only when a name is taken.
        return {};
    }
    return {};
}

CVemoProjectProblem Problem(CVemoProjectProblem::Kind kind, const std::wstring& file)
{
    CVemoProjectProblem problem;
    problem.kind = kind;
    problem.file = file;
    return problem;
}

// A write of file that failed, with the step and the system's reason when the file tells them.
CVemoProjectProblem WriteProblem(CVemoProjectProblem::Kind kind, const std::wstring& file,
                                 const kaplat::AsideFile& written)
{
    CVemoProjectProblem problem = Problem(kind, file);
    if (!written.Error().empty()) {
        problem.writeStep = static_cast<int>(written.FailedStep());
        problem.systemError = written.ErrorNumber();
    }
    return problem;
}

} // namespace

std::ostream& CVemoFileSetWriter::Add(const std::wstring& target, Trailer trailer)
{
    auto file = std::make_unique<KaAsideStream>(KaToNativePath(target));
    // Both streams live on the heap, so that their addresses, and the reference returned, stay
    // valid when m_files grows.
    auto stream = std::make_unique<CVemoDigestStream>(*file);
    stream->imbue(std::locale::classic());
    m_files.push_back({target, std::move(file), std::move(stream), std::move(trailer)});
    return *m_files.back().stream;
}

std::string CVemoFileSetWriter::SetStamp()
{
    std::uint64_t digest = 0xCBF29CE484222325ull;
    for (File& file : m_files) {
        std::uint64_t part = file.stream->Digest();
        // Low byte first, whatever the machine's byte order; the multiplication after each byte
        // makes the order of the files count.
        for (int byte = 0; byte < 8; ++byte, part >>= 8)
            digest = (digest ^ (part & 0xFF)) * 0x100000001B3ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

std::string CVemoFileSetWriter::Identity(const std::wstring& path)
{
    // Works on the text alone and follows no links, so the file need not exist: a/./b/../c.COO
    // gives a/c.COO.
    return fs::path(KaToNativePath(path)).lexically_normal().string();
}

bool CVemoFileSetWriter::Commit(const std::set<std::string>& keep, std::vector<CVemoProjectProblem>& problems)
{
    const std::string stamp = SetStamp();
    bool complete = true;
    // Goes on after a failure, so that each failing file is reported. The trailer bypasses the
    // digest stream, as the stamp is already fixed.
    for (File& file : m_files) {
        *file.file << file.trailer(stamp);
        if (!file.stream->good() || !file.file->Finish()) {
            problems.push_back(WriteProblem(CVemoProjectProblem::CannotWrite, file.target, file.file->File()));
            complete = false;
        }
    }
    if (!complete)
        return false;

    for (const File& file : m_files) {
        const std::string target = KaToNativePath(file.target);
        std::error_code ec;
        if (!keep.contains(Identity(file.target)) || !fs::exists(target, ec))
            continue;
        const std::string copy = KeepCopy(target);
        // No target has been replaced yet; copies already made stay.
        if (copy.empty()) {
            problems.push_back(Problem(CVemoProjectProblem::CannotKeepCopy, file.target));
            return false;
        }
        CVemoProjectProblem kept = Problem(CVemoProjectProblem::KeptCopy, file.target);
        kept.detail = string2wstring(copy);
        problems.push_back(std::move(kept));
    }

    for (std::size_t i = 0; i < m_files.size(); ++i) {
        KaAsideStream& stream = *m_files[i].file;
        if (stream.Commit())
            continue;
        // Written and in place, only its lasting is not confirmed: the rest of the set follows, so that the
        // files stay of one save.
        if (stream.File().Replaced()) {
            problems.push_back(WriteProblem(CVemoProjectProblem::NotConfirmed, m_files[i].target, stream.File()));
            continue;
        }
        problems.push_back(WriteProblem(CVemoProjectProblem::CannotWrite, m_files[i].target, stream.File()));
        // With a failure at i = 2, files 0 and 1 are listed as replaced.
        for (std::size_t replaced = 0; replaced < i; ++replaced)
            problems.push_back(Problem(CVemoProjectProblem::SetPartlyReplaced, m_files[replaced].target));
        return false;
    }
    return true;
}
