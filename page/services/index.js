// The web view's services, in one place for the page's modules.
export { storeGet, storeSet } from './store.js';
export { chooseFile, onFileChosen, readBytes } from './files.js';
export { hasFolderAccess, chooseFolder, getFile, getFolder, createFile, writeFileBytes } from './folders.js';
export { download } from './download.js';
export { writeClipboard, legacyCopy } from './clipboard.js';
export { messageBox, askYesNo, promptText, printPage } from './dialogs.js';
export { after, cancelTimer } from './timers.js';
