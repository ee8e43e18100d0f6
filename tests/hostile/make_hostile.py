#!/usr/bin/env python3
"""Writes the hostile pictures and frame data files that were once found to crash, exhaust or
freeze the program into FOLDER (they are large: about 900 MB in all, and one sparse file of
2 GB that takes no space). tests/hostile/measure.py restores each through the real program.

    tests/hostile/make_hostile.py FOLDER
    tests/hostile/make_hostile.py --metafiles FOLDER   (only the metafiles of METAFILE_ROWS)
    tests/hostile/make_hostile.py --metafile-seeds FOLDER   (their expanded forms, fuzz seeds)
"""

import os
import random
import struct
import sys


def bmp_file(width, height, bits, compression, palette, data):
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(data),
                       2835, 2835, len(palette), 0)
    colours = b"".join(struct.pack("<BBBB", c & 0xFF, (c >> 8) & 0xFF, c >> 16, 0) for c in palette)
    offset = 14 + len(info) + len(colours)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + colours + data


def packed_rle_dib(width, height, data):
    return bmp_file(width, height, 8, 1, [0x000080, 0xFF0000], data)[14:]


def past_row_runs():
    # A run of 4 pixels, then runs of 255 on the same row until the column passes 2^31, then
    # a run there, the end of the row and of the bitmap: 16.8 MB.
    count = (1 << 31) // 255 + 16
    return b"\x04\x01" + b"\xff\x01" * count + b"\x02\x01\x00\x00\x00\x01"


def wrapping_deltas():
    # Deltas of 255 columns until a 32-bit column would wrap to -64, then a run: 67 MB.
    count = ((1 << 32) - 64) // 255 + 1
    return b"\x04\x01" + b"\x00\x02\xff\x00" * count + b"\x02\x01\x00\x00\x00\x01"


