// Where the PDF writer is found: a plain script beside the page (built with
// it, packed into the program with it) that sets one global, a function
// that gives the writer when called. Called in the page it gives the
// writer there; its source text run in a worker serves the page from
// there, so that a long document leaves the page free to show its progress.
export const PDF_WRITER_FILE = 'pdf-writer.js';
export const PDF_WRITER_GLOBAL = '__vostrelPdfWriter';
