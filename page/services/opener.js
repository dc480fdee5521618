// The program's opener, as the page's views reach it: a file the user has
// just saved through the program's save dialog opened with the system's
// default program for it. A browser's page has none.
const opener = () => window.__VOSTREL__?.opener;

export const canOpenFiles = () => typeof opener()?.openFile === 'function';

// Resolves once the system has been handed the file; rejects with the
// program's reason when it could not be.
export const openFile = (path) => opener().openFile(path);
