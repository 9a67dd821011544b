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


# PCX files: 128-byte header, run-length coded lines, 0Ch and 256 colours.
def pcx(width, height, data, bytes_per_line=None):
    bpl = width + (width & 1) if bytes_per_line is None else bytes_per_line
    head = bytearray(128)
    head[0], head[1], head[2], head[3] = 10, 5, 1, 8
    struct.pack_into("<HHHHHH", head, 4, 0, 0, width - 1, height - 1, 72, 72)
    head[65] = 1
    struct.pack_into("<H", head, 66, bpl)
    palette = b"\x0c" + bytes((i * 7) & 0xFF for i in range(768))
    return bytes(head) + bytes(data) + palette


def pcx_seeds():
    put("pcx_file", "tiny", pcx(3, 2, [1, 2, 3, 0, 0xC4, 9, 0xC1, 0xC5]))
    put("pcx_file", "run_across_lines", pcx(2, 3, [0xC6, 7]))
    put("pcx_file", "ends_early", pcx(8, 8, [0xC2, 1]))
    put("pcx_file", "vast", pcx(65535, 65535, [0xC0, 1], bytes_per_line=65535))
    # The longest runs (63, then 17), and an odd width's padding byte.
    put("pcx_file", "long_runs", pcx(40, 2, [0xFF, 3, 0xD1, 4]))
    put("pcx_file", "padded", pcx(5, 2, [1, 2, 3, 4, 5, 0x77, 0xC5, 6, 0]))
    # Three planes of 8 bits, as a 24-bit PCX: no 256-colour file.
    three = bytearray(pcx(2, 1, [1, 2, 3, 4, 5, 6]))
    three[65] = 3
    put("pcx_file", "three_planes", bytes(three))


# Picture program files: an MZ header of 64 bytes, then the image with the
# header fields at their offsets and the picture data from 0F80h.
def picture_exe(width, height, bytes_per_line, planes, encoding, data):
    image = bytearray(0x0F80)
    struct.pack_into("<HHHHH", image, 0x0B, width, height, bytes_per_line, planes, encoding)
    image[0x036E:0x0370] = b"\xff\xff"
    image += bytes(data)
    length = 64 + len(image)
    pages, last = (length + 511) // 512, length % 512
    head = bytearray(64)
    struct.pack_into("<2sHHHH", head, 0, b"MZ", last, pages, 0, 4)
    return bytes(head) + bytes(image)


def picture_image_seeds():
    put("picture_image", "coded_4x2", picture_exe(4, 2, 4, 8, 2, [0xC4, 5, 1, 2, 0xC2, 3]))
    put("picture_image", "raw_3x2", picture_exe(3, 2, 3, 8, 0, [1, 2, 3, 4, 5, 6]))
    put("picture_image", "planar", picture_exe(16, 2, 2, 4, 2, [0xC8, 1]))


# Article sources for the data file builder: a kind byte (even text, odd
# ANSI), then the source.
def datafile_source_seeds():
    put("datafile_source", "text", b"\x00" + "Soup of the day\r\n\r\n  ☺ stir ░▒▓ until done\n".encode())
    put("datafile_source", "text_control", b"\x00tab\there\n")
    put("datafile_source", "text_long_line", b"\x00" + b"x" * 68 + b"\n")
    put("datafile_source", "ansi", b"\x01\x1b[2J\x1b[1;33;44mHEADLINE\x1b[0m\r\n\x1b[5;10Hhere")
    # As an ANSI editor saves a page: the end of file, then a SAUCE record.
    sauce = b"SAUCE00" + b"Seed page".ljust(35) + b"Fenmoor".ljust(20) + b"sQuALoRiX".ljust(20) + b"19930601"
    sauce += (4).to_bytes(4, "little") + bytes([1, 1]) + (80).to_bytes(2, "little") + (25).to_bytes(2, "little")
    sauce += bytes(4) + bytes([0, 0]) + b"IBM VGA".ljust(22, b"\x00")
    put("datafile_source", "ansi_sauce", b"\x01here\x1a" + sauce)


