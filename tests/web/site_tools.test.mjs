// The build's page tools on small sites of their own: the bundle leaves out comment lines but
// never a line of a template literal, and the page takes in its data, font and scripts whole,
// or the build stops where the page's parser would change them.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, writeFileSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { repo } from './support.mjs';

const python = '/usr/bin/python3';
const tool = (name) => path.join(repo, 'tools', 'web', name);

function site(files) {
  const dir = mkdtempSync(path.join(tmpdir(), 'wr-site-'));
  for (const [name, text] of Object.entries(files)) {
    mkdirSync(path.dirname(path.join(dir, name)), { recursive: true });
    writeFileSync(path.join(dir, name), text);
  }
  return dir;
}

test('the bundle leaves out comment lines and empty ones, but keeps a module with a template over lines whole', () => {
  const dir = site({
    'boot.js': "import { two } from './two.js';\n// left out\n\n  // an indented one\nconst a = two(); // kept\n",
    'two.js': 'export function two() {\n  return `first\n// not a comment\n`;\n}\n',
  });
  execFileSync(python, [tool('bundle.py'), dir, path.join(dir, 'page.js'), 'boot.js']);
  const page = readFileSync(path.join(dir, 'page.js'), 'utf8');
  assert.ok(!page.includes('left out') && !page.includes('an indented one'));
  assert.ok(page.includes('const a = two(); // kept'));
  assert.ok(page.includes('`first\n// not a comment\n`'), 'the template literal is the same text');
  assert.ok(!/\n\s*\n\s*\n/.test(page.split('// boot.js')[1]), 'no empty lines left in boot.js');
});

const PAGE = [
  '<head>',
  '<link rel="preload" href="whisker-run.data" as="fetch" crossorigin>',
  '<link rel="preload" href="fonts/game.woff2" as="font" type="font/woff2" crossorigin>',
  '<script src="whisker-run.js" defer></script>',
  '<script type="module" src="page.js"></script>',
  '</head>',
  '<body><p>page</p></body>',
  '',
].join('\n');

function pageSite(data) {
  const dir = site({
    'index.in.html': PAGE, 'whisker-run.js': 'var createWhiskerRun = 1;\n', 'page.js': 'console.log(2);\n',
    'fonts/game.woff2': 'FONT',
  });
  writeFileSync(path.join(dir, 'whisker-run.data'), data);
  return dir;
}

test('the page takes in the data, the font and the scripts, and names none of them any more', () => {
  const data = '{"scene": 7}<?xml version="1.0"?><!-- a picture --><svg>…</svg>';
  const dir = pageSite(data);
  execFileSync(python, [tool('inline_page.py'), path.join(dir, 'index.in.html'), dir]);
  const html = readFileSync(path.join(dir, 'index.html'), 'utf8');
  assert.ok(!/href="whisker-run\.data"|href="fonts|src="whisker-run\.js"|src="page\.js"/.test(html));
  const body = html.slice(html.indexOf('<body>'));
  assert.ok(body.includes(`<script type="application/octet-stream" id="wr-data">${data}</script>`));
  assert.ok(body.includes(`<script type="application/octet-stream" id="wr-font">${Buffer.from('FONT').toString('base64')}</script>`));
  assert.ok(body.indexOf('createWhiskerRun') < body.indexOf('console.log(2)'), 'the glue runs before the page');
  assert.ok(body.includes('<script type="module">'));
  assert.equal(existsSync(path.join(dir, 'page.js')), false, 'the bundle is in the page');
  assert.ok(existsSync(path.join(dir, 'whisker-run.data')), 'the files stay for a page without them');
});

test('data the page\'s parser would change stops the build', () => {
  // [what, data]
  for (const [what, data] of [
    ['an end tag', '<svg><![CDATA[</script>]]></svg>'],
    ['a script tag after a comment', '<!-- <script> -->'],
    ['a carriage return', '{"a": 1}\r\n'],
    ['a byte that is not UTF-8', Buffer.from([0x7b, 0xff, 0x7d])],
  ]) {
    const dir = pageSite(data);
    const run = spawnSync(python, [tool('inline_page.py'), path.join(dir, 'index.in.html'), dir], { encoding: 'utf8' });
    assert.notEqual(run.status, 0, what);
    assert.match(run.stderr, /whisker-run\.data/, `${what}: the file is named`);
    assert.equal(existsSync(path.join(dir, 'index.html')), false, `${what}: no page written`);
  }
});
