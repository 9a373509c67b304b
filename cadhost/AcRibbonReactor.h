#pragma once
// Receives what the user does with the ribbon: an item executed (a button or toggle clicked, a combo entry
// chosen; the item passed is the one clicked or the chosen entry) and a text box edited. While an
// is...Enabled query answers false, that event is not delivered.

#include "cadhost/AcRibbonItem.h"

class AcRibbonReactor {
public:
    virtual ~AcRibbonReactor() = default;
    virtual bool isItemExecutedEnabled() const { return true; }
    virtual bool isTextBoxChangedEnabled() const { return true; }
    virtual void onItemExecuted(AcRibbonItem* /*item*/) {}
    virtual void onTextBoxChanged(AcRibbonItem* /*textBox*/, const std::wstring& /*text*/) {}
};
