#!/usr/bin/env python3
"""Writes the binary seed inputs of the fuzz targets into fuzz/corpus/.

The text seeds (art sources, key scripts, UTF-8 text) are written by hand
and committed as they are; this script makes the ones a person cannot type.
Run it from anywhere; it only ever rewrites the files it names.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


# Packed screen images: two bytes of stated length, then the byte code.
def image(body, length=None):
    n = len(body) if length is None else length
    return struct.pack("<H", n) + bytes(body)


def screen_image_seeds():
    put("screen_image", "every_code", image([14, 17, 27, ord("A"), 25, 3, 26, 4, 0xDB, 24, 28, 31, 26, 2, 0, 27, 0x7F]))
    put("screen_image", "row_spill", image([ord("x")] * 100 + [24, 7, ord("a")]))
    put("screen_image", "run_cut_short", image([7, 26, 5]))
    put("screen_image", "length_shorter", image([9, ord("a"), 25, 255, ord("b")], length=3))
    put("screen_image", "past_the_end", image([24] * 24 + [26, 255, ord("#"), 25, 255]))


# PNG files: a chunk writer and a few small pictures of different kinds.
def chunk(kind, payload):
    body = kind + payload
    return struct.pack(">I", len(payload)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, colour_type, rows, palette=None, interlace=0):
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace))
    if palette is not None:
        out += chunk(b"PLTE", b"".join(struct.pack("BBB", *c) for c in palette))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    out += chunk(b"IDAT", zlib.compress(raw))
    out += chunk(b"IEND", b"")
    return out


def png_seeds():
    pal = [(0, 0, 0), (255, 85, 85), (85, 255, 85), (85, 85, 255)]
    put("png_file", "palette_4x3", png(4, 3, 8, 3, [[0, 1, 2, 3], [3, 2, 1, 0], [1, 1, 2, 2]], pal))
    put("png_file", "palette_2bit", png(8, 2, 2, 3, [[0b00011011, 0b11100100], [0xFF, 0x00]], pal))
    put("png_file", "rgb_3x2", png(3, 2, 8, 2, [[255, 0, 0, 0, 255, 0, 0, 0, 255], [9, 9, 9, 200, 100, 50, 0, 0, 0]]))
    put("png_file", "rgba_2x2", png(2, 2, 8, 6, [[1, 2, 3, 255, 4, 5, 6, 0], [7, 8, 9, 128, 1, 2, 3, 255]]))
    put("png_file", "gray_1bit", png(8, 1, 1, 0, [[0b10101010]]))
    put("png_file", "index_past_palette", png(2, 1, 8, 3, [[0, 9]], pal[:2]))
    put("png_file", "huge_dimensions", png(1000000, 1000000, 8, 3, [[0, 1]], pal))
    put("png_file", "interlaced", png(3, 3, 8, 0, [[0, 128, 255]] * 3, interlace=1))


# ANSI pages: two bytes of stated count, then the page.
def page(text, count=None):
    body = text.encode("latin-1")
    n = len(body) if count is None else count
    return struct.pack("<H", n) + body


def ansi_seeds():
    esc = "\x1b"
    put("ansi_render", "colours", page(esc + "[0;1;33;44mHELLO" + esc + "[5;44m!" + esc + "[m\r\n" + esc + "[32mgreen"))
    put("ansi_render", "moves", page(esc + "[5;10Hx" + esc + "[;10Hy" + esc + "[5;H" + esc + "[3A" + esc + "[$10B"
                                     + esc + "[256C" + esc + "[1000D" + esc + "[s" + esc + "[u" + esc + "[K" + esc + "[2J"))
    put("ansi_render", "odd_sequences", page(esc + esc + "[1m" + esc + "(B" + esc + "[?7h" + esc + "[1\r;31m\x1a\x08\t"
                                             + esc + "[ 5A" + esc + "[5 A" + esc + "[" + esc + "[1;2;3;4;5;6;7;8;9;10;11;12;13;14;15;16;17m"))
    put("ansi_render", "scrolling", page(("line\r" * 30) + esc + "[30B" + ("x" * 90)))
    put("ansi_render", "count_short", page(esc + "[31mred" + esc + "[", count=4))


# Text articles: mode 0 (two 16-bit offsets) or 1 (two 32-bit ones), then
# the data file's content.
def article(start, end, content, wide=False):
    head = struct.pack("<Bii", 1, start, end) if wide else struct.pack("<Bhh", 0, start, end)
    return head + content


def text_seeds():
    body = b"AB\r\nC\r\n" + b"x" * 75 + b"\x0e" + b"tab\there\x0cff\n\n"
    put("text_lines", "small_article", article(2, len(body) - 1, b"..." + body))
    put("text_lines", "empty_range", article(5, 5, b"0123456789"))
    put("text_lines", "reversed_range", article(8, 2, b"0123456789"))
    put("text_lines", "past_the_end", article(3, 4000, b"short\rfile"))
    put("text_lines", "many_lines", article(0, 600, b"\r" * 300))
    put("text_lines", "negative_start", article(-5, 30, b"abc\rdef", wide=True))
    put("text_lines", "huge_end", article(1, 0x7FFFFFFF, b"abc\rdef", wide=True))


# Terminal input: reads of (header: 2 ms steps since the last read, top bit
# for "input went idle after it"; length; bytes).
def reads(*parts):
    out = b""
    for steps, idle, data in parts:
        out += bytes([(steps & 0x7F) | (0x80 if idle else 0), len(data)]) + data
    return out


def terminal_key_seeds():
    put("terminal_keys", "arrows", reads((1, False, b"\x1b[A\x1b[B"), (1, True, b"\x1bOC\x1bOD"), (5, False, b"\x1b[1;5H\x1b[4~")))
    put("terminal_keys", "lone_esc", reads((1, True, b"\x1b"), (20, True, b""), (1, False, b"\x1b\x1b[6~")))
    put("terminal_keys", "text", reads((1, False, "é☺ abc\r\n\n\x7f\x00".encode()), (1, True, b"\xe2\x94")))
    put("terminal_keys", "strings", reads((1, False, b"\x1b]0;title\x07\x1bP1$r\x1b\\x"), (1, True, b"\x1b[[A\x1b[200~paste\x1b[201~")))
    put("terminal_keys", "flood", reads(*[(0, False, b"\x1b[C\r" * 60)] * 4))


if __name__ == "__main__":
    screen_image_seeds()
    png_seeds()
    ansi_seeds()
    text_seeds()
    terminal_key_seeds()
