// Folder access (the File System Access API). Chromium and WebView2 have it;
// WebKit does not, and there the program's shell offers the same through
// its own folder dialog (native_folder.js). Callers test `hasFolderAccess()`
// first.
import { hasNativeFolder, chooseNativeFolder } from './native_folder.js';

export function hasFolderAccess() {
  return typeof window.showDirectoryPicker === 'function' || hasNativeFolder();
}

// A folder handle, or null when the user cancels. Other failures throw.
export async function chooseFolder(mode = 'read') {
  if (typeof window.showDirectoryPicker !== 'function') return chooseNativeFolder();
  try {
    return await window.showDirectoryPicker({ mode });
  } catch (error) {
    if (error && error.name === 'AbortError') return null;
    throw error;
  }
}

export function getFile(folder, name) {
  return folder.getFileHandle(name);
}

export function getFolder(folder, name) {
  return folder.getDirectoryHandle(name);
}

export function createFile(folder, name) {
  return folder.getFileHandle(name, { create: true });
}

// Replaces the file's content with exactly `bytes`. The writer keeps its
// changes apart until it is closed, so a failed write leaves the old file.
export async function writeFileBytes(handle, bytes) {
  const writer = await handle.createWritable();
  try {
    await writer.write(bytes);
  } catch (error) {
    await writer.abort().catch(() => {});
    throw error;
  }
  await writer.close();
}
