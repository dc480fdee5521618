// The report, the test sheet and the cause-and-effect matrix as PDF files:
// core gives every text of each, the PDF writer (a script of its own beside
// the page, loaded at the first press) lays them out on paper. The file is
// offered as a download, which the program's window turns into its save
// dialog; once saved there, the program offers to open it.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { notice, tell } from '../frame/notices.js';
import { toast } from '../frame/toast.js';
import { dlBytes } from '../frame/transfer.js';
import { errorText } from '../frame/error_text.js';
import { fileNameOf, siteName } from '../frame/site_heading.js';
import { localNow } from '../services/clock.js';
import { askYesNo } from '../services/dialogs.js';
import { canOpenFiles, openFile } from '../services/opener.js';
import { makePdf } from '../services/pdf_writer.js';

// Each document: its button, and its title and content as core gives them
// at the press.
const DOCUMENTS = {
  report: {
    button: 'btnPdfReport',
    take: (texts) => {
      const report = core.objectReport();
      return { title: report.title, content: { report, summary: core.reportSummary(), formulaColumns: texts.formulaColumns } };
    },
  },
  tests: {
    button: 'btnPdfTests',
    take: (texts) => {
      const sheet = core.testSheet();
      return { title: sheet.title, checkedBy: texts.checkedBy, content: { sheet } };
    },
  },
  ce: {
    button: 'btnPdfCe',
    take: (texts) => ({ title: texts.ceTitle, content: { matrix: core.ceMatrix(), effectsPart: texts.effectsPart } }),
  },
};

// The job the writer is handed: the document's kind, the lines of every
// page, and its content, as the site stands at the press.
function jobOf(kind, texts) {
  const { title, checkedBy, content } = DOCUMENTS[kind].take(texts);
  const frame = { site: siteName(), title, revision: core.revisionLine(localNow()), pageLine: texts.pageLine, checkedBy };
  return { kind, frame, content };
}

// Tells how far the writer has come, in whole percents, each once.
function progressTeller() {
  let told = -1;
  return (done) => {
    const percent = Math.max(0, Math.min(100, Math.floor(done * 100)));
    if (percent === told) return;
    told = percent;
    toast(core.pdfProgress(percent));
  };
}

async function offerToOpen(path, question) {
  if (!canOpenFiles() || !askYesNo(question)) return;
  try {
    await openFile(path);
  } catch (error) {
    tell(core.pdfNotice('unopened', errorText(error)));
  }
}

async function savePdf(kind) {
  const texts = core.pdfTexts(fileNameOf(siteName()));
  const name = texts.fileNames[kind];
  const job = jobOf(kind, texts);
  const progress = progressTeller();
  progress(0);
  let bytes;
  try {
    bytes = await makePdf(job, progress);
  } catch (error) {
    tell(core.pdfNotice('failed', errorText(error)));
    return;
  }
  const saved = await dlBytes(new Blob([bytes], { type: 'application/pdf' }), name);
  if (saved.state === 'saved') {
    notice(core.pdfNotice('saved', saved.path));
    await offerToOpen(saved.path, texts.openQuestion);
  } else if (saved.state === 'failed') tell(core.pdfNotice('refused', saved.reason));
  else if (saved.state === 'started') notice(core.pdfNotice('offered', name));
}

// A long document takes a moment to make: its button waits until the file
// has been offered; a second press meanwhile does nothing.
async function exportPdf(kind) {
  const button = $(DOCUMENTS[kind].button);
  if (button.disabled) return;
  button.disabled = true;
  try {
    await savePdf(kind);
  } finally {
    button.disabled = false;
  }
}

export function initPdfExport() {
  for (const [kind, { button }] of Object.entries(DOCUMENTS)) $(button).addEventListener('click', () => exportPdf(kind));
}
