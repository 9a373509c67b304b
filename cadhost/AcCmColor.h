#pragma once
// Colour of an entity or layer: by layer (index 256), by block (index 0), an index 1 to 255 of the host's
// palette, or a true colour.

#include "cadhost/AcadTypes.h"

class AcCmColor {
public:
    enum ColorMethod { kByLayer, kByBlock, kByACI, kByColor };

    AcCmColor() = default;

    ColorMethod colorMethod() const { return static_cast<ColorMethod>(m_method); }
    bool isByLayer() const { return m_method == kByLayer; }
    bool isByBlock() const { return m_method == kByBlock; }
    bool isByColor() const { return m_method == kByColor; }
    // 256 by layer, 0 by block, the palette index, or 7 for a true colour.
    Adesk::UInt16 colorIndex() const
    {
        return m_method == kByLayer ? 256 : m_method == kByBlock ? 0 : m_method == kByColor ? 7 : m_index;
    }
    void setColorIndex(Adesk::UInt16 index)
    {
        m_method = static_cast<Adesk::UInt8>(index == 256 ? kByLayer : index == 0 ? kByBlock : kByACI);
        m_index = index;
    }
    void setByLayer() { setColorIndex(256); }
    void setByBlock() { setColorIndex(0); }
    void setRGB(Adesk::UInt32 red, Adesk::UInt32 green, Adesk::UInt32 blue)
    {
        m_method = kByColor;
        m_rgb = ((red & 0xFF) << 16) | ((green & 0xFF) << 8) | (blue & 0xFF);
    }
    // 0x00RRGGBB of a true colour.
    Adesk::UInt32 rgb() const { return m_rgb; }
    bool operator==(const AcCmColor& other) const
    {
        return m_method == other.m_method && colorIndex() == other.colorIndex() &&
               (m_method != kByColor || m_rgb == other.m_rgb);
    }

private:
    // Eight bytes in all: every entity holds one.
    Adesk::UInt32 m_rgb = 0;
    Adesk::UInt16 m_index = 256;
    Adesk::UInt8 m_method = kByLayer;
};
