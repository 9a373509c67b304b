/*
 * Searches, measures, reads and writes a linked list of points and joins the points of two lists.
 * The public file readers open the file and end in the ReadFile that takes a FILE, which hands
 * each line to KaPointLineReader and then either adds a node or records a problem. Writing goes
 * from WriteFile through Write to each point's AppendText. Both directions use the column table
 * the list inherits, so reading a file also sets the columns of a later write.
 */
#include "core/points/KaPointList.h"

#include "core/container/KaListRecord.h"
#include "core/container/KaAsideStream.h"
#include "core/geometry/KaBoundingBox3d.h"
#include "core/objects/KaSortHelper.h"
#include "core/points/KaPointLineReader.h"
#include "core/points/KaPointTextFields.h"
#include "core/textio/KaParserStatus.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"
#include "core/textio/KaWriter.h"
#include "core/util/KaFileAccess.h"
#include "core/util/KaLineChunkReader.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaPath.h"
#include "core/util/KaTextCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Flag bits of points that count as used.
constexpr int kUsedFlags = 1 | 4;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// With photo 0 the id alone decides, so a search cannot ask for points whose photo number is 0.
bool Matches(const KaPoint* point, unsigned int id, unsigned int photo)
{
    return point->GetId() == id && (photo == 0 || point->GetPhotoNumber() == photo);
}

// Removes the line feed and the carriage return before it.
void CutLineEnd(char* line, std::size_t& length)
{
    // Takes off line ends in any mix and number and keeps length in step, which the null byte
    // check in ReadFile relies on.
    while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
        line[--length] = '\0';
}

// A line whose first field begins with '#' is a comment.
bool IsComment(std::string_view line)
{
    // The characters skipped are those the line reader splits at, so " ;# note" is a comment too.
    // A line of separators only is none.
    std::size_t at = 0;
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == ';' || line[at] == ','))
        ++at;
    return at < line.size() && line[at] == '#';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A comma between two digits in a line whose fields blanks, tabs or semicolons part (outside double quotes):
// a decimal comma, which the comma as a separator would cut in two.
bool HasDecimalCommas(std::string_view line)
{
    // In "7 0 1,5 2,5 3,5" the blank between 7 and 0 sets otherSeparator and the comma in 1,5 sets
    // digitComma: true. "7,0,1.5" has such a comma but no other separator: false.
    bool quoted = false;
    bool digitComma = false;
    bool content = false;
    bool separatorAfterContent = false;
    bool otherSeparator = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Both quotes go on to the end of the loop and count as content, so a quoted name is a
        // field while the blanks and commas inside it are passed over.
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        if (c == ',' && i > 0 && i + 1 < line.size() && IsDigit(line[i - 1]) && IsDigit(line[i + 1]))
            digitComma = true;
        if (c == ' ' || c == '\t' || c == ';') {
            separatorAfterContent = separatorAfterContent || content;
            continue;
        }
        if (c == ',')
            continue;
        // Tested before this character counts as content: a separator needs something on both
        // sides, so a blank at the end of "7,1,2 " does not count.
        otherSeparator = otherSeparator || separatorAfterContent;
        content = true;
    }
    return digitComma && otherSeparator;
}

// The whole field is a finite number.
bool IsNumber(const char* field)
{
    // For an empty field strtod converts nothing and leaves end at the closing null, just as after
    // a number, so it is refused beforehand.
    if (!field || !*field)
        return false;
    char* end = nullptr;
    const double number = KaStrtod(field, &end);
    return *end == '\0' && std::isfinite(number);
}

// True when a column of the table takes a token of the block form.
bool TakesTokens(const KaPointList::Table& table)
{
    // The tests compare ranges of codes, so they depend on the order of the values in
    // eKaPointRWMask; a code added inside a range counts as taking a token.
    for (int i = 0; table[i] != KaPointRWEnd; ++i) {
        const int code = table[i];
        if ((code >= KaPointRWId && code <= KaPointRWColor) || (code >= KaPointRWImageCount && code <= KaPointRWSkip)
            || (code >= KaPointRWSx && code <= KaPointRWSz))
            return true;
    }
    return false;
}

} // namespace

KaPointList::KaPointList() = default;

KaPointList::KaPointList(const Table& table) : Table(table) {}

