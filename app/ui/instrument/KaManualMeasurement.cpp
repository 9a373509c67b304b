#include "app/ui/instrument/KaManualMeasurement.h"

#include "core/geometry/KaUnit.h"
#include "core/util/KaNumberText.h"

MeasurementRecord KaManualMeasurement::BuildRecord() const
{
    MeasurementRecord record{};
    auto number = [this](Value value) { return KaAtof(texts[value].c_str()); };
    std::uint32_t flags = 0;
    for (std::size_t value = 0; value < ValueCount; ++value) {
        if (ticked[value])
            flags |= 1u << value;
    }
    if (ticked[Id])
        record.pointNumber = KaAtoi(texts[Id].c_str());
    if (ticked[Hz])
        record.hz = (500 - number(Hz)) / kGonPerRadian;
    if (ticked[V])
        record.v = number(V) / kGonPerRadian;
    if (ticked[Distance])
        record.slopeDistance = number(Distance);
    if (ticked[Code1])
        record.code1 = code1;
    if (ticked[Code2])
        record.code2 = code2;
    if (ticked[ReflectorHeight])
        record.reflectorHeight = number(ReflectorHeight);
    if (ticked[StationHeight])
        record.instrumentHeight = number(StationHeight);
    record.flags = flags;
    return record;
}

void KaManualMeasurement::Advance()
{
    if (ticked[Id])
        texts[Id] = StringPrintfC(L"%d", KaAtoi(texts[Id].c_str()) + 1);
}

std::wstring KaManualMeasurement::Step(const std::wstring& text, double delta)
{
    return StringPrintfC(L"%f", KaAtof(text.c_str()) + delta);
}
