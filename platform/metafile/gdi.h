// The graphics device interface's numbers that metafile records carry: modes, styles, raster
// operations and text flags, named once for the device context and every player.
#pragma once

#include <cstdint>

namespace tz::metafile {

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Polygon fill modes.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Mapping modes; every other one counts as anisotropic.
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// Binary raster operations (R2_BLACK 1 … R2_WHITE 16).
constexpr int R2_XORPEN = 7;
constexpr int R2_NOP = 11;
constexpr int R2_COPYPEN = 13;

// Pen styles (the low four bits), end caps and joins.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_STYLE_MASK = 0x000F;
constexpr int PS_ENDCAP_MASK = 0x0F00;
constexpr int PS_ENDCAP_SQUARE = 0x0100;
constexpr int PS_ENDCAP_FLAT = 0x0200;
constexpr int PS_JOIN_MASK = 0xF000;
constexpr int PS_JOIN_BEVEL = 0x1000;
constexpr int PS_JOIN_MITER = 0x2000;

// Brush styles.
constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HATCHED = 2;
constexpr int BS_PATTERN = 3;

// Hatch styles.
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;

// Font families (the high four bits of the pitch and family byte).
constexpr std::uint8_t FF_FAMILY_MASK = 0xF0;
constexpr std::uint8_t FF_ROMAN = 0x10;
constexpr std::uint8_t FF_MODERN = 0x30;

// How a bitmap's colour table is read: colours, or indexes into the selected palette.
constexpr int DIB_RGB_COLORS = 0;
constexpr int DIB_PAL_COLORS = 1;

// Ternary raster operations of the bitmap copies.
constexpr std::uint32_t SRCCOPY = 0x00CC0020;
constexpr std::uint32_t SRCINVERT = 0x00660046;
constexpr std::uint32_t PATCOPY = 0x00F00021;

// Colour words: the high byte 1 names an entry of the selected palette.
constexpr std::uint32_t PALETTEINDEX_FLAG = 0x01;

// Text output options.
constexpr std::uint16_t ETO_OPAQUE = 0x0002;
constexpr std::uint16_t ETO_CLIPPED = 0x0004;
constexpr std::uint16_t ETO_GLYPH_INDEX = 0x0010;
constexpr std::uint16_t ETO_RTLREADING = 0x0080;
constexpr std::uint16_t ETO_PDY = 0x2000;

// Text alignment.
constexpr std::uint16_t TA_UPDATECP = 0x0001;
constexpr std::uint16_t TA_RIGHT = 0x0002;
constexpr std::uint16_t TA_CENTER = 0x0006;
constexpr std::uint16_t TA_HORIZONTAL = 0x0006;
constexpr std::uint16_t TA_BOTTOM = 0x0008;
constexpr std::uint16_t TA_BASELINE = 0x0018;
constexpr std::uint16_t TA_VERTICAL = 0x0018;
constexpr std::uint16_t TA_RTLREADING = 0x0100;

}  // namespace tz::metafile
