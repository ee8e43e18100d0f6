#!/usr/bin/env python3
"""Writes the hostile pictures and frame data files that were once found to crash, exhaust or
freeze the program into FOLDER (they are large: about 190 MB in all, and one sparse file of
2 GB that takes no space). tests/hostile/measure.py restores each through the real program.

    tests/hostile/make_hostile.py FOLDER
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


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def frame_data(folder, name, picture, geometry):
    write(folder, name, ("%s\r\n%s\r\n2\r\n8388608\r\n" % (picture, geometry)).encode()
          + b"\r\n" * 9)


def main():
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
    with open(os.path.join(folder, "sparse-2gb.bmp"), "wb") as f:
        f.write(b"BM")
        f.truncate(2 << 30)
    for name in sorted(os.listdir(folder)):
        if name.endswith((".bmp", ".wmf")) and name != "small.bmp":
            frame_data(folder, name + ".tzd", os.path.join(os.path.abspath(folder), name),
                       "10,10,100,100")
    # 70 bytes: a frame of 30000 x 30000 pixels.
    frame_data(folder, "frame-30000.tzd", os.path.join(os.path.abspath(folder), "small.bmp"),
               "0,0,30000,30000")


if __name__ == "__main__":
    main()
