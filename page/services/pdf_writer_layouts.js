// How the three documents lie on paper, as pdfmake's document definitions:
// the report and the test sheet on A4 portrait, the cause-and-effect matrix
// on A3 landscape, split over pages by its rows and by its columns (each
// part of its columns with the rows that have something in them). Every
// text comes from core with the job; this only places it.
//
// Every page: margins of 15 mm, within them a head line (the site, the
// document's title, its revision) and a foot line (the page's number of
// all, and on the test sheet the inspector's line). Every table repeats its
// heading rows on each page it continues on, keeps its heading with at least
// two of its rows, and splits no row over two pages.

const MM = 72 / 25.4;
const MARGIN = 15 * MM;
const HEAD = 22; // the head line and the rule under it
const FOOT = 20;
const FONT_SIZE = 8;
// A number column holds "99999" on one line: five digits of DejaVu Sans
// (0.636 em each) at the documents' size, with 4 pt to spare (a column's
// width is its text's; the cells' padding lies outside it).
const NUMBER_WIDTH = Math.ceil(5 * 0.636 * FONT_SIZE) + 4;

const PAGES = {
  report: { pageSize: 'A4', pageOrientation: 'portrait' },
  tests: { pageSize: 'A4', pageOrientation: 'portrait' },
  ce: { pageSize: 'A3', pageOrientation: 'landscape' },
};
// Printable width of each paper, in points.
const WIDTH = { A4: 595.28 - 2 * MARGIN, A3: 1190.55 - 2 * MARGIN };

// Lines thin and grey, cells padded as pdfmake's own; the rows that only
// head a table (its title, its cause) drawn without lines.
const GRID = {
  hLineWidth: (i, node) => (i < (node.table.titleRows ?? 0) ? 0 : 0.5),
  vLineWidth: () => 0.5,
  hLineColor: () => '#999999',
  vLineColor: () => '#999999',
};

const heading = (text, colSpan, style = 'tableTitle') => [
  { text, colSpan, style, border: [false, false, false, false] },
  ...Array(colSpan - 1).fill(''),
];
const columnHeads = (columns) => columns.map((c) => ({ text: c, style: 'columnHead' }));

// A table whose first rows (`heads`) head it: repeated on every page, kept
// with two rows of its body, no row split.
function table(heads, body, widths, extra = {}) {
  const titleRows = heads.filter((row) => row[0]?.border?.[0] === false).length;
  return {
    table: { headerRows: heads.length, keepWithHeaderRows: 2, dontBreakRows: true, widths, body: [...heads, ...body], titleRows },
    layout: GRID,
    margin: [0, 0, 0, 10],
    ...extra,
  };
}

// ---- the report -------------------------------------------------------------

function summaryTables(s) {
  const out = [{ text: s.heading, style: 'section' }];
  const counted = (t, widths) => {
    if (!t.rows.length) return { text: t.heading, style: 'note' };
    return table([heading(t.heading, t.columns.length), columnHeads(t.columns)], t.rows, widths);
  };
  out.push({
    columns: [
      { width: 'auto', stack: [counted(s.devices, ['auto', 'auto', 'auto'])] },
      { width: 'auto', stack: [counted(s.formulas, ['auto', 'auto'])] },
    ],
    columnGap: 20,
  });
  out.push({ text: s.malformed, margin: [0, 0, 0, 4] });
  if (s.findings.length) out.push(table([heading(s.design, 2)], s.findings.map((f, i) => [String(i + 1), f]), [NUMBER_WIDTH, '*']));
  else out.push({ text: s.design, margin: [0, 0, 0, 10] });
  return out;
}

