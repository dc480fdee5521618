// Bundles the page into one self-contained index.html: the body, the style
// rules and one inline module script that carries the WebAssembly core and
// the database engine.
//   node tools/build_page.mjs OUT_DIR   (OUT_DIR holds vostrel-core.mjs and vostrel-dbengine.mjs)
import * as esbuild from 'esbuild';
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const outDir = path.resolve(process.argv[2] || 'build/page');
// fileURLToPath, not URL.pathname: a folder named with a space or Cyrillic
// letters stays itself, and on Windows the drive letter has no leading slash.
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const pageDir = path.join(root, 'page');

const result = await esbuild.build({
  entryPoints: [path.join(pageDir, 'main.js')],
  bundle: true,
  format: 'esm',
  target: ['chrome110', 'safari16'],
  // The database engine is imported only when first needed; bundled without
  // splitting, its module is still inside the page but runs only then.
  alias: {
    'vostrel-core': path.join(outDir, 'vostrel-core.mjs'),
    'vostrel-dbengine': path.join(outDir, 'vostrel-dbengine.mjs'),
  },
  outdir: outDir,
  write: false,
  minify: false,
  legalComments: 'none',
  logLevel: 'warning',
});

const pick = (ext) => result.outputFiles.filter((f) => f.path.endsWith(ext)).map((f) => f.text).join('\n');
// Inside an inline element the text must not close the element early.
const script = pick('.js').replace(/<\/(script)/gi, '<\\/$1');
const style = pick('.css').replace(/<\/(style)/gi, '<\\/$1');

const template = readFileSync(path.join(pageDir, 'index.html'), 'utf8');
const body = readFileSync(path.join(pageDir, 'frame', 'body.html'), 'utf8');
const html = template
  .replace('/*STYLE*/', () => style)
  .replace('<!--BODY-->', () => body.trimEnd())
  .replace('/*SCRIPT*/', () => script);

mkdirSync(outDir, { recursive: true });
writeFileSync(path.join(outDir, 'index.html'), html);
console.log(`page: ${path.join(outDir, 'index.html')} (${html.length} bytes)`);
