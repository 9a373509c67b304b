#include "app/project/CVemoFileSetWriter.h"

#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <locale>
#include <random>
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
        if (fs::exists(fs::symlink_status(copy, ec)))
            continue;
        fs::create_hard_link(path, copy, ec);
        if (!ec)
            return copy;
        if (fs::copy_file(path, copy, fs::copy_options::none, ec) && !ec)
            return copy;
        return {};
    }
    return {};
}

CVemoProjectProblem Problem(CVemoProjectProblem::Kind kind, const std::wstring& file, const std::string& why = {})
{
    CVemoProjectProblem problem;
    problem.kind = kind;
    problem.file = file;
    problem.detail = string2wstring(why);
    return problem;
}

std::string NewStamp()
{
    std::random_device source;
    const std::uint64_t value = (std::uint64_t(source()) << 32) ^ source();
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

} // namespace

CVemoFileSetWriter::CVemoFileSetWriter() : m_stamp(NewStamp()) {}

std::ostream& CVemoFileSetWriter::Add(const std::wstring& target)
{
    auto stream = std::make_unique<KaAsideStream>(KaToNativePath(target));
    stream->imbue(std::locale::classic());
    m_files.push_back({target, std::move(stream)});
    return *m_files.back().stream;
}

std::string CVemoFileSetWriter::Identity(const std::wstring& path)
{
    return fs::path(KaToNativePath(path)).lexically_normal().string();
}

bool CVemoFileSetWriter::Commit(const std::set<std::string>& keep, std::vector<CVemoProjectProblem>& problems)
{
    bool complete = true;
    for (File& file : m_files) {
        if (!file.stream->Finish()) {
            problems.push_back(Problem(CVemoProjectProblem::CannotWrite, file.target, file.stream->Error()));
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
        if (copy.empty()) {
            problems.push_back(Problem(CVemoProjectProblem::CannotKeepCopy, file.target));
            return false;
        }
        CVemoProjectProblem kept = Problem(CVemoProjectProblem::KeptCopy, file.target);
        kept.detail = string2wstring(copy);
        problems.push_back(std::move(kept));
    }

    for (std::size_t i = 0; i < m_files.size(); ++i) {
        KaAsideStream& stream = *m_files[i].stream;
        if (stream.Commit())
            continue;
        problems.push_back(Problem(CVemoProjectProblem::CannotWrite, m_files[i].target, stream.Error()));
        for (std::size_t replaced = 0; replaced < i; ++replaced)
            problems.push_back(Problem(CVemoProjectProblem::SetPartlyReplaced, m_files[replaced].target));
        return false;
    }
    return true;
}