function reportContent({ report: r, summary, formulaColumns }) {
  const content = [{ text: r.title, style: 'title' }, ...summaryTables(summary)];
  const deviceHeads = [heading(r.devicesHeading, 5), columnHeads(r.columns)];
  if (r.devices.length) {
    const rows = r.devices.map((d) => [d.number, d.name, { text: d.code, noWrap: true }, d.zone, d.type]);
    content.push(table(deviceHeads, rows, [NUMBER_WIDTH, '*', 52, 28, 90]));
  } else content.push({ text: r.devicesHeading, style: 'tableTitle', margin: [0, 0, 0, 10] });
  if (r.formulas.length) {
    const rows = r.formulas.map((f, i) => [String(i + 1), { text: breakable(f.text), style: 'code' }, f.words]);
    content.push(table([heading(r.formulasHeading, 3), columnHeads(formulaColumns)], rows, [NUMBER_WIDTH, 150, '*']));
  } else content.push({ text: r.formulasHeading, style: 'tableTitle' });
  return content;
}

// A formula's text may break after each of its operators: a long one then
// wraps in its column instead of running out of it.
const breakable = (text) => text.replace(/([+xX=])/g, '$1\u200b');

// ---- the test sheet ---------------------------------------------------------

// A box to tick (pdfmake takes each node for its own: a new one per row).
const tick = () => ({ text: '\u25a1', alignment: 'center', fontSize: 11 });
const NO_LINES = [false, false, false, false];

function testSheetContent({ sheet: s }) {
  const content = [{ text: s.title, style: 'title' }];
  if (s.empty) return [...content, { text: s.empty }];
  const n = s.columns.length;
  // "Задержка, с" whole on one line: narrower, it breaks before its comma.
  const widths = ['*', 52, 46, 60, 48, NUMBER_WIDTH + 14, 52, 58];
  for (const t of s.tables) {
    const cause = t.cause.map(([name, code]) => `${name} (${code})`).join('; ');
    const heads = [heading(t.heading, n), heading([{ text: `${s.causeLabel} `, bold: true }, cause], n, 'cause'), columnHeads(s.columns)];
    const rows = t.effects.map(([name, code, action, delay, condition, formulas]) => [name, { text: code, noWrap: true }, action, delay, condition, formulas, tick(), '']);
    content.push(table(heads, rows, widths));
  }
  if (s.malformedNote) content.push({ text: s.malformedNote, style: 'note' });
  // The signatures: one block, never split, after everything else and so
  // on the last page.
  // Each signer: a row of room to write in, then the fields' names over
  // their lines.
  const rows = s.signers.flatMap((who) => [
    [{ text: who, bold: true, rowSpan: 2, border: NO_LINES, margin: [0, 12, 0, 0] }, ...s.signFields.map(() => ({ text: ' ', border: NO_LINES, margin: [0, 8, 0, 0] }))],
    [{ text: '', border: NO_LINES }, ...s.signFields.map((field) => ({ text: field, style: 'note', border: [false, true, false, false] }))],
  ]);
  content.push({
    unbreakable: true,
    margin: [0, 16, 0, 0],
    table: { widths: [110, '*', '*', '*'], body: rows },
    layout: { ...GRID, hLineColor: () => '#000000', paddingLeft: () => 4, paddingRight: () => 12 },
  });
  return content;
}

// ---- the cause-and-effect matrix --------------------------------------------

const CAUSE_NAME = 130;
const CAUSE_CODE = 52;
const EFFECT = 46;
const PADDING = 8 + 0.5; // a cell's padding and its line

// How many effect columns one page's width holds beside the cause columns.
const effectsPerPage = (width) => Math.max(1, Math.floor((width - CAUSE_NAME - CAUSE_CODE - 3 * PADDING) / (EFFECT + PADDING)));

// The effect columns' parts as the page's width takes them: [{ first,
// last }] (last not included).
function effectParts(count, width) {
  const per = effectsPerPage(width);
  const parts = [];
  for (let first = 0; first < count; first += per) parts.push({ first, last: Math.min(count, first + per) });
  return parts.length ? parts : [{ first: 0, last: 0 }];
}

