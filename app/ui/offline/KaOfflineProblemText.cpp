/*
 * Builds one message from the problems of a raw-data file: a line for each of the first kMaxLines,
 * a count of the remainder, and a frame text that takes the path and these lines.
 */
#include "app/ui/offline/KaOfflineProblemText.h"

#include "app/ui/instrument/KaLinkFaultText.h"
#include "app/ui/text/KaVemoStrings.h"
#include "core/util/KaStringPrintf.h"
#include "drivers/common/VemoRecordCheck.h"

std::wstring KaOfflineProblemText::Text(const std::wstring& path,
                                        const std::vector<KaVemoMathOfflineReader::Problem>& problems)
{
    if (problems.empty())
        return {};
    std::wstring lines;
    for (std::size_t i = 0; i < problems.size() && i < kMaxLines; ++i) {
        const KaVemoMathOfflineReader::Problem& problem = problems[i];
        if (!lines.empty())
            lines += L"\n";
        if (problem.kind == KaVemoMathOfflineReader::Problem::Refused) {
            // A refused record that still holds a measured value gets its own wording; both
            // wordings take the line number first and the refused values second.
            const bool kept = VemoRecordCheck::HasMeasuredValue(problem.record);
            lines += StringPrintf(KaVemoString(kept ? kStrOfflineRefusedKeptLine : kStrOfflineRefusedLine).c_str(),
                                  problem.line, KaLinkFaultText::RefusedValues(problem.record).c_str());
        }
        else
            lines += StringPrintf(KaVemoString(kStrOfflineStuckLine).c_str(), problem.line);
    }
    // With 15 problems, 12 are listed and this line counts the other 3; with exactly 12 it is left
    // out.
    if (problems.size() > kMaxLines)
        lines += L"\n" + StringPrintf(KaVemoString(kStrOfflineMoreProblems).c_str(), problems.size() - kMaxLines);
    return StringPrintf(KaVemoString(kStrOfflineProblems).c_str(), path.c_str(), lines.c_str());
}
