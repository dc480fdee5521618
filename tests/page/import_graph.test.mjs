// The page's modules form a tree: the entry (main.js) imports the views,
// and the views import only the working state (state/), the frame's helpers
// (frame/), the web view's and the program's services (services/) and the
// core (core.js). No view imports another view, and state, frame and
// services import no view: views talk through the state's topics and
// requests alone. The program's shell (window.__VOSTREL__) is reached only
// from services/.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

const PAGE = path.resolve('page');
const SHARED = ['state/', 'frame/', 'services/'];

const isView = (file) => file !== 'core.js' && file !== 'main.js' && !SHARED.some((d) => file.startsWith(d));

function modules(dir = PAGE) {
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => {
    const full = path.join(dir, e.name);
    if (e.isDirectory()) return modules(full);
    return e.name.endsWith('.js') ? [path.relative(PAGE, full).split(path.sep).join('/')] : [];
  });
}

// Every relative module a file imports, statically or by import(), and
// what it re-exports from.
const IMPORT = /(?:^|[\s;])(?:import|export)\s[^'"`;]*?from\s*['"]([^'"]+)['"]|(?:^|[\s;(])import\s*\(?\s*['"]([^'"]+)['"]/gm;

function importsOfText(text, file) {
  return [...text.matchAll(IMPORT)].map((m) => m[1] ?? m[2]).filter((s) => s.startsWith('.'))
    .map((s) => path.posix.normalize(path.posix.join(path.posix.dirname(file), s)));
}

const importsOf = (file) => importsOfText(readFileSync(path.join(PAGE, file), 'utf8'), file);

// What breaks the rule: [importer, imported] for every import of a view by
// anything but the entry.
export function strayImports(files, importsOfFile) {
  const stray = [];
  for (const file of files) {
    if (file === 'main.js') continue;
    for (const target of importsOfFile(file)) {
      if (target.endsWith('.js') && isView(target)) stray.push([file, target]);
    }
  }
  return stray;
}

// The modules outside services/ whose text names the shell's object.
const SHELL = '__VOSTREL__';
export const shellReachers = (files, textOf) =>
  files.filter((file) => !file.startsWith('services/') && textOf(file).includes(SHELL));

test('no module of the page but its entry imports a view', () => {
  const files = modules();
  assert.ok(files.includes('main.js') && files.includes('compose/editor.js'), 'the page is where it is looked for');
  assert.deepEqual(strayImports(files, importsOf), []);
});

// The check itself, on a made-up page: each way of breaking the rule is
// seen, and the allowed imports are not.
test('the check sees a view imported by a view, by state, frame or services', () => {
  const graph = {
    'main.js': ['compose/editor.js', 'state/index.js'],
    'compose/editor.js': ['state/index.js', 'frame/dom.js', 'services/files.js', 'core.js'],
    'compose/wizard.js': ['compose/formula_list.js'],
    'library/devices.js': ['compose/wizard.js'],
    'state/index.js': ['state/views.js', 'library/devices.js'],
    'frame/dom.js': ['verify/schema.js'],
    'services/files.js': ['site/drop.js', 'frame/dom.js'],
    'core.js': [],
  };
  assert.deepEqual(strayImports(Object.keys(graph), (f) => graph[f]), [
    ['compose/wizard.js', 'compose/formula_list.js'],
    ['library/devices.js', 'compose/wizard.js'],
    ['state/index.js', 'library/devices.js'],
    ['frame/dom.js', 'verify/schema.js'],
    ['services/files.js', 'site/drop.js'],
  ]);
  assert.deepEqual(importsOfText("import { a } from './b.js';\nexport { c } from '../state/d.js';\nconst e = await import('./f.js');\nimport './g.css';", 'x/y.js'),
    ['x/b.js', 'state/d.js', 'x/f.js', 'x/g.css']);
});

test('only the services reach the program\'s shell', () => {
  const files = modules();
  assert.ok(files.includes('services/shell.js') && files.includes('site/site.js'), 'the page is where it is looked for');
  const textOf = (file) => readFileSync(path.join(PAGE, file), 'utf8');
  assert.ok(textOf('services/shell.js').includes(SHELL), 'the services do reach it');
  assert.deepEqual(shellReachers(files, textOf), []);
  const made = {
    'services/shell.js': 'const native = () => window.__VOSTREL__;',
    'site/site.js': "if (window.__VOSTREL__) window.__VOSTREL__.invoke('window.site', {});",
    'frame/dom.js': 'window.__VOSTREL__?.invoke',
    'main.js': 'const shell = window["__VOSTREL__"];',
    'compose/editor.js': "import { inProgram } from '../services/shell.js';",
  };
  assert.deepEqual(shellReachers(Object.keys(made), (f) => made[f]), ['site/site.js', 'frame/dom.js', 'main.js']);
});
