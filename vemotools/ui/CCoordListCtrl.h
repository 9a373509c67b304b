#pragma once
// The coordinate list of the program's pages and dialogs (see CCoordListCtrlBase).

#include "vemotools/ui/CCoordListCtrlBase.h"

class VEMOTOOLSUI_API CCoordListCtrl : public CCoordListCtrlBase {
public:
    explicit CCoordListCtrl(QWidget* parent = nullptr);
    ~CCoordListCtrl() override;
};