function ceContent({ matrix: m, effectsPart }, width) {
  if (m.empty) return [{ text: m.empty }];
  const cells = new Map(m.cells.map(([r, c, text]) => [r * m.effects.length + c, text]));
  const parts = effectParts(m.effects.length, width);
  const labelOf = ({ first, last }) => effectsPart.replace('{first}', String(first + 1)).replace('{last}', String(last))
    .replace('{count}', String(m.effects.length));
  const content = [];
  parts.forEach(({ first, last }, p) => {
    const label = labelOf({ first, last });
    const effects = m.effects.slice(first, last);
    const n = 2 + effects.length;
    const heads = [];
    if (parts.length > 1) heads.push(heading(label, n, 'part'));
    heads.push([
      { text: m.corner, colSpan: 2, style: 'columnHead' }, '',
      ...effects.map((e) => ({ stack: [{ text: e.name, style: 'columnHead' }, { text: e.code, style: 'codeHead' }] })),
    ]);
    // A cause that acts on none of these effects has an empty row here:
    // left out, so that a wide matrix is not mostly blank pages.
    const rows = [];
    m.causes.forEach((cause, r) => {
      const row = effects.map((_, c) => cells.get(r * m.effects.length + first + c) ?? '');
      if (row.some((text) => text !== '')) rows.push([cause.name, { text: cause.code, noWrap: true }, ...row]);
    });
    const widths = [CAUSE_NAME, CAUSE_CODE, ...effects.map(() => EFFECT)];
    content.push(table(heads, rows, widths, p ? { pageBreak: 'before' } : {}));
  });
  if (m.malformedNote) content.push({ text: m.malformedNote, style: 'note' });
  return content;
}

// ---- every page -------------------------------------------------------------

function frameOf(frame) {
  const fill = (n, all) => frame.pageLine.replace('{n}', String(n)).replace('{N}', String(all));
  return {
    header: () => ({
      margin: [MARGIN, MARGIN, MARGIN, 0],
      table: {
        widths: ['*'],
        body: [[{
          columns: [
            { text: frame.site, bold: true, width: '*' },
            { text: frame.title, alignment: 'center', width: 'auto' },
            { text: frame.revision, alignment: 'right', width: '*' },
          ],
          columnGap: 10,
        }]],
      },
      // A rule under the line, nothing else.
      layout: {
        hLineWidth: (i) => (i === 1 ? 0.5 : 0), vLineWidth: () => 0, hLineColor: () => '#999999',
        paddingLeft: () => 0, paddingRight: () => 0, paddingTop: () => 0, paddingBottom: () => 3,
      },
    }),
    footer: (page, pages) => ({
      margin: [MARGIN, 6, MARGIN, 0],
      columns: [
        { text: frame.checkedBy ?? '', width: '*' },
        { text: fill(page, pages), alignment: 'right', width: 'auto' },
      ],
    }),
  };
}

const STYLES = {
  title: { fontSize: 13, bold: true, margin: [0, 0, 0, 8] },
  section: { fontSize: 11, bold: true, margin: [0, 0, 0, 6] },
  tableTitle: { fontSize: 10, bold: true, margin: [0, 4, 0, 2] },
  part: { fontSize: 9, bold: true, margin: [0, 0, 0, 2] },
  cause: { margin: [0, 0, 0, 2] },
  columnHead: { bold: true, fillColor: '#eeeeee' },
  codeHead: { fontSize: FONT_SIZE - 1 },
  code: { fontSize: FONT_SIZE - 0.5 },
  note: { color: '#555555', fontSize: FONT_SIZE - 1 },
};

const CONTENT = { report: reportContent, tests: testSheetContent, ce: ceContent };

// The whole document of a job: { kind: "report" | "tests" | "ce", frame:
// { site, title, revision, pageLine, checkedBy? }, content }.
export function documentOf({ kind, frame, content }) {
  const page = PAGES[kind] ?? PAGES.report;
  return {
    ...page,
    pageMargins: [MARGIN, MARGIN + HEAD, MARGIN, MARGIN + FOOT],
    info: { title: `${frame.title} — ${frame.site}`, subject: frame.revision, creator: 'Vostrel' },
    defaultStyle: { font: 'DejaVuSans', fontSize: kind === 'ce' ? FONT_SIZE - 1 : FONT_SIZE, lineHeight: 1.1 },
    styles: STYLES,
    ...frameOf(frame),
    content: CONTENT[kind](content, WIDTH[page.pageSize]),
  };
}
