// Bundles the page twice from the same sources:
//   - index.html, the page as one self-contained file for a browser (it
//     opens from disk too): the body, the style rules and one inline module
//     script that carries the WebAssembly core and the database engine;
//   - program/, the page as the program serves it: index.html with the
//     style inline, the script as module files (the database engine's part
//     loaded only when first needed) and each WebAssembly module as a .wasm
//     file of its own, compiled as it arrives (wasm_file.mjs). The shell
//     packs this folder whole, and the workbook and PDF writers and the
//     spreadsheet reader beside it.
//   node tools/build_page.mjs OUT_DIR   (OUT_DIR holds vostrel-core.mjs and vostrel-dbengine.mjs)
import * as esbuild from 'esbuild';
import { readFileSync, writeFileSync, mkdirSync, mkdtempSync, rmSync, readdirSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants as zlib } from 'node:zlib';
import { bytesLiteral, BYTES_FROM_LITERAL } from './wasm_literal.mjs';
import { earlyWasmScript } from './wasm_file.mjs';
import { EXCEL_WRITER_FILE, EXCEL_WRITER_GLOBAL } from '../page/services/excel_writer_file.js';
import { PDF_WRITER_FILE, PDF_WRITER_GLOBAL } from '../page/services/pdf_writer_file.js';
import { SHEET_READER_FILE, SHEET_READER_GLOBAL } from '../page/services/sheet_reader_file.js';

const outDir = path.resolve(process.argv[2] || 'build/page');
const programDir = path.join(outDir, 'program');
// fileURLToPath, not URL.pathname: a folder named with a space or Cyrillic
// letters stays itself, and on Windows the drive letter has no leading slash.
const toolsDir = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(toolsDir, '..');
const pageDir = path.join(root, 'page');

const MODULES = { 'vostrel-core': 'vostrel-core.mjs', 'vostrel-dbengine': 'vostrel-dbengine.mjs' };
const wasmFileOf = (name) => `${name}.wasm`;
// Each module as it is built carries its WebAssembly as a base64 data URI,
// which is what lets Node load the module file on its own; the page's copies
// leave it out: the single file carries the same bytes as a string literal
// (wasm_literal.mjs says why), the program's page fetches them as a file.
const WASM_URI = /"data:application\/octet-stream;base64,([A-Za-z0-9+/]+={0,2})"/g;
const EMPTY_URI = '"data:application/octet-stream;base64,"';

// The bytes of each module's WebAssembly, taken out of its loader.
const wasmOf = new Map();
const placeholder = (name) => `__VOSTREL_WASM_${name.replace(/\W/g, '_')}__`;

// The front of a module in the single file: the loader handed the bytes as
// its wasmBinary, their literal put in after bundling. In the program's
// page: the loader handed its WebAssembly file's address.
const FRONTS = {
  literal: (name) => `import load from 'loader:${name}';
const bytes = ${BYTES_FROM_LITERAL};
export default (settings) => load({ ...settings, wasmBinary: bytes(${JSON.stringify(placeholder(name))}) });
`,
  file: (name) => `import load from 'loader:${name}';
import { loadWithWasmFile } from ${JSON.stringify(path.join(toolsDir, 'wasm_file.mjs'))};
export default loadWithWasmFile(load, ${JSON.stringify(wasmFileOf(name))});
`,
};

