#pragma once
// The planes page: the project's planes. It shows no controls yet.

#include "app/project/CVirtualVemoProject.h"
#include "uikit/ETSLayoutPropertyPage.h"

class CPropPageEbenen : public ETSLayoutPropertyPage, public CVirtualVemoProject {
public:
    CPropPageEbenen();
};
