#pragma once
// Draws points into model space: a point entity for each, and the labels of the stamp database's current stamp
// beside it while the database is active.

#include "core/points/KaPointList.h"
#include "vemotools/cad/KaCadPointStempelDatabase.h"

#include <cstddef>

// Draws the points of list in order, with onlySelected only those whose flag word has bit 1 (selected), and
// returns how many got their point entity. A null list draws nothing; the first point that cannot be
// appended ends the drawing.
std::size_t KaDrawPointList(const KaPointList* list, const KaCadPointStempelDatabase& stamps, bool onlySelected);
