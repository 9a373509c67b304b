/*
 * Creates a constraint from two line ids and a type or from text tokens, and moves it to and from
 * the binary record. Reading fills a separate constraint and assigns it only when complete.
 */
#include "core/photo/rectify/KaKaspDefLineConstraint.h"

#include "core/container/CZipWrapper.h"
#include "core/textio/KaReaderObject.h"
#include "core/textio/KaStreamParser.h"

KaKaspDefLineConstraint::KaKaspDefLineConstraint(unsigned int id, std::uint32_t first, std::uint32_t second,
                                                 ConstraintType t)
    : firstLine(first)
    , secondLine(second)
    , type(t)
{
    SetId(id);
}

KaKaspDefLineConstraint::KaKaspDefLineConstraint(KaReaderObject* reader)
{
    // Unlike the text form of a definition line, these tokens do not begin with the object's own
    // id; the first one is already a line id.
    KaStreamParser tokens = reader->GetStreamParser();
    firstLine = static_cast<std::uint32_t>(tokens.GetInt());
    secondLine = static_cast<std::uint32_t>(tokens.GetInt());
    type = static_cast<ConstraintType>(tokens.GetInt());
    value = tokens.GetNumber();
}

bool KaKaspDefLineConstraint::WriteV9(CZipWrapper* zip) const
{
    // The type is written as a 32-bit integer, the enum's underlying type, so the record keeps a
    // fixed size for it.
    return zip && KaObject::WriteV9(zip) && KaFlag::WriteV9(zip) && zip->WriteValue(firstLine)
           && zip->WriteValue(secondLine) && zip->WriteValue(std::int32_t{type}) && zip->WriteValue(value);
}

bool KaKaspDefLineConstraint::ReadV9(CZipWrapper* zip)
{
    KaKaspDefLineConstraint read;
    // Takes the type as the same 32-bit integer that WriteV9 stores; it is cast to the enum after
    // all reads have succeeded.
    std::int32_t t = 0;
    if (!zip || !read.KaObject::ReadV9(zip) || !read.KaFlag::ReadV9(zip) || !zip->ReadValue(read.firstLine)
        || !zip->ReadValue(read.secondLine) || !zip->ReadValue(t) || !zip->ReadValue(read.value))
        return false;
    read.type = static_cast<ConstraintType>(t);
    *this = read;
    return true;
}
