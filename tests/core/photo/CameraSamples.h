#pragma once
// Cameras whose every value differs, for record and file round trips.

#include "core/photo/camera/KaCamera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <utility>
#include <vector>

// Each value gets base + its index / 64 (every third one negative and small), so that no two are equal.
inline KaCamera FullCamera(unsigned int id, std::int32_t kind, const char* name, double base)
{
    KaCamera camera(id, 0, 0, 0, 0, 0, 0, name);
    camera.kind = kind;
    double* values[] = {&camera.C,  &camera.XH, &camera.YH, &camera.A1, &camera.A2,    &camera.R0,  &camera.CV,
                        &camera.XHV, &camera.YHV, &camera.A3, &camera.A4, &camera.A5,  &camera.A6,  &camera.C1,
                        &camera.C2, &camera.B1, &camera.B2, &camera.K1, &camera.K2,    &camera.K3,  &camera.K4,
                        &camera.K5, &camera.Omega, &camera.SX1, &camera.SX2, &camera.RM};
    int i = 0;
    for (double* value : values) {
        *value = (base + i / 64.0) * (i % 3 == 2 ? -1e-5 : 1.0);
        ++i;
    }
    camera.C = std::abs(camera.C);
    return camera;
}

// Id, kind and every value equal, the values within tolerance relative to their size (exactly with 0); the
// name too unless withName is false.
inline void ExpectSameCamera(const KaCamera& read, const KaCamera& written, const std::string& label,
                             double tolerance = 0.0, bool withName = true)
{
    EXPECT_EQ(read.GetId(), written.GetId()) << label;
    if (withName) {
        EXPECT_EQ(read.GetName(), written.GetName()) << label;
    }
    EXPECT_EQ(read.kind, written.kind) << label;
    const std::pair<const char*, double KaCamera::*> members[] = {
        {"C", &KaCamera::C},     {"XH", &KaCamera::XH},   {"YH", &KaCamera::YH},   {"A1", &KaCamera::A1},
        {"A2", &KaCamera::A2},   {"R0", &KaCamera::R0},   {"CV", &KaCamera::CV},   {"XHV", &KaCamera::XHV},
        {"YHV", &KaCamera::YHV}, {"A3", &KaCamera::A3},   {"A4", &KaCamera::A4},   {"A5", &KaCamera::A5},
        {"A6", &KaCamera::A6},   {"C1", &KaCamera::C1},   {"C2", &KaCamera::C2},   {"B1", &KaCamera::B1},
        {"B2", &KaCamera::B2},   {"K1", &KaCamera::K1},   {"K2", &KaCamera::K2},   {"K3", &KaCamera::K3},
        {"K4", &KaCamera::K4},   {"K5", &KaCamera::K5},   {"Omega", &KaCamera::Omega}, {"SX1", &KaCamera::SX1},
        {"SX2", &KaCamera::SX2}, {"RM", &KaCamera::RM},
    };
    for (const auto& [name, member] : members) {
        const double allowed = tolerance * std::max(1.0, std::abs(written.*member));
        EXPECT_NEAR(read.*member, written.*member, allowed) << label << ' ' << name;
    }
}
