#pragma once
// Writes several files that belong together (a project file and its point files): each goes into a new
// file beside its target, and only when all are complete on disk do they replace their targets, so that a
// failure or a crash before that point leaves every previous file as it was. A crash while they replace
// their targets leaves some old and some new files: each file of a set ends with the set's stamp, a digest
// of what the set holds, so that the next load can tell, and a set saved again unchanged has the same bytes.

#include "app/project/CVemoDigestStream.h"
#include "app/project/CVemoProjectProblem.h"
#include "core/container/KaAsideStream.h"

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

class CVemoFileSetWriter {
public:
    // The last entry of a file in its own form, given the set's stamp (16 hexadecimal digits).
    using Trailer = std::function<std::string(const std::string& stamp)>;

    // A stream into the new file for target, in the "C" locale; the trailer ends the file.
    std::ostream& Add(const std::wstring& target, Trailer trailer);

    // Ends every file with its trailer and writes it to the disk, keeps a copy of each existing target
    // whose Identity is in keep (under the first free name "<file>.bak", "<file>.bak1", ...), then renames
    // the new files over their targets in the order they were added, up to the first that fails. Each
    // failure and each copy kept goes to problems, and when a rename fails, each target replaced before.
    // False when anything was not written, kept or renamed; when that happens before the first rename no
    // target has changed. A file whose folder could not be synced after its rename is in place: it goes to
    // problems as NotConfirmed and the rest of the set follows.
    bool Commit(const std::set<std::string>& keep, std::vector<CVemoProjectProblem>& problems);

    // The same text for every spelling of one path (separators, "." and ".." parts).
    static std::string Identity(const std::wstring& path);

private:
    struct File {
        std::wstring target;
        std::unique_ptr<KaAsideStream> file;
        std::unique_ptr<CVemoDigestStream> stream;
        Trailer trailer;
    };

    // The digest of every file's content, in the order they were added.
    std::string SetStamp();

    std::vector<File> m_files;
};
