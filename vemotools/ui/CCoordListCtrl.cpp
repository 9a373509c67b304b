/*
 * Only passes its parent on; CCoordListCtrlBase supplies the list's behaviour.
 */
#include "vemotools/ui/CCoordListCtrl.h"

CCoordListCtrl::CCoordListCtrl(QWidget* parent) : CCoordListCtrlBase(parent) {}

CCoordListCtrl::~CCoordListCtrl() = default;