def page_seeds():
    # The painter: a profile byte (vga, ega, cga, hercules, mono, none by
    # value mod 6); Width, Height, BytesPerLine, Planes, Encoding; data.
    def paint(profile, width, height, bpl, planes, encoding, data):
        return bytes([profile]) + struct.pack("<HHHHH", width, height, bpl, planes, encoding) + bytes(data)
    put("picture_paint", "vga_coded", paint(0, 320, 200, 320, 8, 2, [0xFF, 1, 0xFF, 2, 0xC2, 3] * 20))
    put("picture_paint", "vga_raw", paint(0, 8, 4, 8, 8, 0, range(32)))
    put("picture_paint", "ega_planes", paint(1, 640, 350, 80, 4, 2, [0xFF, 0x55] * 30))
    put("picture_paint", "cga", paint(2, 640, 200, 80, 1, 2, [0xFF, 0xAA] * 30))
    put("picture_paint", "hercules", paint(3, 720, 348, 90, 1, 0, [0x0F] * 200))
    put("picture_paint", "zero_height", paint(0, 320, 0, 320, 8, 2, [0xC0, 1, 5]))
    put("picture_paint", "negative_bytes", paint(1, 65535, 10, 0x8000, 3, 2, [0xC1, 1]))


# ANSI page shows: a mode byte (bit 0 wide offsets, bit 1 an extended key),
# the range, then the data file.
def page_show(start, end, content, wide=False, extended=False):
    mode = (1 if wide else 0) | (2 if extended else 0)
    head = struct.pack("<Bii", mode, start, end) if wide else struct.pack("<Bhh", mode, start, end)
    return head + content


def ansi_page_seeds():
    esc = b"\x1b"
    page_bytes = b"junk" + esc + b"[2J" + esc + b"[1;33;44mHELLO" + esc + b"[0m\r\nthere"
    put("ansi_page", "whole", page_show(4, len(page_bytes) - 1, page_bytes))
    put("ansi_page", "extended_key", page_show(0, 3, page_bytes, extended=True))
    put("ansi_page", "past_the_end", page_show(10, 400, page_bytes))
    put("ansi_page", "reversed", page_show(9, 2, page_bytes))
    put("ansi_page", "longer_than_buffer", page_show(0, 20000, b"x" * 16010, wide=True))
    put("ansi_page", "negative_start", page_show(-3, 5, page_bytes, wide=True))


# Presenter screens: a mode byte (bit 0 seven bits, bit 1 24-bit colour,
# bit 2 no erase), then changes of three bytes (cell number low byte; its
# high bits with the attribute's background and blink; the character);
# cell 4095 presents, 4094 forgets the terminal.
def change(cell, char, high=0x10):
    return bytes([cell & 0xFF, high | (cell >> 8), char])


PRESENT = change(4095, 0, 0x0F)[:2] + b"\x00"
FORGET = change(4094, 0, 0x0F)[:2] + b"\x00"


def presenter_seeds():
    put("terminal_presenter", "utf8_empty", b"\x00")
    frame = b"".join(change(c, ch) for c, ch in ((0, 0xC9), (1, 0xCD), (2, 0xBE), (81, 0xB0), (82, 0x9B)))
    put("terminal_presenter", "seven_bit_frame", b"\x01" + frame + PRESENT + change(3, 0xBC) + PRESENT)
    put("terminal_presenter", "truecolor_forget", b"\x02" + change(0, ord("A")) + FORGET + PRESENT)


if __name__ == "__main__":
    presenter_seeds()
    screen_image_seeds()
    png_seeds()
    ansi_seeds()
    text_seeds()
    terminal_key_seeds()
    pcx_seeds()
    picture_image_seeds()
    datafile_source_seeds()
    page_seeds()
    ansi_page_seeds()
