#pragma once
// A drawing as canonical text (layers, blocks, entities with their properties, numbers rounded to 1e-9),
// so that two drawings can be compared and a difference shows where it is.

#include <string>

class AcDbDatabase;

std::string DrawingText(const AcDbDatabase& database);
