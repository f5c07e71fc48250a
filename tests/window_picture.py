#!/usr/bin/env python3
"""Compares a part of a window, as xwd dumped it, with a PNG file, pixel for pixel.

  window_picture.py WINDOW.xwd LEFT TOP PICTURE.png       the part at LEFT, TOP as large as the PNG
  window_picture.py WINDOW.xwd LEFT TOP WIDTH HEIGHT --lit   that part has a pixel other than black
  window_picture.py WINDOW.xwd --scaled PICTURE.png [SKIP_TOP SKIP_BOTTOM]
      the whole window is the PNG scaled up by whole numbers across and down, each of its pixels
      a block of one colour; rows SKIP_TOP to SKIP_BOTTOM - 1 of the PNG are not compared
  window_picture.py WINDOW.xwd LEFT TOP WIDTH HEIGHT --scanlines PLAIN.xwd EVERY
      that part is PLAIN's but for the monitor's look: every EVERYth row (the last of each EVERY)
      keeps 160/256 of each colour's light, to the nearest; it prints the light kept, measured.
      Both pictures may be PNG files instead (F12's screenshots).

Exit status 0 when it holds, 1 with the first difference (or an all-black part) on stdout.
Only the standard library: the window tests must not need an image package.
"""

import struct
import sys
import zlib


def read_xwd(path):
    """(width, height, rows) of a ZPixmap dump of 32 bits a pixel; each row as RGB bytes."""
    data = open(path, 'rb').read()
    order = '>'
    header_size = struct.unpack_from('>I', data)[0]
    if header_size > len(data) or header_size < 100:
        order = '<'
    fields = struct.unpack_from(order + '25I', data)
    header_size, _, pixmap_format, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    colours = fields[19]
    if pixmap_format != 2 or bits_per_pixel != 32 or any(m not in (0xFF, 0xFF00, 0xFF0000) for m in masks):
        raise SystemExit(f'{path}: not a ZPixmap dump of 8 bits a colour in 32-bit pixels')
    start = header_size + 12 * colours
    # Where each colour's byte stands within a pixel, by the dump's byte order.
    places = [(mask.bit_length() - 1) // 8 for mask in masks]
    if byte_order == 1:
        places = [3 - place for place in places]
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * 4]
        rgb = bytearray(3 * width)
        for channel, place in enumerate(places):
            rgb[channel::3] = line[place::4]
        rows.append(bytes(rgb))
    return width, height, rows


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def read_png(path):
    """(width, height, rows) of an 8-bit palette or RGB PNG; each row as RGB bytes."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'{path}: not a PNG file')
    at, chunks, palette = 8, b'', []
    while at < len(data):
        length, kind = struct.unpack_from('>I4s', data, at)
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour_type, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = [bytes(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            chunks += body
    if depth != 8 or colour_type not in (2, 3) or interlace:
        raise SystemExit(f'{path}: only 8-bit palette or RGB pictures, not interlaced')
    step = 3 if colour_type == 2 else 1
    raw = zlib.decompress(chunks)
    stride = width * step
    previous = bytearray(stride)
    rows = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride if kind else 0):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            line[i] = (line[i] + (0, left, up, (left + up) // 2, paeth(left, up, corner))[kind]) & 255
        previous = line
        rows.append(b''.join(palette[index] for index in line) if colour_type == 3 else bytes(line))
    return width, height, rows


def compare_scaled(window_width, window_height, window, arguments):
    width, height, picture = read_png(arguments[0])
    skipped = range(int(arguments[1]), int(arguments[2])) if len(arguments) == 3 else range(0)
    across, down = window_width // width, window_height // height
    if across < 1 or down < 1 or across * width != window_width or down * height != window_height:
        print(f'the window ({window_width}x{window_height}) is no whole-number enlargement of '
              f'the picture ({width}x{height})')
        return 1
    for y in range(height):
        if y in skipped:
            continue
        enlarged = b''.join(picture[y][3 * x:3 * x + 3] * across for x in range(width))
        for part in range(down):
            row = window[y * down + part]
            if row != enlarged:
                x = next(x for x in range(width * across) if row[3 * x:3 * x + 3] != enlarged[3 * x:3 * x + 3])
                print(f'first difference at x {x // across}, y {y} of the picture (window {x}, '
                      f'{y * down + part}): window {tuple(row[3 * x:3 * x + 3])}, '
                      f'picture {tuple(enlarged[3 * x:3 * x + 3])}')
                return 1
    return 0


def scanlines(window, plain, left, top, width, height, every):
    """0 when `window` is `plain` with every `every`th row of the part darkened, else 1."""
    dark_light = plain_light = 0
    for y in range(top, top + height):
        row = window[y][3 * left:3 * (left + width)]
        expected = plain[y][3 * left:3 * (left + width)]
        if (y - top) % every == every - 1:
            dark_light += sum(row)
            plain_light += sum(expected)
            expected = bytes((value * 160 + 128) >> 8 for value in expected)
        if row != expected:
            x = next(x for x in range(width) if row[3 * x:3 * x + 3] != expected[3 * x:3 * x + 3])
            print(f'first difference at x {x}, y {y - top}: window {tuple(row[3 * x:3 * x + 3])}, '
                  f'expected {tuple(expected[3 * x:3 * x + 3])}')
            return 1
    if not plain_light:
        print('the part is all black')
        return 1
    print(f'the dark rows keep {dark_light / plain_light:.3f} of their light')
    return 0


def read_picture(path):
    return read_png(path) if path.endswith('.png') else read_xwd(path)


def main(arguments):
    window_width, window_height, window = read_picture(arguments[0])
    if arguments[1] == '--scaled':
        return compare_scaled(window_width, window_height, window, arguments[2:])
    left, top = int(arguments[1]), int(arguments[2])
    if len(arguments) == 8 and arguments[5] == '--scanlines':
        _, _, plain = read_picture(arguments[6])
        return scanlines(window, plain, left, top, int(arguments[3]), int(arguments[4]),
                         int(arguments[7]))
    if arguments[-1] == '--lit':
        width, height = int(arguments[3]), int(arguments[4])
        for y in range(top, top + height):
            if window[y][3 * left:3 * (left + width)].strip(b'\0'):
                return 0
        print(f'the part {width}x{height} at {left},{top} is all black')
        return 1
    width, height, picture = read_png(arguments[3])
    if left + width > window_width or top + height > window_height:
        print(f'the window ({window_width}x{window_height}) does not hold the picture '
              f'({width}x{height}) at {left},{top}')
        return 1
    for y in range(height):
        row = window[top + y][3 * left:3 * (left + width)]
        if row != picture[y]:
            x = next(x for x in range(width) if row[3 * x:3 * x + 3] != picture[y][3 * x:3 * x + 3])
            print(f'first difference at x {x}, y {y}: window {tuple(row[3 * x:3 * x + 3])}, '
                  f'picture {tuple(picture[y][3 * x:3 * x + 3])}')
            return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
