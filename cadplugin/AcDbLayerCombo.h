#pragma once
// The layer combo box of the door and window dialogs: filled with the drawing's layers, and the layer that the
// user chose or typed.

#include "cadhost/AcDbObjectId.h"

class KaComboBox;

// Fills the box with every named layer of the working database (item data: the layer's object id) and selects
// the current layer. Nothing for a null box.
void AcDbFillLayerCombo(KaComboBox* combo);
// The layer named in the box's edit field, created (colour 7, linetype "CONTINUOUS") when the drawing lacks
// it. The null id for a null box, an empty name or a failure.
AcDbObjectId AcDbLayerFromCombo(const KaComboBox* combo);
