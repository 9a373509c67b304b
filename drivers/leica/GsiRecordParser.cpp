#include "drivers/leica/GsiRecordParser.h"
#include "drivers/leica/CGeoComSettings.h"
#include "drivers/leica/CGsiReader.h"
#include "drivers/common/InstrumentPointId.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

using Field = CGeoComSettings::Field;

uint32_t FlagOf(Field field)
{
    switch (field) {
    case Field::Id:
        return vemo::kHasPointNumber;
    case Field::Horz:
        return vemo::kHasHz;
    case Field::Vert:
        return vemo::kHasV;
    case Field::Dist:
        return vemo::kHasSlopeDistance;
    case Field::ReflHeight:
        return vemo::kHasReflectorHeight;
    case Field::StpHeight:
        return vemo::kHasInstrumentHeight;
    case Field::Code1:
        return vemo::kHasCode1;
    case Field::Code2:
        return vemo::kHasCode2;
    }
    return 0;
}

// Stores the word's value in its field; false when the word's unit does not suit the field or its data are
// no number.
bool StoreField(const CGsiWord& word, Field field, MeasurementRecord& record, const CGeoComSettings& settings)
{
    switch (field) {
    case Field::Id: {
        // An id with letters is kept as the point's name.
        if (const auto number = word.GetPointNumber()) {
            record.pointNumber = *number;
            record.flags |= vemo::kHasPointNumber;
            return true;
        }
        return StorePointId(word.GetPointName(), record);
    }
    case Field::Horz:
    case Field::Vert: {
        const auto angle = word.GetAngle();
        if (!angle)
            return false;
        if (field == Field::Horz)
            record.hz = vemo::HzFromReading(*angle);
        else
            record.v = *angle;
        return true;
    }
    case Field::Dist:
    case Field::ReflHeight:
    case Field::StpHeight: {
        const auto distance = word.GetDistance();
        if (!distance)
            return false;
        if (field == Field::Dist)
            record.slopeDistance = *distance;
        else if (field == Field::ReflHeight)
            record.reflectorHeight = *distance;
        else
            record.instrumentHeight = *distance;
        return true;
    }
    case Field::Code1:
        record.code1 = settings.FindLogicalSubcode(word.GetCodeText());
        return true;
    case Field::Code2:
        record.code2 = settings.FindLogicalSubcode(word.GetCodeText());
        return true;
    }
    return false;
}

int32_t ToOffset(std::size_t position)
{
    return static_cast<int32_t>(std::min<std::size_t>(position, std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t ParseGsiRecord(const char* text, MeasurementRecord& record, int32_t& offset, const CGeoComSettings& settings)
{
    std::memset(&record, 0, sizeof record);
    CGsiReader reader(text);
    std::size_t position = static_cast<std::size_t>(offset);
    uint32_t seen = 0; // the fields met, by their flags (a point id by kHasPointNumber, number or name)
    for (;;) {
        const std::size_t wordStart = position;
        const CGsiWord* word = reader.NextWord(position);
        if (!word)
            break;
        Field field;
        if (!settings.FieldOfWordIndex(word->GetWordIndex(), field))
            continue;
        const uint32_t flag = FlagOf(field);
        MeasurementRecord candidate = record;
        if (!StoreField(*word, field, candidate, settings))
            continue;
        if (seen & flag) {
            offset = ToOffset(wordStart);
            return vemo::kConverted | vemo::kMoreRecords;
        }
        if (field != Field::Id)
            candidate.flags |= flag;
        std::memcpy(&record, &candidate, sizeof record);
        seen |= flag;
    }
    offset = ToOffset(position);
    return record.flags ? vemo::kConverted : 0;
}
