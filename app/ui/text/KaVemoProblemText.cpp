#include "app/ui/text/KaVemoProblemText.h"

#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"

std::wstring KaVemoProblemText(const CVemoProjectProblem& problem)
{
    using P = CVemoProjectProblem;
    const std::wstring format = KaVemoString(kStrProblemBase + static_cast<std::uint32_t>(problem.kind));
    if (format.empty())
        return problem.Text();
    const wchar_t* name = problem.file.c_str();
    // Each kind's format takes its values in this order.
    switch (problem.kind) {
    case P::ReadError:
    case P::FileEndsEarly:
    case P::ShortLine:
        return StringPrintf(format.c_str(), name, problem.line);
    case P::UnknownRecord:
        return StringPrintf(format.c_str(), name, problem.line, problem.detail.c_str());
    case P::WithoutCoordinates:
        return StringPrintf(format.c_str(), name, problem.count);
    case P::KeptCopy:
        return StringPrintf(format.c_str(), name, problem.detail.c_str());
    case P::CannotOpen:
    case P::NotAProject:
    case P::MissingFile:
    case P::CannotWrite:
    case P::CannotKeepCopy:
    case P::PointFileUnreadable:
        return StringPrintf(format.c_str(), name);
    }
    return problem.Text();
}
