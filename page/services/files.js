// File chooser and file reading. The chooser is not part of the page and is
// made anew for every use, so the same file can be chosen again.
export function chooseFile(accept) {
  return new Promise((resolve) => {
    const input = document.createElement('input');
    input.type = 'file';
    input.accept = accept;
    input.addEventListener('change', () => resolve(input.files && input.files[0] ? input.files[0] : null), { once: true });
    // A cancelled chooser gives nothing; the waiting operation ends quietly.
    input.addEventListener('cancel', () => resolve(null), { once: true });
    input.click();
  });
}

// Runs `handler` with the file chosen in a hidden chooser of the page, then
// clears the chooser so that choosing the same file again fires once more.
export function onFileChosen(input, handler) {
  input.addEventListener('change', async () => {
    const file = input.files && input.files[0];
    try {
      if (file) await handler(file);
    } finally {
      input.value = '';
    }
  });
}

export async function readBytes(file) {
  return new Uint8Array(await file.arrayBuffer());
}
