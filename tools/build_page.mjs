// Bundles the page into one self-contained index.html: the body, the style
// rules and one inline module script that carries the WebAssembly core and
// the database engine.
//   node tools/build_page.mjs OUT_DIR   (OUT_DIR holds vostrel-core.mjs and vostrel-dbengine.mjs)
import * as esbuild from 'esbuild';
import { readFileSync, writeFileSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants as zlib } from 'node:zlib';
import { bytesLiteral, BYTES_FROM_LITERAL } from './wasm_literal.mjs';
import { EXCEL_WRITER_FILE, EXCEL_WRITER_GLOBAL } from '../page/services/excel_writer_file.js';

const outDir = path.resolve(process.argv[2] || 'build/page');
// fileURLToPath, not URL.pathname: a folder named with a space or Cyrillic
// letters stays itself, and on Windows the drive letter has no leading slash.
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const pageDir = path.join(root, 'page');

const MODULES = { 'vostrel-core': 'vostrel-core.mjs', 'vostrel-dbengine': 'vostrel-dbengine.mjs' };
// Each module as it is built carries its WebAssembly as a base64 data URI,
// which is what lets Node load the module file on its own; the page's copy
// carries the same bytes as a string literal (wasm_literal.mjs says why).
const WASM_URI = /"data:application\/octet-stream;base64,([A-Za-z0-9+/]+={0,2})"/g;
const EMPTY_URI = '"data:application/octet-stream;base64,"';

// The text of the page's copy of a module: the loader without its data URI
// (an empty one, so it neither decodes nor fetches anything), and a front
// that hands it the bytes as its wasmBinary.
const wasmOf = new Map();
const placeholder = (name) => `__VOSTREL_WASM_${name.replace(/\W/g, '_')}__`;
const inlineWasm = {
  name: 'inline-wasm',
  setup(build) {
    build.onResolve({ filter: /^vostrel-(core|dbengine)$/ }, (args) => ({ path: args.path, namespace: 'front' }));
    build.onResolve({ filter: /^loader:/ }, (args) => ({ path: args.path.slice(7), namespace: 'loader' }));
    build.onLoad({ filter: /.*/, namespace: 'front' }, (args) => ({
      contents: `import load from 'loader:${args.path}';
const bytes = ${BYTES_FROM_LITERAL};
export default (settings) => load({ ...settings, wasmBinary: bytes(${JSON.stringify(placeholder(args.path))}) });
`,
      loader: 'js',
    }));
    build.onLoad({ filter: /.*/, namespace: 'loader' }, (args) => {
      const file = path.join(outDir, MODULES[args.path]);
      const text = readFileSync(file, 'utf8');
      const found = [...text.matchAll(WASM_URI)];
      if (found.length !== 1) throw new Error(`${file}: expected one WebAssembly data URI, found ${found.length}`);
      wasmOf.set(args.path, Buffer.from(found[0][1], 'base64'));
      return { contents: text.replace(found[0][0], () => EMPTY_URI), loader: 'js' };
    });
  },
};

// What the page's script and the workbook writer are both bundled with.
const BUNDLED = {
  bundle: true,
  target: ['chrome110', 'safari16'],
  write: false,
  // Names the tests and the developer console reach are set on window by
  // string (main.js), so renaming the rest is safe.
  minify: true,
  // The page is UTF-8: letters stay themselves instead of \u escapes.
  charset: 'utf8',
  legalComments: 'none',
  logLevel: 'warning',
};

const result = await esbuild.build({
  ...BUNDLED,
  entryPoints: [path.join(pageDir, 'main.js')],
  format: 'esm',
  // The database engine is imported only when first needed; bundled without
  // splitting, its module is still inside the page but runs only then.
  plugins: [inlineWasm],
  outdir: outDir,
});

const pick = (ext) => result.outputFiles.filter((f) => f.path.endsWith(ext)).map((f) => f.text).join('\n');
// Inside an inline element the text must not close the element early.
let script = pick('.js').replace(/<\/(script)/gi, '<\\/$1');
const style = pick('.css').replace(/<\/(style)/gi, '<\\/$1');
for (const [name, bytes] of wasmOf) {
  const mark = JSON.stringify(placeholder(name));
  const at = script.indexOf(mark);
  if (at < 0 || script.indexOf(mark, at + 1) >= 0) throw new Error(`the bundle should hold ${mark} once`);
  script = script.slice(0, at) + bytesLiteral(bytes) + script.slice(at + mark.length);
}
if (wasmOf.size !== Object.keys(MODULES).length) throw new Error('a module is missing from the bundle');

const template = readFileSync(path.join(pageDir, 'index.html'), 'utf8');
const body = readFileSync(path.join(pageDir, 'frame', 'body.html'), 'utf8');
const html = template
  .replace('/*STYLE*/', () => style)
  .replace('<!--BODY-->', () => body.trimEnd())
  .replace('/*SCRIPT*/', () => script);

mkdirSync(outDir, { recursive: true });
writeFileSync(path.join(outDir, 'index.html'), html);

// The Excel workbook writer lies beside the page, not in it: a plain script
// the page adds only when a workbook is first asked for (a plain script,
// not a module, loads from a page opened as a file too). It sets one global.
const writer = await esbuild.build({
  ...BUNDLED,
  stdin: { contents: "export { default } from 'write-excel-file/universal';", resolveDir: root, loader: 'js' },
  format: 'iife',
  globalName: EXCEL_WRITER_GLOBAL,
});
const writerText = writer.outputFiles[0].text;
writeFileSync(path.join(outDir, EXCEL_WRITER_FILE), writerText);

// Sizes, plain and as the shell packs them (Brotli at its highest quality).
const packed = (data) => brotliCompressSync(data, {
  params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_LGWIN]: 24, [zlib.BROTLI_PARAM_SIZE_HINT]: data.length },
}).length;
const line = (label, data) => console.log(`  ${label.padEnd(28)} ${String(data.length).padStart(9)} bytes, ${String(packed(data)).padStart(8)} packed`);
console.log(`page: ${path.join(outDir, 'index.html')}`);
line('index.html', Buffer.from(html));
line(EXCEL_WRITER_FILE, Buffer.from(writerText));
for (const [name, file] of Object.entries(MODULES)) {
  line(file, readFileSync(path.join(outDir, file)));
  line(`  its WebAssembly`, wasmOf.get(name));
}
