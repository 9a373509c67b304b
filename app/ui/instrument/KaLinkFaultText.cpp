/*
 * Turns a fault of the instrument link into the text the user reads. Text looks at the notice
 * first and goes on to the link state when there is none. CommandName and RefusedValues supply the
 * parts put into those texts. The functions keep no state, so the result depends on the arguments
 * and the string table.
 */
#include "app/ui/instrument/KaLinkFaultText.h"

#include "app/ui/text/KaVemoStrings.h"
#include "core/geometry/KaUnit.h"
#include "core/util/KaNumberText.h"
#include "core/util/KaTextCodec.h"
#include "drivers/common/VemoApi.h"
#include "drivers/common/VemoRecordCheck.h"

#include <cstring>
#include <string>

std::wstring KaLinkFaultText::CommandName(std::uint32_t command)
{
    // A command type without a text of its own still gives something to report, its number in
    // digits.
    switch (command) {
    case vemo::kMeasureAngles:
        return KaVemoString(kStrMeasureRec);
    case vemo::kMeasureDistance:
        return KaVemoString(kStrMeasureDist);
    case vemo::kMeasureAll:
        return KaVemoString(kStrMeasureAll);
    default:
        return std::to_wstring(command);
    }
}

std::wstring KaLinkFaultText::RefusedValues(const MeasurementRecord& record)
{
    std::wstring values;
    // The separator goes before a part when something is there already, so the order of the calls
    // below is the order shown. The number is formatted by itself first and enters the text as a
    // string; the texts therefore need a string place, not a number place.
    const auto add = [&values](std::uint32_t text, double value) {
        if (!values.empty())
            values += L", ";
        values += StringPrintfC(KaVemoString(text).c_str(), StringPrintfShown(L"%g", value).c_str());
    };
    // Undoes the conversion of KaManualMeasurement::BuildRecord, so the user sees the circle
    // reading again: a stored pi is 200 gon and shows as 500 - 200 = 300.
    if (record.refusedFields & vemo::kHasHz)
        add(kStrValueHz, 500 - record.hz * kGonPerRadian);
    if (record.refusedFields & vemo::kHasV)
        add(kStrValueV, record.v * kGonPerRadian);
    if (record.refusedFields & vemo::kHasSlopeDistance)
        add(kStrValueSlopeDistance, record.slopeDistance);
    // The text may fill its array to the last byte without a terminator, so the search for the end
    // stops at the array's size.
    const std::size_t length = strnlen(record.refusedText, sizeof record.refusedText);
    if (length > 0) {
        if (!values.empty())
            values += L", ";
        const std::wstring sent = string2wstring(std::string(record.refusedText, length));
        values += StringPrintfC(KaVemoString(kStrValueUnreadable).c_str(), sent.c_str());
    }
    return values;
}

std::wstring KaLinkFaultText::Text(const KaLinkWatch::Fault& fault, const std::wstring& port)
{
    switch (fault.notice) {
    case KaLinkWatch::Notice::LateAnswerIgnored:
        return StringPrintfC(KaVemoString(kStrLinkLateAnswer).c_str(), port.c_str());
    case KaLinkWatch::Notice::ValuesRefused: {
        // Both texts get the port and then the refused values, so their places must stay in that
        // order in either one.
        const std::uint32_t text = VemoRecordCheck::HasMeasuredValue(fault.record) ? kStrLinkRefusedKept : kStrLinkRefused;
        return StringPrintfC(KaVemoString(text).c_str(), port.c_str(), RefusedValues(fault.record).c_str());
    }
    // Without a notice the state below decides; a fault with a notice has returned above and its
    // state is not told.
    case KaLinkWatch::Notice::None:
        break;
    }
    switch (fault.state) {
    // The division by 1000.0 keeps the fraction: a count of 2500 shows as 2.5, where whole numbers
    // would give 2.
    case KaLinkWatch::State::NoAnswer:
        return StringPrintfC(KaVemoString(kStrLinkNoAnswer).c_str(), port.c_str(), CommandName(fault.command).c_str(),
                             fault.waited.count() / 1000.0);
    case KaLinkWatch::State::DeviceGone:
        return StringPrintfC(KaVemoString(kStrLinkLost).c_str(), port.c_str());
    case KaLinkWatch::State::Ok:
        break;
    }
    return {};
}
