#include "app/instrument/KaTheodolitMeasurement.h"

KaTheodolitMeasurement::KaTheodolitMeasurement() = default;

KaTheodolitMeasurement::KaTheodolitMeasurement(const KaTheodolitMeasurement& other) = default;

KaTheodolitMeasurement& KaTheodolitMeasurement::operator=(const KaTheodolitMeasurement& other) = default;

KaTheodolitMeasurement::~KaTheodolitMeasurement() = default;
