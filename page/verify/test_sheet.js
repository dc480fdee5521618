// The commissioning test sheet, printed: the site's name and the day, then
// one table for each trigger side of the list, its cause above it and a
// line for each effect with a box to tick and room for a remark, and the
// lines to sign at the end. The site stands at the head of every page, its
// number at the foot, where the web view draws page margins. Core gives
// every text and the sheet's length; this asks before a very long one and
// draws it.
import { core } from '../core.js';
import { $ } from '../frame/dom.js';
import { html } from '../frame/list_dom.js';
import { printDocument, registerDocument } from '../frame/printing.js';
import { siteName, today } from '../frame/site_heading.js';
import { askYesNo } from '../services/dialogs.js';

// The sheet the button took, until its printing is over.
let held = null;

// Takes the sheet as the list and the library stand; false when it is very
// long and the user would rather not print it.
function takeTestSheet() {
  const sheet = core.testSheet();
  if (sheet.question && !askYesNo(sheet.question)) return false;
  held = sheet;
  return true;
}

// Text as a CSS string holds it: every character but letters, digits and
// blanks written by its code, so that no text of the user's ends the string.
const cssString = (text) => `"${[...text].map((c) => (/[\p{L}\p{N} ]/u.test(c) ? c : `\\${c.codePointAt(0).toString(16)} `)).join('')}"`;

// The head of every page of the sheet (the named page of the print style).
function pageHead(site) {
  let style = document.getElementById('testSheetPage');
  if (!style) {
    style = document.createElement('style');
    style.id = 'testSheetPage';
    document.head.append(style);
  }
  style.textContent = `@page test-sheet { @top-left { content: ${cssString(site)}; } }`;
}

const columnsOf = (s) => html`<thead><tr>${s.columns.map((c) => html`<th>${c}</th>`)}</tr></thead>`;
const BOX = html`<td class="tick"><span class="box"></span></td><td></td>`;

function tableMarkup(t, s, columns) {
  const cause = t.cause.map(([name, code], i) => html`${i ? '; ' : ''}${name} <span class="code">(${code})</span>`);
  const rows = t.effects.map(([name, code, action, delay, condition, formulas]) => html`<tr><td>${name}</td><td class="code">${code}</td><td>${action}</td><td>${delay}</td><td>${condition}</td><td>${formulas}</td>${BOX}</tr>`);
  return html`<section class="check"><h2>${t.heading}</h2><p class="cause"><b>${s.causeLabel}</b> ${cause}</p><table class="steps">${columns}<tbody>${rows}</tbody></table></section>`;
}

const signsMarkup = (s) => html`<table class="signs">${s.signers.map((who) => html`<tr><th>${who}</th>${s.signFields.map((f) => html`<td><span class="line"></span><span class="what">${f}</span></td>`)}</tr>`)}</table>`;

function testSheetMarkup(s) {
  const site = siteName();
  const head = html`<h1>${s.title}</h1><p class="doc-site"><b>${site}</b> · ${today()}</p>`;
  if (s.empty) return html`${head}<p>${s.empty}</p>`;
  const columns = columnsOf(s);
  const note = s.malformedNote ? html`<p class="note">${s.malformedNote}</p>` : '';
  return html`${head}${s.tables.map((t) => tableMarkup(t, s, columns))}${note}${signsMarkup(s)}`;
}

// What printing puts on paper for the sheet: the one the button took, or
// the sheet of the moment.
function printedTestSheet() {
  const sheet = held ?? core.testSheet();
  pageHead(siteName());
  return testSheetMarkup(sheet);
}

function releaseTestSheet() {
  held = null;
}

export function initTestSheet() {
  registerDocument('testSheet', printedTestSheet, releaseTestSheet);
  $('btnTestSheet').addEventListener('click', () => { if (takeTestSheet()) printDocument('testSheet'); });
}
