// The web build's asset step on a small data folder of its own: the fonts it cuts hold every
// character the texts use, and a text needing one the font lacks stops the build, named.
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {afterEach, beforeEach, describe, test} from 'node:test';
import {fileURLToPath} from 'node:url';

const repository = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..');
const tool = path.join(repository, 'src/platform/web/web_assets.py');
const dejavu = '/usr/share/fonts/truetype/dejavu';

let root;

// A data folder as the desktop build writes it, with the texts given.
function dataFolder(texts) {
  const data = path.join(root, 'data');
  for (const folder of ['fonts', 'i18n', 'Sound'])
    fs.mkdirSync(path.join(data, folder), {recursive: true});
  for (const font of ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']) {
    fs.copyFileSync(path.join(dejavu, font), path.join(data, 'fonts', font));
  }
  for (const [name, content] of Object.entries(texts)) {
    fs.writeFileSync(path.join(data, 'i18n', name), JSON.stringify(content));
  }
  for (const picture of ['bg_0.png', 'GameAtlas.png']) {
    spawnSync('convert', ['-size', '8x8', 'xc:#3a6ea5', path.join(data, picture)]);
  }
  fs.writeFileSync(
      path.join(data, 'GameAtlas.json'),
      JSON.stringify({frames: {}, meta: {image: 'GameAtlas.png'}}));
  fs.writeFileSync(path.join(data, 'Sound', 'bgm_theme_1.mp3'), 'music');
  fs.writeFileSync(path.join(data, 'Sound', 'input_common.mp3'), 'effect');
  return data;
}

function run(data) {
  const result = spawnSync(
      '/usr/bin/python3', [tool, data, path.join(root, 'package'), path.join(root, 'later')],
      {encoding: 'utf8'});
  return {code: result.status, stderr: result.stderr};
}

// The characters a font maps, read by fonttools itself.
function charactersOf(font) {
  const result = spawnSync(
      '/usr/bin/python3',
      [
        '-c',
        'import sys; from fontTools.ttLib import TTFont; ' +
            'print("".join(sorted(chr(c) for c in TTFont(sys.argv[1]).getBestCmap())))',
        font
      ],
      {encoding: 'utf8'});
  return result.stdout.replace(/\n$/, '');
}

beforeEach(() => {
  root = fs.mkdtempSync(path.join(os.tmpdir(), 'velmora-assets-'));
  fs.mkdirSync(path.join(root, 'package'));
});

afterEach(() => fs.rmSync(root, {recursive: true, force: true}));

describe('the web build\'s assets', () => {
  test('the cut fonts hold every character of every language and little else', () => {
    const data = dataFolder({
      'ru.json': {start: 'Нажмите, чтобы начать', nested: {list: ['Ёлка']}},
      'fr.json': {title: 'Écran d\u2019accueil…'},
      'stage_titles.json': {'1': {de: 'Straße'}},
    });
    assert.deepEqual(run(data), {code: 0, stderr: ''});
    for (const font of ['DejaVuSans.ttf', 'DejaVuSans-Bold.ttf']) {
      const cut = path.join(root, 'package', 'fonts', font);
      const held = charactersOf(cut);
      for (const c of 'НажмитеЁлкаÉ\u2019…ßAz09 !?')
        assert.ok(held.includes(c), `${font} lacks ${c}`);
      assert.ok(!held.includes('Ж'), `${font} keeps characters no text uses`);
      assert.ok(fs.statSync(cut).size < fs.statSync(path.join(dejavu, font)).size / 10);
    }
    // The other small forms, and the sounds kept for later.
    assert.ok(fs.existsSync(path.join(root, 'package', 'bg_0.jpg')));
    assert.equal(
        JSON.parse(fs.readFileSync(path.join(root, 'package', 'GameAtlas.json'))).meta.image,
        'GameAtlas.webp');
    assert.ok(fs.existsSync(path.join(root, 'package', 'GameAtlas.webp')));
    assert.deepEqual(
        fs.readdirSync(path.join(root, 'later', 'Sound')).sort(),
        ['bgm_theme_1.mp3', 'input_common.mp3']);
  });

  test('a text needing a character the font lacks stops the build and is named', () => {
    const cases = [
      [
        {'en.json': {hello: 'Hello'}, 'ja.json': {menu: {start: 'はじめる'}}},
        /U\+306F .* ja\.json\.menu\.start/
      ],
      [
        {'stage_titles.json': {'7': {en: 'Snow \u2603', zh: 'Snow \u4E2D'}}},
        /U\+4E2D .* stage_titles\.json\.7\.zh/
      ],
    ];
    for (const [texts, named] of cases) {
      fs.rmSync(path.join(root, 'data'), {recursive: true, force: true});
      const {code, stderr} = run(dataFolder(texts));
      assert.equal(code, 1, stderr);
      assert.match(stderr, /DejaVuSans(-Bold)?\.ttf lacks characters the texts need/);
      assert.match(stderr, named);
    }
  });
});
