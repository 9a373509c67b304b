#include "uikit/KaTypedNumber.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

// This file's helpers, apart from same-named helpers of the sources compiled in one batch with it.
namespace typed_number {
namespace {

// One character of a locale's mark, or fallback when the locale's mark is not a single character.
QChar SingleMark(const QString& mark, QChar fallback)
{
    return mark.size() == 1 ? mark.front() : fallback;
}

QString WithoutUnit(const QString& text, const QString& unit)
{
    if (unit.isEmpty())
        return text;
    QString forms[2] = {unit, QString()};
    if (unit.size() > 2 && unit.front() == u'[' && unit.back() == u']')
        forms[1] = unit.mid(1, unit.size() - 2);
    for (const QString& form : forms) {
        if (!form.isEmpty() && text.endsWith(form))
            return text.chopped(form.size()).trimmed();
    }
    return text;
}

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The digits of a number's mantissa, cut at its marks: "5.432.100,25" is the runs 5, 432, 100, 25 between the
// marks '.', '.', ','.
struct Mantissa {
    std::vector<std::string> runs{std::string()};
    std::vector<QChar> marks;
};

// Digit groups of three after a first group of one to three digits.
bool Grouped(const std::vector<std::string>& runs, std::size_t count)
{
    if (runs[0].empty() || runs[0].size() > 3)
        return false;
    for (std::size_t i = 1; i < count; ++i) {
        if (runs[i].size() != 3)
            return false;
    }
    return true;
}

std::string Joined(const std::vector<std::string>& runs, std::size_t count)
{
    std::string digits;
    for (std::size_t i = 0; i < count; ++i)
        digits += runs[i];
    return digits;
}

// The mantissa as "digits.digits", or nothing when its marks do not make a number under the locale's marks.
std::optional<std::string> Plain(const Mantissa& m, QChar decimal, QChar group)
{
    const std::size_t n = m.marks.size();
    if (n == 0)
        return m.runs[0].empty() ? std::nullopt : std::optional<std::string>(m.runs[0]);
    bool oneKind = true;
    for (QChar mark : m.marks)
        oneKind = oneKind && mark == m.marks[0];
    std::size_t integerRuns = m.runs.size();
    bool withDecimal = false;
    if (oneKind && n == 1 && !m.marks[0].isSpace()) {
        // A single point or comma is a decimal mark.
        integerRuns = 1;
        withDecimal = true;
    } else if (oneKind) {
        if (m.marks[0] != group || !Grouped(m.runs, integerRuns))
            return std::nullopt;
    } else {
        // Groups, then the locale's decimal mark once at the end.
        if (m.marks.back() != decimal)
            return std::nullopt;
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (m.marks[i] != group)
                return std::nullopt;
        }
        integerRuns = m.runs.size() - 1;
        withDecimal = true;
        if (!Grouped(m.runs, integerRuns))
            return std::nullopt;
    }
    const std::string whole = Joined(m.runs, integerRuns);
    const std::string fraction = withDecimal ? m.runs.back() : std::string();
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    return (whole.empty() ? std::string("0") : whole) + (fraction.empty() ? std::string() : '.' + fraction);
}

} // namespace
} // namespace typed_number

std::optional<double> KaTypedNumber::Read(const QString& text, const QLocale& locale, const QString& unit)
{
    const QString body = typed_number::WithoutUnit(text.trimmed(), unit);
    const QChar decimal = typed_number::SingleMark(locale.decimalPoint(), u'.');
    const QChar group = typed_number::SingleMark(locale.groupSeparator(), u',');
    const auto isMark = [&](QChar c) {
        return c == u'.' || c == u',' || c == decimal || c == group || (group.isSpace() && c.isSpace());
    };

    qsizetype i = 0;
    std::string number;
    if (i < body.size() && (body[i] == u'+' || body[i] == u'-')) {
        if (body[i] == u'-')
            number += '-';
        ++i;
    }
    typed_number::Mantissa mantissa;
    for (; i < body.size() && (typed_number::IsDigit(body[i]) || isMark(body[i])); ++i) {
        if (typed_number::IsDigit(body[i])) {
            mantissa.runs.back() += static_cast<char>(body[i].unicode());
            continue;
        }
        // Two marks in a row make no number.
        if (!mantissa.marks.empty() && mantissa.runs.back().empty())
            return std::nullopt;
        mantissa.marks.push_back(group.isSpace() && body[i].isSpace() ? group : body[i]);
        mantissa.runs.emplace_back();
    }
    const std::optional<std::string> plain = typed_number::Plain(mantissa, decimal, group);
    if (!plain)
        return std::nullopt;
    number += *plain;
    if (i < body.size() && (body[i] == u'e' || body[i] == u'E')) {
        number += 'e';
        ++i;
        if (i < body.size() && (body[i] == u'+' || body[i] == u'-'))
            number += static_cast<char>(body[i++].unicode());
        const qsizetype digits = i;
        for (; i < body.size() && typed_number::IsDigit(body[i]); ++i)
            number += static_cast<char>(body[i].unicode());
        if (i == digits)
            return std::nullopt;
    }
    if (i != body.size())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString KaTypedNumber::UnitOf(const wchar_t* format)
{
    const QString text = QString::fromWCharArray(format ? format : L"");
    const qsizetype percent = text.indexOf(u'%');
    if (percent < 0)
        return {};
    // The conversion ends at its type letter.
    qsizetype end = percent + 1;
    while (end < text.size() && !text[end].isLetter())
        ++end;
    while (end < text.size() && (text[end] == u'l' || text[end] == u'h'))
        ++end;
    return end < text.size() ? text.mid(end + 1).trimmed() : QString();
}