// The result of ReadFile is dropped, so a caller who must know of a read that failed part way has
// to call ReadFile itself. When the file cannot be opened the table is not taken over either.
KaPointList::KaPointList(const std::wstring& fileName, const Table& table) { ReadFile(fileName, table); }

KaPointList::KaPointList(const KaPointList& other) = default;

KaPointList& KaPointList::operator=(const KaPointList& other)
{
    // The change event comes from this assignment, before the column codes are copied.
    TKaListHeader<KaPoint>::operator=(other);
    Table::SetTable(other);
    return *this;
}

KaPointList::~KaPointList() = default;

// Going forward first, a match after start wins over one before it, even a nearer one. With the
// ids 5, 7, 9, 5 and start at 9, a search for 5 gives the last point. start must be a node of this
// list; without it the first loop covers the whole list and the second does nothing.
KaPoint* KaPointList::Find(unsigned int id, unsigned int photo, KaPoint* start) const
{
    KaPoint* from = start ? start : First();
    for (KaPoint* point = from; point; point = point->Next()) {
        if (Matches(point, id, photo))
            return point;
    }
    for (KaPoint* point = start; point; point = point->Previous()) {
        if (Matches(point, id, photo))
            return point;
    }
    return nullptr;
}

KaPoint* KaPointList::Find(const std::wstring& name) const { return Find(name, true); }

KaPoint* KaPointList::FindInSortedList(unsigned int id) const
{
    // In the order 3, 9, 5 a search for 5 stops at 9 and gives null, so the ids must ascend.
    for (KaPoint* point = First(); point && point->GetId() <= id; point = point->Next()) {
        if (point->GetId() == id)
            return point;
    }
    return nullptr;
}

KaPoint* KaPointList::FindNearest(const KaPoint& point, double* distance) const
{
    KaPoint* nearest = nullptr;
    double best = 0;
    for (KaPoint* candidate = First(); candidate; candidate = candidate->Next()) {
        // Squares order as the distances do, so one root at the end is enough.
        const double squared = candidate->DistanceSq(point);
        if (!nearest || squared < best) {
            nearest = candidate;
            best = squared;
        }
    }
    if (distance)
        *distance = std::sqrt(best);
    return nearest;
}

void KaPointList::GetStat(unsigned int& count, unsigned int& used) const
{
    count = 0;
    used = 0;
    for (const KaPoint* point = First(); point; point = point->NextConst()) {
        ++count;
        if (point->IsFlagSet(kUsedFlags))
            ++used;
    }
}

void KaPointList::CalcBoundingBox(KaBoundingBox3d& box, bool all) const
{
    box.Reset();
    for (const KaPoint* point = First(); point; point = point->NextConst()) {
        if (all || point->IsFlagSet(kUsedFlags))
            box.Update(point->x, point->y, point->z);
    }
}

bool KaPointList::HasControlPoints() const
{
    for (const KaPoint* point = First(); point; point = point->NextConst()) {
        if (point->GetControlFlags() != 0)
            return true;
    }
    return false;
}

void KaPointList::RemoveControlInformation()
{
    for (KaPoint* point = First(); point; point = point->Next())
        point->SetControlFlags(0);
    // Sent once after the loop, and also when no point had control flags.
    NotifyChanged(nullptr, nullptr);
}

const KaPointList::Table& KaPointList::SetMask(const Table& table)
{
    Table::SetTable(table);
    return *this;
}

std::ostream& KaPointList::Write(std::ostream& os) const
{
    // Leaves before SetStreamAsWritten, so an empty list changes neither the text nor the format
    // of the stream.
    if (IsEmpty())
        return os;
    // The line end with the writer's indentation, taken once: the stream is written in large pieces.
    std::ostringstream lineEnd;
    lineEnd << Kaendl;
    const std::string separator = lineEnd.str();
    constexpr std::size_t kPiece = 1 << 16;
    std::string text;
    text.reserve(kPiece + 1024);
    std::ios_base::fmtflags adjust = {};
    for (const KaPoint* point = First(); point; point = point->NextConst()) {
        // Put before each line but the first, the separator never trails the last point, and the
        // buffer can be written out after any point.
        if (point != First())
            text += separator;
        // Only the last point's value is kept; it goes to SetStreamAsWritten after the loop.
        adjust = point->AppendText(text, *this);
        if (text.size() >= kPiece) {
            os.write(text.data(), static_cast<std::streamsize>(text.size()));
            text.clear();
        }
    }
    // Writes the rest that did not fill a piece, which may be nothing.
    os.write(text.data(), static_cast<std::streamsize>(text.size()));
    KaPoint::SetStreamAsWritten(os, adjust);
    return os;
}

