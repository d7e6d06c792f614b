#!/usr/bin/python3
"""Makes the web build's small forms of the data folder's big files.

usage: web_assets.py DATA PACKAGE LATER

- fonts: each font of DATA/fonts, cut down to the characters the game's texts use in every
  language (and printable ASCII, for the texts written in the code); fails, naming the text, when
  a text needs a character the cut font does not have;
- backgrounds: DATA/bg_N.png as PACKAGE/bg_N.jpg;
- the atlas: DATA/GameAtlas.png as a near-lossless PACKAGE/GameAtlas.webp, its frame list naming it;
- sounds and music: DATA/Sound/*.mp3 into LATER/Sound, fetched by the page after the first frame.
"""
import json
import pathlib
import shutil
import subprocess
import sys

from fontTools.ttLib import TTFont

JPEG_QUALITY = '85'
ASCII = ''.join(chr(c) for c in range(0x20, 0x7f))


class AssetError(Exception):
    pass


def texts(value, where):
    """Yields (where, text) for every string inside a JSON value."""
    if isinstance(value, str):
        yield where, value
    elif isinstance(value, dict):
        for key, inner in value.items():
            yield from texts(inner, f'{where}.{key}')
    elif isinstance(value, list):
        for index, inner in enumerate(value):
            yield from texts(inner, f'{where}[{index}]')


def needed_characters(data):
    """Every character a text of the game may show, with one place that uses it."""
    needed = {c: 'the characters of the code' for c in ASCII}
    for path in sorted((data / 'i18n').glob('*.json')):
        for where, text in texts(json.loads(path.read_text(encoding='utf-8')), path.name):
            for c in text:
                if c not in '\n\t':
                    needed.setdefault(c, where)
    return needed


def check_font(font_path, needed):
    """Fails when the font lacks a character a text needs."""
    cmap = TTFont(font_path).getBestCmap()
    missing = [(c, where) for c, where in needed.items() if ord(c) not in cmap]
    if missing:
        lines = [f'  U+{ord(c):04X} {c!r} used by {where}' for c, where in sorted(missing)]
        raise AssetError(f'{font_path.name} lacks characters the texts need:\n' + '\n'.join(lines))


def subset_fonts(data, package):
    needed = needed_characters(data)
    text_file = package / 'subset-characters.txt'
    text_file.write_text(''.join(sorted(needed)), encoding='utf-8')
    (package / 'fonts').mkdir(parents=True, exist_ok=True)
    try:
        for font in sorted((data / 'fonts').glob('*.ttf')):
            out = package / 'fonts' / font.name
            subprocess.run(['pyftsubset', str(font), f'--text-file={text_file}',
                            f'--output-file={out}', '--layout-features=*', '--no-hinting',
                            '--desubroutinize', '--drop-tables+=FFTM'], check=True)
            check_font(out, needed)
    finally:
        text_file.unlink()


def backgrounds(data, package):
    for picture in sorted(data.glob('bg_*.png')):
        pixels = subprocess.run(['convert', str(picture), 'ppm:-'], check=True,
                                capture_output=True).stdout
        jpeg = subprocess.run(['cjpeg', '-quality', JPEG_QUALITY, '-optimize', '-progressive'],
                              input=pixels, check=True, capture_output=True).stdout
        (package / picture.with_suffix('.jpg').name).write_bytes(jpeg)


def atlas(data, package):
    # Near-lossless: no pixel moves by more than a few levels (53 dB PSNR over the atlas), and
    # the atlas, most of what the first frame waits for, is a fifth smaller than lossless.
    subprocess.run(['cwebp', '-quiet', '-lossless', '-near_lossless', '60', '-exact', '-z', '9',
                    str(data / 'GameAtlas.png'), '-o', str(package / 'GameAtlas.webp')], check=True)
    frames = json.loads((data / 'GameAtlas.json').read_text(encoding='utf-8'))
    frames['meta']['image'] = 'GameAtlas.webp'
    (package / 'GameAtlas.json').write_text(json.dumps(frames), encoding='utf-8')


def sounds(data, later):
    shutil.rmtree(later, ignore_errors=True)
    (later / 'Sound').mkdir(parents=True)
    for track in sorted((data / 'Sound').glob('*.mp3')):
        shutil.copy(track, later / 'Sound' / track.name)


def main(argv):
    if len(argv) != 4:
        raise AssetError('usage: web_assets.py DATA PACKAGE LATER')
    data, package, later = (pathlib.Path(a) for a in argv[1:])
    subset_fonts(data, package)
    backgrounds(data, package)
    atlas(data, package)
    sounds(data, later)


if __name__ == '__main__':
    try:
        main(sys.argv)
    except (AssetError, subprocess.CalledProcessError, OSError) as error:
        print(f'web_assets: {error}', file=sys.stderr)
        sys.exit(1)
