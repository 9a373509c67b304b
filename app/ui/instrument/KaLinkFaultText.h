#pragma once
// The words for a failure of the instrument link, as the message window and the indicator show them: which
// request had no answer and how long it was waited for, or that the line went away and how to open it again;
// and for a notice, that a late answer was ignored or which impossible values a reply was refused for.

#include "app/instrument/KaLinkWatch.h"

#include <string>

class KaLinkFaultText {
public:
    // port: the device path the instrument was opened on.
    static std::wstring Text(const KaLinkWatch::Fault& fault, const std::wstring& port);
    // The name of a driver command type as the buttons show it ("ALL"), else its number.
    static std::wstring CommandName(std::uint32_t command);
    // The refused values of a record, as the instrument gave them ("Schrägstrecke -5 m").
    static std::wstring RefusedValues(const MeasurementRecord& record);
};
