#!/usr/bin/python3
"""Puts the web site together from the linked game and the page's own files.

usage: make_site.py BUILT PAGE LATER ICONS SITE

BUILT holds velmora.js, velmora.wasm and velmora.data as the linker wrote them; PAGE the page's
sources (index.html, loader.js, sw.js); LATER the files the page fetches after the first frame
(the sounds and music, by their path in the game's file system); ICONS the app's icons. SITE is made anew:

- every file but the page, its manifest and its service worker is named by its content
  (velmora.0123456789abcdef.wasm), so a host may keep it for a year and two builds never mix;
- index.html gets the table of those names and sizes and the loader written into it;
- sw.js gets the site's version (a hash of every file) and the list of files it keeps offline;
- each file that compresses is written beside itself as NAME.br and NAME.gz.
"""
import hashlib
import json
import pathlib
import shutil
import subprocess
import sys

THEME = '#14171f'
# Pictures and sounds are compressed already: brotli and gzip only make them larger.
COMPRESSED_ALREADY = {'.png', '.jpg', '.webp', '.mp3'}
ICONS = [
    # file, size, purpose
    ('icon-192.png', 192, 'any'),
    ('icon-512.png', 512, 'any'),
    ('icon-maskable-512.png', 512, 'maskable'),
]


class SiteError(Exception):
    pass


def content_hash(data):
    return hashlib.sha256(data).hexdigest()[:16]


def hashed_copy(source, site, folder=''):
    """Copies source into site under a name carrying its content hash; returns that name."""
    data = source.read_bytes()
    name = f'{folder}{source.stem}.{content_hash(data)}{source.suffix}'
    target = site / name
    target.parent.mkdir(parents=True, exist_ok=True)
    target.write_bytes(data)
    return name


def manifest(icons):
    return {
        'name': 'Velmora',
        'short_name': 'Velmora',
        'description': 'A tile-connection puzzle game',
        'start_url': './',
        'scope': './',
        'display': 'fullscreen',
        'orientation': 'portrait',
        'background_color': THEME,
        'theme_color': THEME,
        'icons': [{'src': icons[name], 'sizes': f'{size}x{size}', 'type': 'image/png',
                   'purpose': purpose} for name, size, purpose in ICONS],
    }


def fill(template, marker, text):
    if marker not in template:
        raise SiteError(f'the page has no {marker!r} to fill')
    return template.replace(marker, text)


def compress(site):
    for path in sorted(p for p in site.rglob('*') if p.is_file()):
        if path.suffix in COMPRESSED_ALREADY:
            continue
        subprocess.run(['brotli', '-f', '-q', '11', '-o', f'{path}.br', str(path)], check=True)
        subprocess.run(['gzip', '-f', '-k', '-n', '-9', str(path)], check=True)


def main(argv):
    if len(argv) != 6:
        raise SiteError('usage: make_site.py BUILT PAGE LATER ICONS SITE')
    built, page, later, icon_dir, site = (pathlib.Path(a) for a in argv[1:])
    shutil.rmtree(site, ignore_errors=True)
    site.mkdir(parents=True)

    files = {name: hashed_copy(built / name, site)
             for name in ('velmora.js', 'velmora.wasm', 'velmora.data')}
    sizes = {name: (built / name).stat().st_size for name in files}
    later_files = {f'/data/{p.relative_to(later).as_posix()}': hashed_copy(p, site, 'sound/')
                   for p in sorted(later.rglob('*')) if p.is_file()}
    icons = {name: hashed_copy(icon_dir / name, site, 'icons/')
             for name in [i[0] for i in ICONS] + ['apple-touch-icon.png', 'favicon.png']}

    (site / 'manifest.webmanifest').write_text(json.dumps(manifest(icons), indent=1) + '\n',
                                               encoding='utf-8')
    # The version names every file the page may use, so that any change makes a new one.
    version = hashlib.sha256()
    for path in sorted(p for p in site.rglob('*') if p.is_file()):
        version.update(path.relative_to(site).as_posix().encode() + b'\0' + path.read_bytes())
    loader = (page / 'loader.js').read_text(encoding='utf-8')
    table = {'version': version.hexdigest()[:16], 'files': files, 'sizes': sizes,
             'later': later_files}
    head = '\n'.join([
        f'<link rel="icon" type="image/png" sizes="32x32" href="{icons["favicon.png"]}">',
        f'<link rel="apple-touch-icon" href="{icons["apple-touch-icon.png"]}">',
        '<link rel="manifest" href="manifest.webmanifest">',
    ])
    html = (page / 'index.html').read_text(encoding='utf-8')
    html = fill(html, '<link rel="icon" href="data:,">', head)
    html = fill(html, '<script src="loader.js"></script>',
                f'<script>\nvar velmoraSite = {json.dumps(table)};\n{loader}</script>')
    (site / 'index.html').write_text(html, encoding='utf-8')

    # The page itself is kept as './', the address a launch from the home screen opens.
    offline = ['./', 'manifest.webmanifest'] + sorted(
        p.relative_to(site).as_posix() for p in site.rglob('*')
        if p.is_file() and p.name not in ('index.html', 'manifest.webmanifest'))
    worker = (page / 'sw.js').read_text(encoding='utf-8')
    worker = fill(worker, "'__VERSION__'", json.dumps(table['version']))
    worker = fill(worker, '[/* __FILES__ */]', json.dumps(offline))
    (site / 'sw.js').write_text(worker, encoding='utf-8')
    compress(site)


if __name__ == '__main__':
    try:
        main(sys.argv)
    except (SiteError, subprocess.CalledProcessError, OSError) as error:
        print(f'make_site: {error}', file=sys.stderr)
        sys.exit(1)
