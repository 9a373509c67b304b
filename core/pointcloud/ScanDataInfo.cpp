/*
 * Moves the fields of a scan's data between the object and a flat block of bytes through
 * KaByteCursor. Write and Read go through the same fields in the same order, and that order is the
 * layout: a field added, removed or moved in one has to change in the other too.
 */
#include "core/pointcloud/ScanDataInfo.h"

#include "core/pointcloud/KaByteCursor.h"

ScanDataInfo::ScanDataInfo()
{
    triples[2] = {1.0, 1.0, 1.0};
}

// The start is kept twice, in entries 0 and 2; SetImportEnd fills 1 and 3 the same way.
void ScanDataInfo::SetImportStart(std::int64_t t)
{
    times[0] = t;
    times[2] = t;
}

void ScanDataInfo::SetImportEnd(std::int64_t t)
{
    times[1] = t;
    times[3] = t;
}

// No length is passed, so the caller must provide room for all fields.
void ScanDataInfo::Write(unsigned char* block) const
{
    KaByteCursor out(block);
    out.Put(value);
    for (const std::int64_t t : times)
        out.Put(t);
    for (const double d : doubles)
        out.Put(d);
    for (const auto& field : fields16)
        out.PutBytes(field);
    // Triples are stored one after the other, each with its values together.
    for (const auto& triple : triples) {
        for (const double d : triple)
            out.Put(d);
    }
    out.PutBytes(field16);
    for (const auto& text : texts)
        out.PutBytes(text);
    out.PutBytes(field8);
    out.PutBytes(field16b);
    out.PutBytes(text4);
    out.PutBytes(field40);
    out.PutBytes(field80);
}

void ScanDataInfo::Read(const unsigned char* block)
{
    KaByteCursor in(block);
    // The type named here has to match the width Write puts out for value, or the fields after it
    // shift.
    value = in.Get<std::int32_t>();
    for (std::int64_t& t : times)
        t = in.Get<std::int64_t>();
    for (double& d : doubles)
        d = in.Get<double>();
    for (auto& field : fields16)
        in.GetBytes(field);
    for (auto& triple : triples) {
        for (double& d : triple)
            d = in.Get<double>();
    }
    in.GetBytes(field16);
    for (auto& text : texts)
        in.GetBytes(text);
    in.GetBytes(field8);
    in.GetBytes(field16b);
    in.GetBytes(text4);
    in.GetBytes(field40);
    in.GetBytes(field80);
}
