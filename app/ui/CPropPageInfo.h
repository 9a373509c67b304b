#pragma once
// The info page: program and driver versions. It shows no controls yet.

#include "uikit/ETSLayoutPropertyPage.h"

class CPropPageInfo : public ETSLayoutPropertyPage {
public:
    CPropPageInfo();
};
