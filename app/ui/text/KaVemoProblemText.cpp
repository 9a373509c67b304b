/*
 * Turns problem records of project and point files into sentences: a base id plus the kind,
 * reason, step or errno picks a format, and the record's values fill it. The enum values and the
 * string table must therefore stay in step, and a translated format must keep the placeholders'
 * order and types. KaVemoProblemText passes point lines to KaVemoPointLineText and write causes to
 * KaVemoWriteFailure; the list functions join such single texts. A problem without a format still
 * shows its file name.
 */
#include "app/ui/text/KaVemoProblemText.h"

#include <cerrno>

#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"

#include <algorithm>
#include <cerrno>

std::wstring KaVemoProblemText(const CVemoProjectProblem& problem)
{
    using P = CVemoProjectProblem;
    if (problem.kind == P::PointLine)
        return KaVemoPointLineText(problem.file, problem.pointLine);
    // CannotWrite has two formats: one takes the name and the reason, the other, for a negative
    // writeStep, the name alone. The same flag picks the format here and the arguments below,
    // because a format with more placeholders than arguments would read values that were never
    // passed.
    const bool why = problem.kind == P::CannotWrite && problem.writeStep >= 0;
    const std::wstring format =
        KaVemoString(why ? kStrProblemCannotWriteWhy : kStrProblemBase + static_cast<std::uint32_t>(problem.kind));
    const wchar_t* name = problem.file.c_str();
    if (format.empty())
        return StringPrintf(L"\"%ls\"", name);
    // Each kind's format takes its values in this order.
    switch (problem.kind) {
    case P::ReadError:
    case P::FileEndsEarly:
        return StringPrintf(format.c_str(), name, problem.line);
    case P::UnknownRecord:
        return StringPrintf(format.c_str(), name, problem.line, problem.detail.c_str());
    case P::MoreLines:
    case P::WithoutCoordinates:
        return StringPrintf(format.c_str(), name, problem.count);
    case P::KeptCopy:
    case P::PartnerFromOtherSave:
    case P::OtherSave:
        return StringPrintf(format.c_str(), name, problem.detail.c_str());
    case P::CannotWrite:
    case P::NotConfirmed:
        if (problem.kind == P::NotConfirmed || why)
            return StringPrintf(format.c_str(), name,
                                KaVemoWriteFailure(problem.writeStep, problem.systemError).c_str());
        return StringPrintf(format.c_str(), name);
    case P::CannotOpen:
    case P::NotAProject:
    case P::MissingFile:
    case P::CannotKeepCopy:
    case P::PointFileUnreadable:
    case P::SetPartlyReplaced:
    case P::EmptyFile:
        return StringPrintf(format.c_str(), name);
    // Answered at the top of the function, so this case is not reached.
    case P::PointLine:
        break;
    }
    return StringPrintf(L"\"%ls\"", name);
}

std::wstring KaVemoPointLineText(const std::wstring& file, const KaPointLineProblem& line)
{
    using L = KaPointLineProblem;
    const std::wstring format = KaVemoString(kStrPointLineBase + static_cast<std::uint32_t>(line.reason));
    const wchar_t* name = file.c_str();
    if (format.empty())
        return StringPrintf(L"\"%ls\", %zu", name, line.line);
    switch (line.reason) {
    case L::NoPointNumber:
    case L::IdDoesNotFit:
    case L::DecimalCommas:
    case L::GsiWordNotANumber:
        return StringPrintf(format.c_str(), name, line.line, line.ShownText().c_str());
    case L::NotANumber:
    case L::NumberOutOfRange:
        return StringPrintf(format.c_str(), name, line.line, line.ShownText().c_str(), line.field);
    case L::Incomplete:
    case L::ControlCharacters:
        return StringPrintf(format.c_str(), name, line.line);
    // This format takes no line number: the field follows the name directly.
    case L::TwoDimensional:
        return StringPrintf(format.c_str(), name, line.field);
    }
    return StringPrintf(L"\"%ls\", %zu", name, line.line);
}

std::wstring KaVemoPointFileProblems(const std::vector<KaPointFileLine>& lines)
{
    constexpr std::size_t kNamed = 10;
    std::wstring text;
    // With 13 lines, indexes 0 to 9 are written out and the MoreLines problem below counts the
    // other 3, under the file of index 10, the first one left out.
    for (std::size_t i = 0; i < std::min(lines.size(), kNamed); ++i)
        text += L"\n" + KaVemoPointLineText(lines[i].file, lines[i].line);
    if (lines.size() > kNamed) {
        CVemoProjectProblem more;
        more.kind = CVemoProjectProblem::MoreLines;
        more.file = lines[kNamed].file;
        more.count = lines.size() - kNamed;
        text += L"\n" + KaVemoProblemText(more);
    }
    // The collected text goes in as an argument, so a percent sign in a file name is not read as a
    // placeholder.
    return StringPrintf(KaVemoString(kStrPointFileProblems).c_str(), text.c_str());
}

std::wstring KaVemoWriteFailure(int step, int systemError)
{
    // A negative step means that no step is named, and the result is the reason alone.
    const std::wstring stepText = step >= 0 ? KaVemoString(kStrWriteStepBase + static_cast<std::uint32_t>(step)) : L"";
    std::wstring reason =
        systemError > 0 ? KaVemoString(kStrSystemErrorBase + static_cast<std::uint32_t>(systemError)) : L"";
    // An errno of 13 looks up id 60513; when that has no text, or the errno is 0 or negative, the
    // general sentence shows the number.
    if (reason.empty())
        reason = StringPrintf(KaVemoString(kStrSystemErrorOther).c_str(), systemError);
    return stepText.empty() ? reason : stepText + L": " + reason;
}

std::wstring KaVemoReadFailure(int systemError)
{
    // The system's text of EACCES speaks of writing.
    if (systemError == EACCES)
        return KaVemoString(kStrReadDenied);
    // Step -1 leaves out the step, which belongs to writing.
    return KaVemoWriteFailure(-1, systemError);
}

std::wstring KaVemoProblemLines(const std::vector<CVemoProjectProblem>& problems)
{
    // No problems give an empty string, without a line end.
    std::wstring lines;
    for (const CVemoProjectProblem& problem : problems)
        lines += L"\n" + KaVemoProblemText(problem);
    return lines;
}
