// The PDF writer (pdfmake with its font and the documents' layouts): a
// script of its own beside the page, fetched and run only when first asked
// for; a failed load is tried again at the next call. A document is made in
// a worker started from the writer's own source text, so that the page
// stays free to show how far it has come; where no worker can be started,
// it is made in the page.
import { core } from '../core.js';
import { PDF_WRITER_FILE, PDF_WRITER_GLOBAL } from './pdf_writer_file.js';
import { onDemandScript } from './on_demand_script.js';

const loadModule = onDemandScript(PDF_WRITER_FILE, PDF_WRITER_GLOBAL, (main) => typeof main === 'function',
  (why) => core.workbookWriterFailure(why, PDF_WRITER_FILE));

// Where the worker's script lives while workers are made from it.
let workerAddress = null;
const workerless = new Error('no worker');

// Resolves to the bytes; rejects with `workerless` when no worker could be
// started, or with the writer's own failure.
function inWorker(main, job, onProgress) {
  return new Promise((resolve, reject) => {
    let worker;
    try {
      workerAddress ??= URL.createObjectURL(new Blob([`(${main.toString()})().serve(self);`], { type: 'text/javascript' }));
      worker = new Worker(workerAddress);
    } catch {
      reject(workerless);
      return;
    }
    let started = false;
    const end = (settle, value) => {
      worker.terminate();
      settle(value);
    };
    worker.onmessage = ({ data }) => {
      if (data.ready) {
        started = true;
        worker.postMessage(job);
      } else if (data.progress !== undefined) onProgress(data.progress);
      else if (data.pdf) end(resolve, data.pdf);
      else end(reject, new Error(data.error));
    };
    worker.onerror = (event) => {
      event.preventDefault?.();
      end(reject, started ? new Error(event.message || 'worker') : workerless);
    };
  });
}

let inPageWriter = null;
async function inPage(main, job, onProgress) {
  inPageWriter ??= main();
  return inPageWriter.make(job, onProgress);
}

// Makes the document of `job` ({ kind, frame, content }, plain values);
// `onProgress` hears how far it has come, from 0 to 1. Resolves to the
// file's bytes.
export async function makePdf(job, onProgress) {
  const main = await loadModule();
  try {
    return await inWorker(main, job, onProgress);
  } catch (error) {
    if (error !== workerless) throw error;
    return inPage(main, job, onProgress);
  }
}
