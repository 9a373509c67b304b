#pragma once
// What a project load or save met, in the program's language: the text of each kind of problem comes from the
// string table (id kStrProblemBase + kind; a line of a point file that gave no point kStrPointLineBase + its
// reason), the one place of these sentences.

#include "app/project/CVemoProjectProblem.h"
#include "vemotools/ReadCooOrGSIFile.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr std::uint32_t kStrProblemBase = 60400;
// A file that could not be written, with the reason.
inline constexpr std::uint32_t kStrProblemCannotWriteWhy = 60439;
inline constexpr std::uint32_t kStrPointLineBase = 60440;
// The steps of writing a file (kStrWriteStepBase + kaplat::AsideFile::Step).
inline constexpr std::uint32_t kStrWriteStepBase = 60460;
// The system's reasons: kStrSystemErrorBase + errno for the common ones, else kStrSystemErrorOther with the
// number ("%d").
inline constexpr std::uint32_t kStrSystemErrorOther = 60499;
inline constexpr std::uint32_t kStrSystemErrorBase = 60500;

std::wstring KaVemoProblemText(const CVemoProjectProblem& problem);
// The texts of the problems, each on a line of its own (each begins with a line end).
std::wstring KaVemoProblemLines(const std::vector<CVemoProjectProblem>& problems);
// Why writing a file failed: the step and the system's reason ("Schreiben: Datei zu groß").
std::wstring KaVemoWriteFailure(int step, int systemError);
// Why a file could not be read: the system's reason for an errno value.
std::wstring KaVemoReadFailure(int systemError);
// A line of the point file that gave no point, and why.
std::wstring KaVemoPointLineText(const std::wstring& file, const KaPointLineProblem& line);
// The message for the lines of point files that gave no point ("Nicht jede Zeile der Punktdatei ergab einen
// Punkt."): the first ten by line, the rest counted.
std::wstring KaVemoPointFileProblems(const std::vector<KaPointFileLine>& lines);
