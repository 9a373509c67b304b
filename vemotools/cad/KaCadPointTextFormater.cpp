#include "vemotools/cad/KaCadPointTextFormater.h"

#include "core/util/KaNumberText.h"
#include "platform/Registry.h"

#include <cmath>
#include <optional>

namespace {

bool ReadOption(const char* value)
{
    const std::optional<std::uint32_t> number = kaplat::Registry::GetNumber(KaCadPointTextFormater::kRegistryKey, value);
    return number && *number != 0;
}

std::wstring Number(double value, int decimals)
{
    return StringPrintfShown(L"%.*f", decimals, value);
}

} // namespace

KaCadPointTextFormater::KaCadPointTextFormater()
    : m_textInUcs(ReadOption(kTextInUcsValue))
    , m_textFacesView(ReadOption(kTextFacesViewValue))
{
}

KaCadPointTextFormater::~KaCadPointTextFormater() = default;

KaPoint KaCadPointTextFormater::ToUcsPoint(const KaPoint& point) const
{
    return point;
}

std::wstring KaCadPointTextFormater::FormatText(const KaPoint& first, const KaPoint& second,
                                                const KaCadPointTextTokenSequenz& sequence, const double* values,
                                                std::size_t count) const
{
    using Kind = KaCadPointTextTokenSequenz::Kind;
    const KaPoint p1 = ToUcsPoint(first);
    const KaPoint p2 = ToUcsPoint(second);
    std::wstring text;
    for (const KaCadPointTextTokenSequenz::Token& token : sequence.Tokens()) {
        switch (token.kind) {
        case Kind::Text:
            text += token.text;
            break;
        case Kind::LineBreak:
            text += L"\n";
            break;
        case Kind::Number:
            text += std::to_wstring(first.GetId());
            break;
        case Kind::Name:
            text += first.GetName();
            break;
        case Kind::X:
            text += Number(p1.x, token.decimals);
            break;
        case Kind::Y:
            text += Number(p1.y, token.decimals);
            break;
        case Kind::Z:
            text += Number(p1.z, token.decimals);
            break;
        case Kind::X2:
            text += Number(p2.x, token.decimals);
            break;
        case Kind::Y2:
            text += Number(p2.y, token.decimals);
            break;
        case Kind::Z2:
            text += Number(p2.z, token.decimals);
            break;
        case Kind::DeltaZ:
            text += Number(p2.z - p1.z, token.decimals);
            break;
        case Kind::Distance:
            text += Number(std::hypot(p2.x - p1.x, p2.y - p1.y), token.decimals);
            break;
        case Kind::Value:
            if (values && static_cast<std::size_t>(token.value) < count)
                text += Number(values[token.value], token.decimals);
            break;
        }
    }
    return text;
}

bool KaCadPointTextFormater::SaveOptions() const
{
    return kaplat::Registry::SetNumber(kRegistryKey, kTextInUcsValue, m_textInUcs ? 1 : 0) &&
           kaplat::Registry::SetNumber(kRegistryKey, kTextFacesViewValue, m_textFacesView ? 1 : 0);
}
