// Windows metafiles (WMF), with or without the placeable header: the declared frame and size,
// and the records, checked once so that a player can trust their sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pictures/picture_source.h"

namespace tz::pictures {

// Record functions of a metafile.
enum MetaFunction : std::uint16_t {
  META_EOF = 0x0000,
  META_REALIZEPALETTE = 0x0035,
  META_SETPALENTRIES = 0x0037,
  META_CREATEPALETTE = 0x00F7,
  META_SETBKMODE = 0x0102,
  META_SETMAPMODE = 0x0103,
  META_SETROP2 = 0x0104,
  META_SETRELABS = 0x0105,
  META_SETPOLYFILLMODE = 0x0106,
  META_SETSTRETCHBLTMODE = 0x0107,
  META_SETTEXTCHAREXTRA = 0x0108,
  META_RESTOREDC = 0x0127,
  META_INVERTREGION = 0x012A,
  META_PAINTREGION = 0x012B,
  META_SELECTCLIPREGION = 0x012C,
  META_SELECTOBJECT = 0x012D,
  META_SETTEXTALIGN = 0x012E,
  META_RESIZEPALETTE = 0x0139,
  META_DIBCREATEPATTERNBRUSH = 0x0142,
  META_SETLAYOUT = 0x0149,
  META_DELETEOBJECT = 0x01F0,
  META_CREATEPATTERNBRUSH = 0x01F9,
  META_SAVEDC = 0x001E,
  META_SETBKCOLOR = 0x0201,
  META_SETTEXTCOLOR = 0x0209,
  META_SETTEXTJUSTIFICATION = 0x020A,
  META_SETWINDOWORG = 0x020B,
  META_SETWINDOWEXT = 0x020C,
  META_SETVIEWPORTORG = 0x020D,
  META_SETVIEWPORTEXT = 0x020E,
  META_OFFSETWINDOWORG = 0x020F,
  META_OFFSETVIEWPORTORG = 0x0211,
  META_LINETO = 0x0213,
  META_MOVETO = 0x0214,
  META_OFFSETCLIPRGN = 0x0220,
  META_FILLREGION = 0x0228,
  META_SETMAPPERFLAGS = 0x0231,
  META_SELECTPALETTE = 0x0234,
  META_CREATEPENINDIRECT = 0x02FA,
  META_CREATEFONTINDIRECT = 0x02FB,
  META_CREATEBRUSHINDIRECT = 0x02FC,
  META_POLYGON = 0x0324,
  META_POLYLINE = 0x0325,
  META_SCALEWINDOWEXT = 0x0410,
  META_SCALEVIEWPORTEXT = 0x0412,
  META_EXCLUDECLIPRECT = 0x0415,
  META_INTERSECTCLIPRECT = 0x0416,
  META_ELLIPSE = 0x0418,
  META_FLOODFILL = 0x0419,
  META_RECTANGLE = 0x041B,
  META_SETPIXEL = 0x041F,
  META_FRAMEREGION = 0x0429,
  META_ANIMATEPALETTE = 0x0436,
  META_TEXTOUT = 0x0521,
  META_POLYPOLYGON = 0x0538,
  META_EXTFLOODFILL = 0x0548,
  META_ROUNDRECT = 0x061C,
  META_PATBLT = 0x061D,
  META_ESCAPE = 0x0626,
  META_CREATEREGION = 0x06FF,
  META_ARC = 0x0817,
  META_PIE = 0x081A,
  META_CHORD = 0x0830,
  META_BITBLT = 0x0922,
  META_DIBBITBLT = 0x0940,
  META_EXTTEXTOUT = 0x0A32,
  META_STRETCHBLT = 0x0B23,
  META_DIBSTRETCHBLT = 0x0B41,
  META_SETDIBTODEV = 0x0D33,
  META_STRETCHDIB = 0x0F43,
};

// One record: its function and its parameters (the bytes after the record's 6-byte head).
struct MetafileRecord {
  std::uint16_t function;
  std::string_view params;
};

struct Metafile {
  bool placeable = false;
  // The frame the picture fills, in its logical units: the placeable header's bounding box, or
  // else the window origin and extent that the records set first.
  int left = 0, top = 0, right = 0, bottom = 0;
  // The natural size in twips: the bounding box at its units per inch, or else the window
  // extent at 96 dots per inch.
  double width_twips = 0, height_twips = 0;
  std::uint16_t object_count = 0;
  // The records in order, up to but without the end record; views into the parsed bytes.
  std::vector<MetafileRecord> records;
};

// The most records a metafile may hold: their index alone takes 24 MB, and playing them each
// time the picture is drawn would take longer than a frame can wait.
constexpr std::size_t kMaxMetafileRecords = std::size_t{1} << 20;

// Parses a metafile. Empty when it is not one, when it is truncated (a record reaching past
// the end, or the data ending before the size the header declares), when it declares no size
// (an empty bounding box, no units per inch, or no window extent), or when it holds more than
// kMaxMetafileRecords records.
std::optional<Metafile> ParseMetafile(std::string_view bytes);

// A metafile's bytes as a player needs them, read from `file` record by record: its escape
// records, which no player plays and which may be nearly all of a file, are left out (the
// header's size follows), so that the rest is all that is ever held. What is kept is charged to
// `memory` before it is read. Empty where ParseMetafile would refuse the whole file for its
// header or its records (not a metafile, a record past the end, the data ending before its
// declared size, too many records), or when the budget refuses what is kept.
std::optional<std::string> ReadPlayableMetafile(PictureSource& file, Reservation& memory);

// The parameter words of a record, bounds-checked: 0 past the end.
std::int16_t Param(const MetafileRecord& record, std::size_t word);

}  // namespace tz::pictures