// The loader without its data URI (an empty one, so it neither decodes nor
// fetches anything), behind the front `wasmFrom` names.
const separateWasm = (wasmFrom) => ({
  name: 'separate-wasm',
  setup(build) {
    build.onResolve({ filter: /^vostrel-(core|dbengine)$/ }, (args) => ({ path: args.path, namespace: 'front' }));
    build.onResolve({ filter: /^loader:/ }, (args) => ({ path: args.path.slice(7), namespace: 'loader' }));
    build.onLoad({ filter: /.*/, namespace: 'front' }, (args) => ({
      contents: FRONTS[wasmFrom](args.path), resolveDir: root, loader: 'js',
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
});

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

const template = readFileSync(path.join(pageDir, 'index.html'), 'utf8');
const body = readFileSync(path.join(pageDir, 'frame', 'body.html'), 'utf8');
const SCRIPT_ELEMENT = '<script type="module">/*SCRIPT*/</script>';
if (!template.includes(SCRIPT_ELEMENT)) throw new Error(`index.html should hold ${SCRIPT_ELEMENT}`);
// Inside an inline element the text must not close the element early.
const inline = (text, element) => text.replace(new RegExp(`</(${element})`, 'gi'), '<\\/$1');
const pageOf = (style, script) => template
  .replace('/*STYLE*/', () => inline(style, 'style'))
  .replace('<!--BODY-->', () => body.trimEnd())
  .replace(SCRIPT_ELEMENT, () => script);
const pick = (outputs, ext) => outputs.filter((f) => f.path.endsWith(ext)).map((f) => f.text).join('\n');

// The single file.
const single = await esbuild.build({
  ...BUNDLED,
  entryPoints: [path.join(pageDir, 'main.js')],
  format: 'esm',
  // The database engine is imported only when first needed; bundled without
  // splitting, its module is still inside the page but runs only then.
  plugins: [separateWasm('literal')],
  outdir: outDir,
});
let script = inline(pick(single.outputFiles, '.js'), 'script');
for (const [name, bytes] of wasmOf) {
  const mark = JSON.stringify(placeholder(name));
  const at = script.indexOf(mark);
  if (at < 0 || script.indexOf(mark, at + 1) >= 0) throw new Error(`the bundle should hold ${mark} once`);
  script = script.slice(0, at) + bytesLiteral(bytes) + script.slice(at + mark.length);
}
if (wasmOf.size !== Object.keys(MODULES).length) throw new Error('a module is missing from the bundle');
const html = pageOf(pick(single.outputFiles, '.css'), `<script type="module">${script}</script>`);
mkdirSync(outDir, { recursive: true });
writeFileSync(path.join(outDir, 'index.html'), html);

// The program's page: made afresh, so that no file of an earlier build stays
// to be packed.
rmSync(programDir, { recursive: true, force: true });
mkdirSync(programDir, { recursive: true });
const program = await esbuild.build({
  ...BUNDLED,
  entryPoints: [path.join(pageDir, 'main.js')],
  format: 'esm',
  splitting: true,
  chunkNames: '[name]-[hash]',
  plugins: [separateWasm('file')],
  outdir: programDir,
});
for (const file of program.outputFiles) {
  if (file.path.endsWith('.js')) writeFileSync(file.path, file.contents);
}
// Its head asks for the script at once and starts compiling the core's
// WebAssembly, both while the rest of the page is still read.
const head = `<link rel="modulepreload" href="main.js">
<script>${earlyWasmScript([wasmFileOf('vostrel-core')])}</script>
</head>`;
if (!template.includes('</head>')) throw new Error('index.html should hold </head>');
writeFileSync(path.join(programDir, 'index.html'),
  pageOf(pick(program.outputFiles, '.css'), '<script type="module" src="main.js"></script>').replace('</head>', () => head));
for (const [name, bytes] of wasmOf) writeFileSync(path.join(programDir, wasmFileOf(name)), bytes);

// The Excel workbook writer lies beside the page, not in it: a plain script
// the page adds only when a workbook is first asked for (a plain script,
// not a module, loads from a page opened as a file too). It sets one global
// and carries the workbooks' layouts with it.
const writer = await esbuild.build({
  ...BUNDLED,
  // ExcelJS's own browser build, without the polyfills the web views here
  // do not need, and how each of our workbooks is laid out.
  stdin: {
    contents: `export { default } from 'exceljs/dist/exceljs.bare.min.js';
export { LAYOUTS } from './page/services/excel_writer_books.js';`,
    resolveDir: root,
    loader: 'js',
  },
  format: 'iife',
  globalName: EXCEL_WRITER_GLOBAL,
});
const writerText = writer.outputFiles[0].text;
writeFileSync(path.join(outDir, EXCEL_WRITER_FILE), writerText);

// The PDF writer lies beside the page too, with its font inside it: DejaVu
// Sans (Debian's fonts-dejavu-core), regular and bold, cut down with
// fonttools' pyftsubset to the scripts a site's names are written in and
// the signs the documents use, which takes each face from 700 KB to 60 KB.
// The script sets one global, a function that gives the writer; the page
// runs its source text in a worker as well (pdf_writer.js).
const FONT_DIR = '/usr/share/fonts/truetype/dejavu';
const FONT_LETTERS = [
  'U+0020-007E', 'U+00A0-017F', 'U+0370-03FF', 'U+0400-04FF', 'U+2010-2027', 'U+2030-203A', 'U+20AC', 'U+20BD',
  'U+2116', 'U+2122', 'U+2190-2193', 'U+2212', 'U+2260', 'U+2264-2265', 'U+25A0-25A1', 'U+25CB', 'U+25CF',
  'U+2713-2714', 'U+FFFD', 'U+200B',
].join(',');
function subsetFont(file) {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'vostrel-font-'));
  try {
    const out = path.join(dir, file);
    try {
      execFileSync('pyftsubset', [path.join(FONT_DIR, file), `--unicodes=${FONT_LETTERS}`, `--output-file=${out}`,
        '--layout-features=kern', '--no-hinting', '--desubroutinize', '--drop-tables+=FFTM'], { stdio: ['ignore', 'ignore', 'pipe'] });
    } catch (error) {
      throw new Error(`the PDF writer's font: pyftsubset (Debian's fonttools) failed on ${file}: ${error.stderr ?? error.message}`);
    }
    return readFileSync(out).toString('base64');
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
const pdfFonts = {
  name: 'pdf-fonts',
  setup(build) {
    build.onResolve({ filter: /^vostrel-pdf-fonts$/ }, (args) => ({ path: args.path, namespace: 'pdf-fonts' }));
    build.onLoad({ filter: /.*/, namespace: 'pdf-fonts' }, () => ({
      contents: `export const REGULAR = ${JSON.stringify(subsetFont('DejaVuSans.ttf'))};
export const BOLD = ${JSON.stringify(subsetFont('DejaVuSans-Bold.ttf'))};`,
      loader: 'js',
    }));
  },
};
const pdfWriter = await esbuild.build({
  ...BUNDLED,
  entryPoints: [path.join(pageDir, 'services', 'pdf_writer_module.js')],
  format: 'iife',
  globalName: '__pdfWriter',
  plugins: [pdfFonts],
});
// The bundle inside a function: called, it runs and gives the writer.
const pdfWriterText = `window.${PDF_WRITER_GLOBAL}=function(){${pdfWriter.outputFiles[0].text}\nreturn __pdfWriter};\n`;
writeFileSync(path.join(outDir, PDF_WRITER_FILE), pdfWriterText);

// The spreadsheet reader likewise: a plain script beside the page, added
// when a schedule is first read.
const reader = await esbuild.build({
  ...BUNDLED,
  entryPoints: [path.join(pageDir, 'services', 'sheet_reader_entry.js')],
  format: 'iife',
  globalName: SHEET_READER_GLOBAL,
});
const readerText = reader.outputFiles[0].text;
writeFileSync(path.join(outDir, SHEET_READER_FILE), readerText);

// Sizes, plain and as the shell packs them (Brotli at its highest quality).
const packed = (data) => brotliCompressSync(data, {
  params: { [zlib.BROTLI_PARAM_QUALITY]: 11, [zlib.BROTLI_PARAM_LGWIN]: 24, [zlib.BROTLI_PARAM_SIZE_HINT]: data.length },
}).length;
const line = (label, data) => console.log(`  ${label.padEnd(28)} ${String(data.length).padStart(9)} bytes, ${String(packed(data)).padStart(8)} packed`);
console.log(`page: ${path.join(outDir, 'index.html')}`);
line('index.html', Buffer.from(html));
line(EXCEL_WRITER_FILE, Buffer.from(writerText));
line(PDF_WRITER_FILE, Buffer.from(pdfWriterText));
line(SHEET_READER_FILE, Buffer.from(readerText));
for (const [name, file] of Object.entries(MODULES)) {
  line(file, readFileSync(path.join(outDir, file)));
  line(`  its WebAssembly`, wasmOf.get(name));
}
console.log(`the program's page: ${programDir}`);
const names = readdirSync(programDir).sort();
for (const name of names) line(name, readFileSync(path.join(programDir, name)));
// As the shell packs a folder: its files in name order, in one stream.
const all = Buffer.concat(names.map((name) => readFileSync(path.join(programDir, name))));
line('all, in one stream', all);
