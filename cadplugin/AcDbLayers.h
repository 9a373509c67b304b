#pragma once
// Layers of a drawing: creating one, the current one, whether an entity's layer hides it, and their names.

#include "cadhost/AcDbDatabase.h"
#include "cadhost/AcDbEntity.h"
#include "cadhost/AcDbLayerTableRecord.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The layer of that name in database: an existing one as it is, else a new one (printing "KASOPLANUM: Create
// Layer: <name>") that is thawed, on, unlocked, with the colour index and the linetype of that name (none when
// the name is empty or unknown). id is null for an empty name, a null database or a failure; true when it is not.
bool AcDbCreateLayer(AcDbObjectId& id, AcDbDatabase* database, const std::wstring& name,
                     const std::wstring& linetypeName, Adesk::UInt16 colorIndex);
// The working database's current layer (system variable CLAYER); empty when the host does not tell.
std::wstring AcDbCurrentLayerName();
// True when the entity's layer is frozen, off or locked. False, with a message, when the entity has no layer
// or the layer cannot be opened.
bool AcDbIsFrozenOrInInvisibleLayer(const AcDbEntity* entity);
// Calls visit for each layer of the working database, in table order (each opened for reading meanwhile); false
// without a working database or when its layer table cannot be opened.
bool AcDbForEachLayer(const std::function<void(const AcDbLayerTableRecord&)>& visit);
// Appends the names of the working database's layers in table order; returns the array's size. Without a
// working database the array stays as it is and 0 is returned.
std::size_t AcDbCollectLayerNames(std::vector<std::wstring>& names);
