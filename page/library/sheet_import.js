// A device schedule from a spreadsheet (.xlsx, or a CSV): read by the
// reader loaded on demand, shown row by row in a preview against the
// library as it is, and appended in one step by "Добавить". Core decides
// which reader a file goes to, which sheet, the columns, each row's check
// and status, and every text; this view reads the cells and draws.
import './sheet_import.css';
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html } from '../frame/list_dom.js';
import { tell } from '../frame/notices.js';
import { errorText } from '../frame/error_text.js';
import { drawWindowed } from '../frame/window_list.js';
import { onFileChosen, readBytes } from '../services/files.js';
import { loadReader } from '../services/sheet_reader.js';
import { applyOutcome, subscribe } from '../state/index.js';

// Each reading gets its number: a file chosen while another is still read
// takes the preview over, and the earlier reading's end is dropped.
let reading = 0;

const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

function showReading(name) {
  const box = $('sheetPreview');
  box.hidden = false;
  box.dataset.state = 'reading';
  $('sheetTable').hidden = true;
  $('sheetProgress').hidden = false;
  const counts = $('sheetCounts');
  counts.className = 'status';
  counts.textContent = core.sheetReadingLine(name);
}

function closePreview() {
  const box = $('sheetPreview');
  box.hidden = true;
  delete box.dataset.state;
  $('sheetProgress').hidden = true;
  drawWindowed($('sheetRows'), 0, () => []);
}

const rowItems = (start, end) => core.sheetPreviewRows(start, end).map((r) => html`<li class="${r.kind}" tabindex="0"><span class="sn">${String(r.number)}</span><span class="snm">${r.name}</span><span class="scode">${r.code}</span><span class="sst">${r.status}</span></li>`);

// The preview against the library as it is now; closed when no schedule is
// kept.
function renderPreview() {
  const p = core.sheetPreview();
  if (!p) {
    closePreview();
    return;
  }
  const box = $('sheetPreview');
  box.hidden = false;
  box.dataset.state = 'shown';
  $('sheetProgress').hidden = true;
  $('sheetTable').hidden = false;
  const counts = $('sheetCounts');
  counts.className = 'status';
  counts.textContent = p.counts;
  const apply = $('btnSheetApply');
  apply.textContent = p.apply;
  apply.disabled = p.add === 0;
  drawWindowed($('sheetRows'), p.rows, rowItems);
}

async function cellsOf(reader, bytes, format) {
  if (format === 'workbook') {
    const sheets = await reader.readWorkbook(bytes);
    return sheets[core.sheetChoice(sheets.map((s) => s.sheet))]?.data ?? [];
  }
  return reader.readCsv(core.sheetText(bytes));
}

// `file`: a File (or anything with name and arrayBuffer()).
export async function importSheet(file) {
  const mine = ++reading;
  const failed = (text) => {
    if (mine !== reading) return;
    core.closeSheet();
    closePreview();
    tell(text);
  };
  // As a dropped file: no larger one is read (the program's shell reads none).
  if (file.size > core.fileSizeLimit()) {
    failed(core.tooLargeFileMessage(file.name));
    return;
  }
  let bytes;
  try {
    bytes = await readBytes(file);
  } catch (error) {
    failed(core.sheetReadFailure(errorText(error)));
    return;
  }
  const kind = core.sheetFile(bytes);
  if (kind.refusal) {
    failed(kind.refusal);
    return;
  }
  showReading(file.name);
  // The reading line is painted before the reading holds the page.
  await nextFrame();
  let json;
  try {
    const reader = await loadReader();
    json = JSON.stringify(await cellsOf(reader, bytes, kind.format));
  } catch (error) {
    failed(core.sheetReadFailure(errorText(error)));
    return;
  }
  if (mine !== reading) return;
  const read = core.readSheet(json);
  if (read.refusal) {
    failed(read.refusal);
    return;
  }
  renderPreview();
}

// The buttons that close the preview leave the focus on the link that
// opens the next one, not on the page's body.
function applySheet() {
  reading += 1;
  const outcome = core.importSheet();
  closePreview();
  $('btnImportSheet').focus();
  applyOutcome(outcome, { keep: true });
}

function cancelSheet() {
  reading += 1;
  core.closeSheet();
  closePreview();
  $('btnImportSheet').focus();
}

export function initSheetImport() {
  $('btnImportSheet').addEventListener('click', () => $('fileSheet').click());
  onFileChosen($('fileSheet'), importSheet);
  $('btnSheetApply').addEventListener('click', applySheet);
  $('btnSheetCancel').addEventListener('click', cancelSheet);
  // The statuses follow the library while the preview is open.
  subscribe(['devices', 'site'], () => {
    if ($('sheetPreview').dataset.state === 'shown') renderPreview();
  });
}
