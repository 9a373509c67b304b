#pragma once
// The stamp dialog of a stamp command in the host: the form "stamp<n>" with the property "tokens" (the token
// sequence of the text placed), open while the object lives.

#include "cadhost/Form.h"
#include "vemotools/cad/DlgCadStempelBridge.h"

class AcDbDlgCadStempelBridge : public DlgCadStempelBridge {
public:
    explicit AcDbDlgCadStempelBridge(int stamp);
    ~AcDbDlgCadStempelBridge() override;

    void OnSequenceChanged() override {}

private:
    cadhost::Form m_form;
    bool m_shown = false;
};
