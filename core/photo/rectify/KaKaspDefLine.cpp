/*
 * Creates a definition line from ids or from text tokens and moves it to and from the binary
 * record. Reading fills a separate line and assigns it only when complete.
 */
#include "core/photo/rectify/KaKaspDefLine.h"

#include "core/container/CZipWrapper.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"

KaKaspDefLine::KaKaspDefLine(unsigned int id, std::uint32_t first, std::uint32_t second)
    : firstId(first)
    , secondId(second)
{
    SetId(id);
}

KaKaspDefLine::KaKaspDefLine(KaReaderObject* reader)
{
    // The tokens carry no names, so the order of these calls is the text format;
    // KaKaspParallelDef::Write puts the values out in the same order.
    KaStreamParser tokens = reader->GetStreamParser();
    SetId(static_cast<unsigned int>(tokens.GetInt()));
    firstId = static_cast<std::uint32_t>(tokens.GetInt());
    secondId = static_cast<std::uint32_t>(tokens.GetInt());
    xAxis = tokens.GetInt();
    value = tokens.GetNumber();
}

bool KaKaspDefLine::WriteV9(CZipWrapper* zip) const
{
    // Here the value comes before the x-axis flag, the reverse of the text record. ReadV9 has to
    // follow this order.
    return zip && KaObject::WriteV9(zip) && KaFlag::WriteV9(zip) && zip->WriteValue(firstId)
           && zip->WriteValue(secondId) && zip->WriteValue(value) && zip->WriteValue(xAxis)
           && zip->WriteValue(spare[0]) && zip->WriteValue(spare[1]);
}

bool KaKaspDefLine::ReadV9(CZipWrapper* zip)
{
    KaKaspDefLine read;
    if (!zip || !read.KaObject::ReadV9(zip) || !read.KaFlag::ReadV9(zip) || !zip->ReadValue(read.firstId)
        || !zip->ReadValue(read.secondId) || !zip->ReadValue(read.value) || !zip->ReadValue(read.xAxis)
        || !zip->ReadValue(read.spare[0]) || !zip->ReadValue(read.spare[1]))
        return false;
    *this = read;
    return true;
}
