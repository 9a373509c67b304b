/*
 * Copies and moves calibration entries and builds their text key. Each copy or move takes the list
 * node base first and then the entry's own values through CopyFrom, which leaves the base to its
 * callers.
 */
#include "core/photo/camera/KaCameraCalibEntry.h"

#include "core/util/KaNumberText.h"

#include <utility>

KaCameraCalibEntry::KaCameraCalibEntry() = default;

KaCameraCalibEntry::KaCameraCalibEntry(const KaCameraCalibEntry& other)
    : KaListnode(other)
{
    CopyFrom(other);
}

KaCameraCalibEntry::KaCameraCalibEntry(KaCameraCalibEntry&& other) noexcept
    : KaListnode(other)
{
    // CopyFrom carries the plain values over; the moves after it take the strings and the vector
    // from other, whose numbers stay as they were.
    CopyFrom(other);
    make = std::move(other.make);
    model = std::move(other.model);
    values = std::move(other.values);
}

KaCameraCalibEntry& KaCameraCalibEntry::operator=(const KaCameraCalibEntry& other)
{
    if (this != &other) {
        KaListnode::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

KaCameraCalibEntry& KaCameraCalibEntry::operator=(KaCameraCalibEntry&& other) noexcept
{
    // Without this test a self-move could empty the strings and the vector.
    if (this != &other) {
        KaListnode::operator=(other);
        CopyFrom(other);
        make = std::move(other.make);
        model = std::move(other.model);
        values = std::move(other.values);
    }
    return *this;
}

KaCameraCalibEntry::~KaCameraCalibEntry() = default;

void KaCameraCalibEntry::CopyFrom(const KaCameraCalibEntry& other)
{
    flagWord = other.flagWord;
    make = other.make;
    model = other.model;
    width = other.width;
    height = other.height;
    pixelSize = other.pixelSize;
    focalLength = other.focalLength;
    options = other.options;
    kind = other.kind;
    libModelCode = other.libModelCode;
    keySuffix = other.keySuffix;
    extra = other.extra;
    statistic = other.statistic;
    value = other.value;
    values = other.values;
}

std::string KaCameraCalibEntry::GetKey() const
{
    // The parts follow each other without separators: "A", "B", 4000, 3000, 20 and suffix 0 give
    // "AB4000300020.00000000". Focal lengths that agree to six decimals look the same here.
    return make + model + StringPrintfC("%u%u%f%02d", width, height, focalLength, keySuffix);
}
