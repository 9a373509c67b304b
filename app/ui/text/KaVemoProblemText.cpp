#include "app/ui/text/KaVemoProblemText.h"

#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"

std::wstring KaVemoProblemText(const CVemoProjectProblem& problem)
{
    using P = CVemoProjectProblem;
    if (problem.kind == P::PointLine)
        return KaVemoPointLineText(problem.file, problem.pointLine);
    const bool why = problem.kind == P::CannotWrite && !problem.detail.empty();
    const std::wstring format =
        KaVemoString(why ? kStrProblemCannotWriteWhy : kStrProblemBase + static_cast<std::uint32_t>(problem.kind));
    if (format.empty())
        return problem.Text();
    const wchar_t* name = problem.file.c_str();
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
        return why ? StringPrintf(format.c_str(), name, problem.detail.c_str()) : StringPrintf(format.c_str(), name);
    case P::CannotOpen:
    case P::NotAProject:
    case P::MissingFile:
    case P::CannotKeepCopy:
    case P::PointFileUnreadable:
    case P::SetPartlyReplaced:
    case P::EmptyFile:
        return StringPrintf(format.c_str(), name);
    case P::PointLine:
        break;
    }
    return problem.Text();
}

std::wstring KaVemoPointLineText(const std::wstring& file, const KaPointLineProblem& line)
{
    using L = KaPointLineProblem;
    const std::wstring format = KaVemoString(kStrPointLineBase + static_cast<std::uint32_t>(line.reason));
    if (format.empty())
        return line.Text(file);
    const wchar_t* name = file.c_str();
    switch (line.reason) {
    case L::NoPointNumber:
        return StringPrintf(format.c_str(), name, line.line, line.ShownText().c_str());
    case L::NotANumber:
        return StringPrintf(format.c_str(), name, line.line, line.ShownText().c_str(), line.field);
    case L::Incomplete:
    case L::ControlCharacters:
        return StringPrintf(format.c_str(), name, line.line);
    }
    return line.Text(file);
}
