// The PDF writer, bundled into a script of its own beside the page (never
// into the page): pdfmake, with DejaVu Sans (regular and bold, cut down at
// build time to the letters the documents can hold) and the layouts of the
// three documents. It takes a job, { kind, frame, content }, and gives the
// file's bytes; `serve` answers jobs posted to a worker.
import pdfMake from 'pdfmake/build/pdfmake.min.js';
import { REGULAR, BOLD } from 'vostrel-pdf-fonts';
import { documentOf } from './pdf_writer_layouts.js';

pdfMake.addVirtualFileSystem({ 'DejaVuSans.ttf': REGULAR, 'DejaVuSans-Bold.ttf': BOLD });
pdfMake.setFonts({
  DejaVuSans: {
    normal: 'DejaVuSans.ttf', bold: 'DejaVuSans-Bold.ttf', italics: 'DejaVuSans.ttf', bolditalics: 'DejaVuSans-Bold.ttf',
  },
});
// A document names no image or file to fetch; should one ever, nothing is
// fetched.
pdfMake.setUrlAccessPolicy(() => false);

// How far the writer has come, from 0 to 1: laying out is the first half
// (told as it starts), drawing the pages the second.
export async function make(job, onProgress = () => {}) {
  onProgress(0.02);
  pdfMake.setProgressCallback((done) => onProgress(0.5 + done / 2));
  const doc = pdfMake.createPdf(documentOf(job));
  const buffer = await doc.getBuffer();
  onProgress(1);
  return new Uint8Array(buffer.buffer, buffer.byteOffset, buffer.byteLength);
}

// In a worker: each message a job; answered with { progress } as it goes,
// then { pdf } (the bytes, handed over) or { error }.
export function serve(scope) {
  scope.onmessage = async ({ data }) => {
    try {
      const bytes = await make(data, (progress) => scope.postMessage({ progress }));
      scope.postMessage({ pdf: bytes }, [bytes.buffer]);
    } catch (error) {
      scope.postMessage({ error: String(error?.message ?? error) });
    }
  };
  scope.postMessage({ ready: true });
}