int KaPointList::WriteFile(const std::wstring& fileName) const
{
    KaAsideStream file(KaToNativePath(fileName));
    // Keeps a global locale with decimal commas or digit grouping out of whatever this stream
    // formats, as the line reader splits at commas.
    file.imbue(std::locale::classic());
    Write(file);
    // Neither the creation of the file nor the writing is checked earlier; Commit answers for
    // both.
    return file.Commit() ? 1 : 0;
}

int KaPointList::WriteFile(const std::wstring& fileName, const Table& table)
{
    // The new columns stay with the list even when the writing then fails.
    SetMask(table);
    return WriteFile(fileName);
}

int KaPointList::WriteFile(const wchar_t* fileName) const { return fileName ? WriteFile(std::wstring(fileName)) : 0; }

int KaPointList::ReadFile(const std::wstring& fileName, const Table& table)
{
    std::FILE* file = KaOpenFileUtf8(wstring2string(fileName).c_str(), "r");
    if (!file)
        return 0;
    // Without a problem list, lines that give no point are dropped silently, and a short line
    // still gives one whose missing members stay as KaPoint() sets them.
    const int count = ReadFile(file, table);
    std::fclose(file);
    return count;
}

int KaPointList::ReadFile(const wchar_t* fileName, const Table& table)
{
    return fileName ? ReadFile(std::wstring(fileName), table) : 0;
}

int KaPointList::ReadFile(const std::wstring& fileName, const Table& table, std::vector<KaPointLineProblem>& problems)
{
    std::FILE* file = KaOpenFileUtf8(wstring2string(fileName).c_str(), "r");
    if (!file)
        return 0;
    const int count = ReadFile(file, table, &problems, false);
    std::fclose(file);
    return count;
}

int KaPointList::ReadFileWhole(const std::wstring& fileName, const Table& table,
                              std::vector<KaPointLineProblem>& problems)
{
    std::FILE* file = KaOpenFileUtf8(wstring2string(fileName).c_str(), "r");
    if (!file)
        return 0;
    const int count = ReadFile(file, table, &problems, true);
    std::fclose(file);
    return count;
}

