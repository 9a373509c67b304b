#pragma once
// The point-number dialog in the host: the modal form "punktnummer" with the properties "active" (0/1), "stamp"
// (index from 0), "element" (label index from 0), "tokens", "height" and "layer".

#include "vemotools/cad/DlgCadPunktnummerBridge.h"

class AcDbDlgCadPunktnummerBridge : public DlgCadPunktnummerBridge {
protected:
    bool RunModal() override;
};
