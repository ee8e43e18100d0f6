#!/usr/bin/env python3
"""Writes the pictures that the Windows build's system codec tests decode into FOLDER, each
made by its own producer (ImageMagick, tiffcp, tiffset, cwebp, heif-enc): four quadrants of
40 x 30 pixels, the last transparent where the format has transparency, in files named .jpg
(the content decides, not the name); the same turned by an Exif orientation 6; an animation and
a TIFF of two pages; 400 x 300 pictures for the budget; a PNG declaring 100000 x 100000.

    tests/unit/windows/make_codec_fixtures.py FOLDER
"""

import os
import struct
import subprocess
import sys
import zlib

QUADRANTS = (0xFFE02010, 0xFF10E020, 0xFF2010E0, 0x00000000)  # 0xAARRGGBB, straight
OPAQUE = QUADRANTS[:3] + (0xFFF0F0F0,)
BLACK = (0xFF000000,) * 4
# A TIFF block whose first directory holds only the orientation 6, little-endian.
ORIENTATION_6 = b"II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0\0\0\0\0"


def write_pam(path, colours, width=40, height=30):
    rows = []
    for y in range(height):
        for x in range(width):
            p = colours[(0 if y < height // 2 else 2) + (0 if x < width // 2 else 1)]
            rows.append(struct.pack("BBBB", (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24))
    header = "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n" % (
        width, height)
    with open(path, "wb") as f:
        f.write(header.encode() + b"".join(rows))


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def main(folder):
    os.makedirs(folder, exist_ok=True)
    os.chdir(folder)
    write_pam("quadrants.pam", QUADRANTS)
    write_pam("opaque.pam", OPAQUE)
    write_pam("second.pam", BLACK)
    commands = [
        "convert quadrants.pam PNG32:quadrants.png && cp quadrants.png png.jpg",
        "convert opaque.pam PNG24:opaque.png",
        "convert quadrants.pam gif:gif.jpg",
        "convert quadrants.pam tiff:tiff.jpg",
        "convert opaque.pam o.tif && tiffcp -c lzw -r 4 o.tif tiff-lzw.jpg",
        "cwebp -quiet -lossless quadrants.png -o webp.jpg",
        "heif-enc -q 95 quadrants.png -o h.heic && mv h.heic heic.jpg",
        "heif-enc -A -q 95 quadrants.png -o a.avif && mv a.avif avif.jpg",
        "convert opaque.pam turned.tif && tiffset -s 274 6 turned.tif",
        "convert -delay 10 opaque.pam second.pam gif:animated.gif",
        "convert second.pam s.tif && tiffcp o.tif s.tif pages.tif",
        "convert -size 400x300 xc:#336699 big.png && convert big.png big.gif && "
        "convert big.png big.tif",
    ]
    for command in commands:
        subprocess.run(command, shell=True, check=True, stdout=subprocess.DEVNULL)
    with open("opaque.png", "rb") as f:
        png = f.read()
    # An eXIf chunk after the header chunk.
    with open("turned.png", "wb") as f:
        f.write(png[:33] + chunk(b"eXIf", ORIENTATION_6) + png[33:])
    # The header chunk of a PNG declaring 100000 x 100000 pixels.
    header = struct.pack(">II", 100000, 100000) + png[24:29]
    with open("huge.png", "wb") as f:
        f.write(png[:8] + chunk(b"IHDR", header) + png[33:])


if __name__ == "__main__":
    main(sys.argv[1])