// The order of the checks picks the one reason a line is reported with: control characters, no
// point number, an id that does not fit, decimal commas, a bad number, too few fields. Lines with
// x and y only wait until the end of the file. A new check needs its place in this order.
int KaPointList::ReadFile(std::FILE* file, const Table& table, std::vector<KaPointLineProblem>* problems,
                          bool wholeLines)
{
    SetMask(table);
    // The reader refers to the list's own table and does not copy it, so the columns must not
    // change while the loop runs.
    KaPointLineReader reader(GetMask());
    // Whole lines: a line cut in pieces would give a point its first part and read the rest as points.
    KaLineChunkReader lines(file);
    const int columns = GetMask().Size();
    std::unique_ptr<KaPoint> point;
    int count = 0;
    std::size_t line = 1;
    // The start of the line as it stood, for the report: the reader cuts the line into its fields.
    char head[KaPointLineProblem::kTextSize + 1];
    std::size_t headSize = 0;
    // The caller's vector may hold problems of an earlier file; the sorting at the end starts here
    // and leaves those alone.
    const std::size_t firstProblem = problems ? problems->size() : 0;
    // Uses the current value of line, and copies the text, because the reader's texts point into a
    // buffer that the next line may overwrite.
    const auto tell = [&](KaPointLineProblem::Reason reason, int field, std::string_view text) {
        if (!problems)
            return;
        KaPointLineProblem problem;
        problem.line = line;
        problem.reason = reason;
        problem.field = field;
        problem.SetText(text);
        problems->push_back(std::move(problem));
    };
    // Lines with a point number, and those of them that hold nothing but a number, x and y: told at the end,
    // one by one or as a file of 2D points.
    std::size_t numbered = 0;
    std::vector<std::size_t> flatLines;
    // The count goes up in the loop header, so lines left by continue, blank ones and comments
    // included, are numbered too.
    for (char* text = lines.Next(); text; text = lines.Next(), ++line) {
        std::size_t length = lines.Length();
        // Left in place, the mark would become part of the first field.
        if (line == 1 && std::string_view(text, length).starts_with(kUtf8Mark)) {
            text += kUtf8Mark.size();
            length -= kUtf8Mark.size();
        }
        CutLineEnd(text, length);
        // A null byte would end the line for the fields.
        if (std::strlen(text) != length) {
            tell(KaPointLineProblem::ControlCharacters, 0, {});
            continue;
        }
        if (problems) {
            headSize = std::min(length, sizeof head);
            std::memcpy(head, text, headSize);
        }
        // Must be found before Read, which cuts the line at its separators.
        const bool decimalCommas = wholeLines && HasDecimalCommas(std::string_view(text, length));
        // The point is read straight into its node; a line that gives none leaves the node for the next.
        if (point)
            *point = KaPoint();
        else
            point = std::make_unique<KaPoint>();
        const int taken = reader.Read(text, *point);
        // A blank line, or one of separators only, is passed over without a report.
        if (taken == 0)
            continue;
        if (reader.HasControlCharacters()) {
            tell(KaPointLineProblem::ControlCharacters, 0, {});
            continue;
        }
        // An id that does not fit is never wrapped into another.
        const char* idThatDoesNotFit = reader.IdThatDoesNotFit();
        // Id 0 passes only when the id column really held 0. An alphanumeric id leaves
        // HasNumericId false and passes by its nonzero id.
        if (point->GetId() == 0 && !reader.HasNumericId() && !idThatDoesNotFit) {
            if (!IsComment(std::string_view(text, length)))
                tell(KaPointLineProblem::NoPointNumber, 0, std::string_view(head, headSize));
            continue;
        }
        // Counted before the checks below, so a numbered line that fails one of them keeps the
        // file from being told as a whole as 2D points.
        ++numbered;
        if (idThatDoesNotFit) {
            tell(KaPointLineProblem::IdDoesNotFit, 0, idThatDoesNotFit);
            continue;
        }
        // Comes before the number check because the halves are good numbers: with the columns id,
        // skip, x, y, z the line "7 0 1,5 2,5 3,5" would give x 1, y 5 and z 2.
        if (decimalCommas) {
            tell(KaPointLineProblem::DecimalCommas, 0, std::string_view(head, headSize));
            continue;
        }
        if (reader.BadNumberField() != 0) {
            tell(reader.BadNumberOutOfRange() ? KaPointLineProblem::NumberOutOfRange : KaPointLineProblem::NotANumber,
                 reader.BadNumberField(), reader.BadNumberText());
            continue;
        }
        if (wholeLines && taken < columns) {
            // "7 1.5 2.5" is held back, since only the end of the file shows whether the other
            // numbered lines are like it; "7 1.5" is told at once.
            if (problems && taken == 3 && IsNumber(reader.Field(1)) && IsNumber(reader.Field(2)))
                flatLines.push_back(line);
            else
                tell(KaPointLineProblem::Incomplete, 0, {});
            continue;
        }
        // The list owns the node from here on, and release leaves point null, so the next line
        // makes a new one.
        Add(point.release());
        ++count;
    }
    if (problems && !flatLines.empty()) {
        const std::size_t told = problems->size();
        if (flatLines.size() == numbered) {
            // A file of 2D points is told once, where its first point would have been.
            KaPointLineProblem whole;
            whole.reason = KaPointLineProblem::TwoDimensional;
            whole.field = columns;
            problems->push_back(std::move(whole));
            // Iterators are made after push_back, which may move the elements; until then the
            // places are kept as indexes.
            const auto from = problems->begin() + static_cast<std::ptrdiff_t>(firstProblem);
            const auto before = problems->begin() + static_cast<std::ptrdiff_t>(told);
            const auto at = std::upper_bound(from, before, flatLines.front(),
                                             [](std::size_t first, const KaPointLineProblem& p) { return first < p.line; });
            std::rotate(at, before, problems->end());
        } else {
            for (const std::size_t at : flatLines) {
                // The loop over the file is done, so its counter is free to carry the line number
                // into tell.
                line = at;
                tell(KaPointLineProblem::Incomplete, 0, {});
            }
            std::inplace_merge(problems->begin() + static_cast<std::ptrdiff_t>(firstProblem),
                               problems->begin() + static_cast<std::ptrdiff_t>(told), problems->end(),
                               [](const KaPointLineProblem& a, const KaPointLineProblem& b) { return a.line < b.line; });
        }
    }
    // Checked last, so the problems found before a read error are in order as well.
    return lines.Failed() ? -1 : count;
}

