/*
 * Copying covers the base list and then the settings array, while a reset touches neither the
 * entries nor the sixth setting.
 */
#include "core/photo/camera/KaCameraCalibEntryList.h"

KaCameraCalibEntryList::KaCameraCalibEntryList() = default;

KaCameraCalibEntryList::KaCameraCalibEntryList(const KaCameraCalibEntryList& other)
    : TKaListHeader<KaCameraCalibEntry>(other)
    , settings(other.settings)
{
}

KaCameraCalibEntryList& KaCameraCalibEntryList::operator=(const KaCameraCalibEntryList& other)
{
    TKaListHeader<KaCameraCalibEntry>::operator=(other);
    settings = other.settings;
    return *this;
}

KaCameraCalibEntryList::~KaCameraCalibEntryList() = default;

void KaCameraCalibEntryList::SetDefaultValues()
{
    // On a new list this turns the third and fourth settings from 0, 1 into 1, 0.
    settings[0] = 1;
    settings[1] = 1;
    settings[2] = 1;
    settings[3] = 0;
    settings[4] = 0;
}
