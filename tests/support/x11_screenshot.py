#!/usr/bin/env python3
"""Screenshots of an X11 window (or the whole screen) as exact RGB pixels, for tests.

Captured from outside the program with xwd (x11-apps), decoded here, so nothing else is needed:

    shot = capture(window_id, env)          # or capture("root", env)
    shot.pixel(640, 360) -> (r, g, b);  shot.colours() -> Counter;  shot.save_png("frame.png")

As a program: x11_screenshot.py WINDOW_ID|root OUT.png   (uses $DISPLAY)
"""

import collections
import os
import struct
import subprocess
import sys
import zlib

_HEADER_FIELDS = 25  # 32-bit big-endian words in an XWD header
_Z_PIXMAP = 2


class Screenshot:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, 3 per pixel, rows top to bottom

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def colours(self):
        """How many pixels have each (r, g, b)."""
        return collections.Counter(zip(self.rgb[0::3], self.rgb[1::3], self.rgb[2::3]))

    def save_png(self, path):
        rows = b"".join(b"\0" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 6))
                    + chunk(b"IEND", b""))


def _shift_and_width(mask):
    shift = (mask & -mask).bit_length() - 1
    return shift, (mask >> shift).bit_length()


def decode_xwd(data):
    """Decodes a true-colour ZPixmap XWD dump, the kind xwd writes for 24- and 32-bit visuals."""
    h = struct.unpack(">%dI" % _HEADER_FIELDS, data[:_HEADER_FIELDS * 4])
    header_size, version, pixmap_format = h[0], h[1], h[2]
    width, height, byte_order, bits_per_pixel, bytes_per_line = h[4], h[5], h[7], h[11], h[12]
    masks, ncolors = (h[14], h[15], h[16]), h[19]
    if version != 7 or pixmap_format != _Z_PIXMAP or bits_per_pixel not in (24, 32):
        raise ValueError("unsupported XWD dump: version %d, format %d, %d bits per pixel"
                         % (version, pixmap_format, bits_per_pixel))
    start = header_size + ncolors * 12
    pixel_bytes = bits_per_pixel // 8
    endian = "little" if byte_order == 0 else "big"
    channels = [_shift_and_width(m) for m in masks]
    out = bytearray(width * height * 3)
    if pixel_bytes == 4 and all(bits == 8 and shift % 8 == 0 for shift, bits in channels):
        # The usual case: each channel is one byte of the pixel, so whole rows move by slicing.
        offsets = [shift // 8 if endian == "little" else 3 - shift // 8 for shift, _ in channels]
        for y in range(height):
            row = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
            for c, offset in enumerate(offsets):
                out[y * width * 3 + c:(y + 1) * width * 3:3] = row[offset::4]
        return Screenshot(width, height, bytes(out))
    o = 0
    for y in range(height):
        row = data[start + y * bytes_per_line:start + y * bytes_per_line + width * pixel_bytes]
        for x in range(0, width * pixel_bytes, pixel_bytes):
            value = int.from_bytes(row[x:x + pixel_bytes], endian)
            for shift, bits in channels:
                c = (value >> shift) & ((1 << bits) - 1)
                out[o] = c if bits == 8 else c * 255 // ((1 << bits) - 1)
                o += 1
    return Screenshot(width, height, bytes(out))


def capture(window, env=None, timeout=30):
    """Captures a window by id (int or string), or "root" for the whole screen, on env's DISPLAY."""
    where = ["-root"] if window == "root" else ["-id", str(window)]
    dump = subprocess.run(["xwd", "-silent", *where], env=env, check=True, capture_output=True, timeout=timeout)
    return decode_xwd(dump.stdout)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: x11_screenshot.py WINDOW_ID|root OUT.png")
    capture(sys.argv[1], dict(os.environ)).save_png(sys.argv[2])