int KaPointList::Read(KaReaderObject* reader)
{
    const Table columns(*this);
    KaParser& parser = reader->GetStreamParser().GetParser();
    // Columns that take no token would never reach the brace: only an empty block reads.
    if (!TakesTokens(columns)) {
        parser.GetToken(KaTokBlockClose);
        return 1;
    }
    // When reading a point throws, Add has not run for it: the points before it stay in the list
    // and the unfinished one never enters.
    try {
        while (parser.GetToken().GetType() != KaTokBlockClose)
            Add(KaPoint(reader, columns));
    } catch (const KaParserStatus&) {
        // A point cut short by the brace is dropped; the block ends there all the same.
        if (parser.GetToken().GetType() != KaTokBlockClose)
            throw;
    }
    return 1;
}

// The minimum size bounds the announced number by the bytes left, so it must not exceed the
// smallest record a point can have.
bool KaPointList::ReadV9(CZipWrapper* zip) { return KaReadListV9(zip, *this, KaPoint::kMinRecordSize); }

bool KaPointList::WriteV9(CZipWrapper* zip) const { return KaWriteListV9(zip, *this); }

void KaPointList::DbgPrintf(const char*) const {}

void KaPointList::DbgPrintfId(const char*) const {}

// Indexes b once and looks up each point of a. An id repeated in a counts each time: 4, 4, 7
// against a b with 4 gives 2. common may be null just to count, but must not be a itself, as the
// loop would then reach the copies it appends.
int FindCommonKaPointById(const KaPointList& a, const KaPointList& b, KaPointList* common)
{
    const KaSortHelper<KaPoint> index(&b);
    int found = 0;
    for (const KaPoint* point = a.First(); point; point = point->NextConst()) {
        if (index.Find(point->GetId())) {
            if (common)
                common->Add(*point);
            ++found;
        }
    }
    return found;
}

int MergeCooCoo2(KaPointList& coo, KaPointList& coo2)
{
    if (coo2.IsEmpty())
        return 0;
    // Every coo point of an id in file order, and how many of them coo2 has used so far.
    std::unordered_map<unsigned int, std::pair<std::vector<KaPoint*>, std::size_t>> index;
    // The index holds pointers to the nodes of coo, which stay valid because no point is added or
    // removed before the end.
    for (KaPoint* point = coo.First(); point; point = point->Next())
        index[point->GetId()].first.push_back(point);
    int merged = 0;
    for (const KaPoint* source = coo2.First(); source; source = source->NextConst()) {
        const auto found = index.find(source->GetId());
        if (found == index.end())
            continue;
        // Bound by reference, so the count of used points stays in the index from one source to
        // the next.
        auto& [targets, used] = found->second;
        // If coo has id 5 twice and coo2 three times, the sources go to the first, the second and
        // again the first target, where the third overwrites what the first had given.
        KaPoint* target = used < targets.size() ? targets[used++] : targets.front();
        target->SetName(source->GetName());
        KaSetFlagWord(*target, static_cast<std::uint32_t>(source->GetFlag()));
        target->dx = source->dx;
        target->dy = source->dy;
        target->dz = source->dz;
        target->r1 = source->r1;
        target->r2 = source->r2;
        target->r3 = source->r3;
        target->vx = source->vx;
        target->vy = source->vy;
        target->vz = source->vz;
        target->SetImageCount(source->GetImageCount());
        target->SetColor(source->GetColor());
        ++merged;
    }
    // Counts points of coo2, not changed points of coo: 3 in that case, though only two were
    // changed.
    return merged;
}