def record(function, words=(), tail=b""):
    body = struct.pack("<%dh" % len(words), *words) + tail
    if len(body) % 2:
        body += b"\0"
    return struct.pack("<IH", 3 + len(body) // 2, function) + body


def metafile(records, right, bottom, inch, objects=1):
    body = b"".join(records) + record(0)
    largest = max(len(r) for r in records) // 2 if records else 3
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, 9 + len(body) // 2, objects, largest, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, right, bottom, inch, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", placeable[:20]):
        checksum ^= word
    return placeable + struct.pack("<H", checksum) + header + body


SRCCOPY = 0x00CC0020


def stretch_dib(dest, source, dib, rop=SRCCOPY):
    dx, dy, dw, dh = dest
    sx, sy, sw, sh = source
    return record(0x0F43, (rop & 0xFFFF, rop >> 16, 0, sh, sw, sy, sx, dh, dw, dy, dx), dib)


def _segment(marker, payload):
    return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload


def _huffman_table(table_class, symbol):
    # One code of one bit ("0") for the one symbol.
    return bytes([table_class << 4]) + bytes([1] + [0] * 15) + bytes([symbol])


def _stuffed(bits):
    # A string of "0" and "1" as scan data: padded with ones, each 0xFF byte followed by 0x00.
    bits += "1" * (-len(bits) % 8)
    out = bytearray()
    for i in range(0, len(bits), 8):
        byte = int(bits[i:i + 8], 2)
        out.append(byte)
        if byte == 0xFF:
            out.append(0)
    return bytes(out)


def _scan(ss, se, data):
    return _segment(0xDA, bytes([1, 1, 0x00, ss, se, 0])) + data


def _end_of_band_scan(blocks):
    # An AC scan of the band 1 to 63 that is one end-of-band run after another (the symbol 0xE0,
    # then 14 bits: 32767 blocks each), covering every block.
    return _scan(1, 63, _stuffed(("0" + "1" * 14) * -(-blocks // 32767)))


def _jpeg_head(size, dc_symbol):
    return (b"\xff\xd8" + _segment(0xDB, b"\x00" + b"\x01" * 64)
            + _segment(0xC2, struct.pack(">BHHB", 8, size, size, 1) + b"\x01\x11\x00")
            + _segment(0xC4, _huffman_table(0, dc_symbol) + _huffman_table(1, 0xE0)))


def progressive_jpeg(size, dc_bits_per_block, ac_scans):
    """A grey progressive JPEG of size x size pixels: with dc_bits_per_block 2, one DC scan
    setting every block (+1, -1 by turns), with 1 one that leaves every block zero, with 0 none;
    then ac_scans scans of end-of-band runs."""
    blocks = (-(-size // 8)) ** 2
    scans = b""
    if dc_bits_per_block == 2:
        # Four blocks a byte: "01" (+1) then "00" (-1), twice.
        scans += _scan(0, 0, b"\x44" * (blocks // 4) + _stuffed("0100" * (blocks % 4 // 2)
                                                                  + "01" * (blocks % 2)))
    elif dc_bits_per_block == 1:
        scans += _scan(0, 0, b"\x00" * (blocks // 8) + _stuffed("0" * (blocks % 8)))
    scans += _end_of_band_scan(blocks) * ac_scans
    return _jpeg_head(size, 1 if dc_bits_per_block == 2 else 0) + scans + b"\xff\xd9"


def expanded(head, piece, count, tail=b""):
    """The fuzz targets' description of head + piece * count + tail (tests/fuzz/targets/expand.h),
    so that a seed of a few kilobytes stands for a file of megabytes."""
    return (b"EXPAND" + struct.pack("<IH", count, len(head)) + head
            + struct.pack("<H", len(piece)) + piece + tail)


def write_fuzz_seeds(folder):
    """The raster files of the third attack as seeds of the picture fuzz target, expanded, so
    that the target decodes them as the program would."""
    blocks = (-(-65500 // 8)) ** 2
    dc_head = _jpeg_head(65500, 1) + _segment(0xDA, bytes([1, 1, 0x00, 0, 0, 0]))
    write(folder, "jpeg-65500-dc-every-block.expand",
          expanded(dc_head, b"\x44", blocks // 4, _end_of_band_scan(blocks) + b"\xff\xd9"))
    write(folder, "jpeg-65500-60-ac-scans.expand",
          expanded(_jpeg_head(65500, 0), _end_of_band_scan(blocks), 60, b"\xff\xd9"))
    write(folder, "jpeg-16384-200-scans.expand",
          expanded(_jpeg_head(16384, 0), _end_of_band_scan(2048 ** 2), 200, b"\xff\xd9"))
    row = rle8_rows(8000, 1)[:-2]
    head = bmp_file(8000, 8000, 8, 1, [0x000080, 0xFF0000], b"")
    write(folder, "rle8-8000x8000-rows.expand", expanded(head, row, 8000, b"\x00\x01"))
    head = bmp_file(6000, 4000, 24, 0, [], b"")
    write(folder, "bmp-6000x4000-24bit.expand", expanded(head, b"\x80", 6000 * 3 * 4000))


def sparse_bmp(path, width, height, bits, compression=0, palette=(), data=b"", size=None):
    """A bitmap whose pixels the file system holds as a hole: black, or the run-length data
    followed by a hole up to `size` bytes."""
    stride = (width * bits + 31) // 32 * 4
    header = bmp_file(width, height, bits, compression, list(palette), b"")
    offset = len(header)
    length = len(data) if compression else stride * height
    header = header[:2] + struct.pack("<I", offset + length) + header[6:34] + \
        struct.pack("<I", length) + header[38:]
    with open(path, "wb") as f:
        f.write(header + data)
        f.truncate(size or offset + length)


def rle8_rows(width, height, colour=1):
    """Run-length data painting every row with `colour`, then the end of the bitmap."""
    row = b"".join(bytes([min(255, width - x), colour]) for x in range(0, width, 255))
    return (row + b"\x00\x00") * height + b"\x00\x01"


def write_raster_round_three(folder):
    """The raster files of the third attack: progressive JPEGs whose scans touch billions of
    blocks, and bitmaps that were held whole beside their pixels."""
    write(folder, "jpeg-65500-dc-every-block.jpg", progressive_jpeg(65500, 2, 4))
    write(folder, "jpeg-65500-60-ac-scans.jpg", progressive_jpeg(65500, 0, 60))
    write(folder, "jpeg-16384-200-scans.jpg", progressive_jpeg(16384, 1, 199))
    sparse_bmp(os.path.join(folder, "rle8-8000-sparse-511mb.bmp"), 8000, 8000, 8, 1,
               [0x000080, 0xFF0000], rle8_rows(8000, 8000), size=511 << 20)
    sparse_bmp(os.path.join(folder, "bmp-64-megapixels.bmp"), 8000, 8000, 24)
    sparse_bmp(os.path.join(folder, "bmp-6000x4000.bmp"), 6000, 4000, 24)


def words(*values):
    return struct.pack("<%dh" % len(values), *values)


def record_head(function, param_bytes, *first_words):
    """The head of a record whose parameters take PARAM_BYTES in all, beginning with
    FIRST_WORDS; the caller appends the rest."""
    return struct.pack("<IH", 3 + param_bytes // 2, function) + words(*first_words)


class Repeated:
    """A metafile as BEFORE (records, or the start of one), PIECE repeated COUNT times, then
    AFTER, then the end record: written whole, or as the fuzz targets' expanded input
    (tests/fuzz/targets/expand.h), which stands for the same file in a few kilobytes."""

    def __init__(self, before, piece, count, after, right, bottom, inch=96, objects=1):
        self.before, self.piece, self.count, self.after = before, piece, count, after
        body = len(before) + len(piece) * count + len(after) + 6
        header = struct.pack("<HHHIHIH", 1, 9, 0x0300, 9 + body // 2, objects, body // 2, 0)
        placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, right, bottom, inch, 0)
        checksum = 0
        for (word,) in struct.iter_unpack("<H", placeable[:20]):
            checksum ^= word
        self.head = placeable + struct.pack("<H", checksum) + header + before
        self.tail = after + record(0)

    def whole(self):
        return self.head + self.piece * self.count + self.tail

    def expanded(self):
        return expanded(self.head, self.piece, self.count, self.tail)


def region_scan(top, rects):
    """A region's scan one unit high at TOP of RECTS rectangles one unit wide, two apart."""
    xs = b"".join(struct.pack("<hh", 2 * k, 2 * k + 1) for k in range(rects))
    return words(2 * rects, top, top + 1) + xs + words(2 * rects)


def region_record(scans, scan_bytes):
    """The start of a CREATEREGION record of SCANS scans taking SCAN_BYTES."""
    return record_head(0x06FF, 22 + scan_bytes, 0, 6, 0, 0, 0, scans, 0, 0, 0, 2000, 2 * scans)


def region_clip(whole):
    """350,000 one-unit rectangles (350 scans of 1,000) selected as the clip, then a rectangle
    drawn through it: 1.4 MB. Whole, each scan has its own row; expanded, the scans repeat."""
    scan = region_scan(0, 1000)
    fill = (record(0x012C, (0,)) + record(0x02FC, (0, 0, 0xFF, 0)) + record(0x012D, (1,)) +
            record(0x041B, (700, 2000, 0, 0)))
    if whole:
        scans = b"".join(region_scan(2 * i, 1000) for i in range(350))
        return Repeated(region_record(350, len(scans)) + scans, b"", 0, fill, 2000, 700, 96, 2)
    return Repeated(region_record(350, 350 * len(scan)), scan, 350, fill, 2000, 700, 96, 2)


def region_unused():
    """16,000,000 rectangles (16,000 scans of 1,000) never selected: 64 MB."""
    scan = region_scan(0, 1000)
    return Repeated(region_record(16000, 16000 * len(scan)), scan, 16000, b"", 2000, 700)


def wide_pen_polygons():
    """1,000,000 points in a 4-unit box, in 40 polygons, drawn with a pen 200 units wide: 4 MB."""
    corners = struct.pack("<8h", 0, 0, 3, 0, 3, 3, 0, 3)
    before = (record(0x02FA, (0, 200, 0, 0, 0)) + record(0x012D, (0,)) +
              record_head(0x0538, 2 + 80 + 4_000_000, 40, *([25000] * 40)))
    return Repeated(before, corners, 250_000, b"", 100, 100)


def long_texts(whole):
    """32 million characters of text: whole, 1,000 EXTTEXTOUT of 32,000 bytes; expanded,
    32,000 of 1,000 bytes (32 MB either way)."""
    length, count = (32000, 1000) if whole else (1000, 32000)
    text = record(0x0A32, (10, 10, length, 0), b"W" * length)
    return Repeated(b"", text, count, b"", 400, 300)


def inverting_copies():
    """1,500 STRETCHDIB SRCINVERT of a 2 x 2 bitmap over the whole 1024 x 768 picture: 126 KB."""
    dib = bmp_file(2, 2, 24, 0, [], b"\xff\xff\xff\x00\x00\x00\x00\x00" * 2)[14:]
    copy = stretch_dib((0, 0, 1024, 768), (0, 0, 2, 2), dib, 0x00660046)
    return Repeated(b"", copy, 1500, b"", 1024, 768)


def large_bitmaps_shrunk():
    """50 STRETCHDIB of a blank 4600 x 4600 RLE8 bitmap onto 10 x 10: 3.7 KB."""
    copy = stretch_dib((0, 0, 10, 10), (0, 0, 4600, 4600), packed_rle_dib(4600, 4600, b"\x00\x01"))
    return Repeated(b"", copy, 50, b"", 10, 10)


def escape_padded(megabytes):
    """One rectangle, then an escape record of MEGABYTES."""
    pieces = megabytes * 256
    rectangle = record(0x041B, (90, 90, 10, 10))
    return Repeated(rectangle + record_head(0x0626, 4 + 4096 * pieces, 0x000F, 0), b"x" * 4096,
                    pieces, b"", 100, 100)


# The metafiles that took tens of seconds or gigabytes to play, with whether they are shown.
METAFILE_ROWS = [
    ("wmf-region-350k-clip.wmf", lambda: region_clip(True), True),
    ("wmf-region-16m-unused.wmf", region_unused, True),
    ("wmf-polypolygon-1m-pen-200.wmf", wide_pen_polygons, False),
    ("wmf-exttextout-32000-x1000.wmf", lambda: long_texts(True), False),
    ("wmf-srcinvert-x1500.wmf", inverting_copies, False),
    ("wmf-stretchdib-4600-rle8-x50.wmf", large_bitmaps_shrunk, False),
    # Read record by record without the escape: shown, its file never held.
    ("wmf-escape-500mb.wmf", lambda: escape_padded(500), True),
]

# Their expanded forms, as seeds of the player's fuzz target.
METAFILE_SEEDS = [
    ("region-350k-clip.expand", lambda: region_clip(False)),
    ("region-16m-unused.expand", region_unused),
    ("polypolygon-1m-pen-200.expand", wide_pen_polygons),
    ("exttextout-32m-characters.expand", lambda: long_texts(False)),
    ("srcinvert-x1500.expand", inverting_copies),
    ("stretchdib-4600-rle8-x50.expand", large_bitmaps_shrunk),
    ("escape-64mb.expand", lambda: escape_padded(64)),
]


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def frame_data(folder, name, picture, geometry):
    write(folder, name, ("%s\r\n%s\r\n2\r\n8388608\r\n" % (picture, geometry)).encode()
          + b"\r\n" * 9)


def main():
    if sys.argv[1] == "--metafile-seeds":
        for name, make in METAFILE_SEEDS:
            write(sys.argv[2], name, make().expanded())
        return
    if sys.argv[1] == "--metafiles":
        for name, make, _ in METAFILE_ROWS:
            write(sys.argv[2], name, make().whole())
        return
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    tiny = bmp_file(1, 1, 24, 0, [], b"\x00\x00\xff\x00")
    write(folder, "small.bmp", tiny)
    write(folder, "rle8-17mb.bmp", bmp_file(64, 64, 8, 1, [0x000080, 0xFF0000], past_row_runs()))
    write(folder, "rle8-67mb-wrap.bmp",
          bmp_file(64, 64, 8, 1, [0x000080, 0xFF0000], wrapping_deltas()))
    write(folder, "rle8-17mb-in-metafile.wmf",
          metafile([stretch_dib((0, 0, 96, 96), (0, 0, 64, 64), packed_rle_dib(64, 64, past_row_runs()))],
                   96, 96, 96))
    # 140 bytes: one StretchDIB of a 1 x 1 bitmap whose source rectangle is 32767 x 32767.
    write(folder, "stretchdib-32767.wmf",
          metafile([stretch_dib((0, 0, 96, 96), (0, 0, 32767, 32767), tiny[14:])], 96, 96, 96))
    write(folder, "bmp-67108864x1.bmp", bmp_file(67108864, 1, 8, 1, [0], b"\x00\x01"))
    write(folder, "bmp-16777221x3.bmp", bmp_file(16777221, 3, 8, 1, [0], b"\x00\x01"))
    # 8 million SaveDC records: 48 MB.
    write(folder, "savedc-8m.wmf", metafile([record(0x001E)] * 8_000_000, 96, 96, 96))
    # 5,000 rectangles drawn with R2_XORPEN over a 1024 x 768 picture: 70 KB.
    rng = random.Random(17)
    rects = [record(0x0104, (7,)), record(0x02FC, (0, 0x00FF, 0x0080, 0)), record(0x012D, (0,))]
    for _ in range(5000):
        l, t = rng.randrange(0, 900), rng.randrange(0, 650)
        rects.append(record(0x041B, (t + rng.randrange(50, 700), l + rng.randrange(50, 900), t, l)))
    write(folder, "xor-5000.wmf", metafile(rects, 1024, 768, 96))
    write(folder, "plain-5000.wmf", metafile(rects[1:], 1024, 768, 96))
    # 30 StretchDIBs of blank 8192 x 8192 bitmaps: 2 KB.
    blank = packed_rle_dib(8192, 8192, b"\x00\x01")
    write(folder, "stretchdib-blank-8192-x30.wmf",
          metafile([stretch_dib((0, 0, 96, 96), (0, 0, 8192, 8192), blank)] * 30, 96, 96, 96))
    write_raster_round_three(folder)
    for name, make, _ in METAFILE_ROWS:
        write(folder, name, make().whole())
    with open(os.path.join(folder, "sparse-2gb.bmp"), "wb") as f:
        f.write(b"BM")
        f.truncate(2 << 30)
    for name in sorted(os.listdir(folder)):
        if name.endswith((".bmp", ".wmf", ".jpg")) and name != "small.bmp":
            frame_data(folder, name + ".tzd", os.path.join(os.path.abspath(folder), name),
                       "10,10,100,100")
    # 70 bytes: a frame of 30000 x 30000 pixels.
    frame_data(folder, "frame-30000.tzd", os.path.join(os.path.abspath(folder), "small.bmp"),
               "0,0,30000,30000")


if __name__ == "__main__":
    main()
