// Offers bytes to the user as a saved file. The temporary address is
// released a little later, once the web view has taken the data.
export function download(bytes, type, name, releaseAfterMs) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = document.createElement('a');
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), releaseAfterMs);
}
