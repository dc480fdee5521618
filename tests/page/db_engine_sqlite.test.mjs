// The database engine's SQLite leaves out APIs the page never calls, yet a
// ControlConfig data.db comes from other software and its schema may use any
// feature of SQLite. These databases are made by SQLite itself (Python's
// sqlite3 module) with such schemas and file formats; the engine, loaded in
// Node from the built module, writes formulas into them, and SQLite checks
// the result: the schema's triggers, defaults, constraints, collations and
// indexes did their part, and the file is still whole.
import { test, before } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

import { BUILD_DIR as BUILD } from './browser.mjs';
let engine;
let dir;
before(async () => {
  const { default: create } = await import(pathToFileURL(path.join(BUILD, 'page/vostrel-dbengine.mjs')).href);
  engine = await create();
  dir = mkdtempSync(path.join(tmpdir(), 'vostrel-sqlite-'));
});

let made = 0;
// Runs `python` (Python source) with the database file's path as DB and
// gives what it prints as JSON.
function py(file, source) {
  const out = execFileSync('python3', ['-c', `import json, sqlite3, sys\nDB = sys.argv[1]\n${source}`, file], { encoding: 'utf8' });
  return JSON.parse(out);
}

// A new database: `pragmas` run before the schema, `sql` is the script.
function makeDb(sql, pragmas = '') {
  const file = path.join(dir, `made-${(made += 1)}.db`);
  py(file, `con = sqlite3.connect(DB)
con.executescript(${JSON.stringify(pragmas)})
con.executescript(${JSON.stringify(sql)})
con.commit()
con.close()
print('null')`);
  return readFileSync(file);
}

// Writes `formulas` for the first control; the new file's bytes.
function writeFormulas(bytes, formulas) {
  const image = new engine.DbImage(new Uint8Array(bytes));
  try {
    assert.equal(image.failure(), '');
    assert.ok(image.controlCount() >= 1);
    const done = image.apply(0, formulas);
    assert.equal(done.failure, undefined, done.failure);
    assert.equal(done.added, formulas.length);
    return Buffer.from(done.bytes);
  } finally {
    image.delete();
  }
}

function look(bytes, query) {
  const file = path.join(dir, `look-${(made += 1)}.db`);
  writeFileSync(file, bytes);
  return py(file, `con = sqlite3.connect(f"file:{DB}?mode=ro", uri=True)
print(json.dumps({"integrity": con.execute("pragma integrity_check").fetchone()[0],
                  "rows": con.execute(${JSON.stringify(query)}).fetchall()}, ensure_ascii=False))`);
}

const CONTROLS = `
create table ControlInfo (ControlID integer primary key, ControlName text collate nocase not null);
insert into ControlInfo values (7, 'Прибор');
`;
const F = ['01203001010100=01203002050100', '01203001010100=01203003050100'];
const E = '01203009010100x0120300902#100=012**###0501FF';

// A trigger may fill in the new row's own columns; one that changes
// another table (a log, the control's name) is refused, nothing written.
test('a schema with triggers, defaults, checks, collations, foreign keys and indexes', () => {
  const schema = (trigger) => `${CONTROLS}
    create table LinkageFormulaListInfo (
      ID integer primary key autoincrement,
      ControlID integer not null references ControlInfo(ControlID) on delete cascade,
      LinkageFormula text not null collate nocase check (length(LinkageFormula) between 3 and 200 and LinkageFormula glob '*=*'),
      GasLinkage integer not null default 0 check (GasLinkage in (0, 1)),
      Added text default (strftime('%Y', 'now', 'localtime')),
      Note text,
      Kind text generated always as (substr(LinkageFormula, 1, 2)) virtual);
    create unique index ByFormula on LinkageFormulaListInfo(ControlID, LinkageFormula collate nocase);
    create index ByLength on LinkageFormulaListInfo(length(LinkageFormula)) where GasLinkage = 0;
    create table Log (N integer primary key, What text);
    insert into LinkageFormulaListInfo (ControlID, LinkageFormula) values (7, 'A=B');
    ${trigger}
    analyze;`;
  const written = writeFormulas(makeDb(schema(`create trigger Noted after insert on LinkageFormulaListInfo
    when new.LinkageFormula like '%=%' escape '\\'
    begin
      update LinkageFormulaListInfo set Note = printf('%s|%s|%s|%d', upper(replace(new.LinkageFormula, '=', ' is ')),
        hex(zeroblob(2)), date('2024-02-29', '+1 year'),
        (select count(*) from LinkageFormulaListInfo where ControlID = new.ControlID))
      where ID = new.ID;
    end;`)), F);
  assert.deepEqual(look(written, `select ID, LinkageFormula, GasLinkage, Added = strftime('%Y', 'now', 'localtime'), Kind, Note
    from LinkageFormulaListInfo order by ID`), {
    integrity: 'ok',
    rows: [[1, 'A=B', 0, 1, 'A=', null],
      [2, F[0], 0, 1, '01', `${F[0].replace('=', ' IS ')}|0000|2025-03-01|2`],
      [3, F[1], 0, 1, '01', `${F[1].replace('=', ' IS ')}|0000|2025-03-01|3`]],
  });
  assert.deepEqual(look(written, 'select (select seq from sqlite_sequence), (select count(*) from Log)').rows, [[3, 0]]);

  for (const change of ['insert into Log (What) values (new.LinkageFormula);',
    "update ControlInfo set ControlName = 'Прибор (1)' where ControlID = new.ControlID;"]) {
    const image = new engine.DbImage(new Uint8Array(makeDb(schema(
      `create trigger Logged after insert on LinkageFormulaListInfo begin ${change} end;`))));
    try {
      assert.equal(image.apply(0, F).failure, 'Схема базы изменила данные при вставке (триггер?). Ничего не изменено.', change);
    } finally {
      image.delete();
    }
  }
});

test('a trigger or a check that refuses a row stops the whole write, and the image is left as it was', () => {
  const bytes = makeDb(`${CONTROLS}
    create table LinkageFormulaListInfo (ControlID, LinkageFormula check (LinkageFormula not like '%#%'), GasLinkage);
    create trigger NoSecond before insert on LinkageFormulaListInfo
    when (select count(*) from LinkageFormulaListInfo) >= 1
    begin select raise(abort, 'only one formula'); end;`);
  const image = new engine.DbImage(new Uint8Array(bytes));
  try {
    const done = image.apply(0, F);
    assert.match(done.failure ?? '', /only one formula/);
    assert.match(image.apply(0, ['0120#001010100=01203002050100']).failure ?? '', /CHECK constraint failed/);
    const again = image.apply(0, [F[0]]);
    assert.equal(again.failure, undefined, again.failure);
    assert.deepEqual(look(Buffer.from(again.bytes), 'select LinkageFormula from LinkageFormulaListInfo').rows, [[F[0]]]);
  } finally {
    image.delete();
  }
});

// Text encodings and file formats that other software may have chosen.
const FORMATS = [
  ['UTF-16le text', "pragma encoding = 'UTF-16le';"],
  ['UTF-16be text', "pragma encoding = 'UTF-16be';"],
  ['auto-vacuum', 'pragma auto_vacuum = full;'],
  ['incremental vacuum', 'pragma auto_vacuum = incremental;'],
  ['write-ahead log', 'pragma journal_mode = wal;'],
  ['pages of 512 bytes', 'pragma page_size = 512;'],
  ['pages of 65536 bytes', 'pragma page_size = 65536;'],
];
for (const [name, pragmas] of FORMATS) {
  test(`a database file with ${name}`, () => {
    const filler = Array.from({ length: 300 }, (_, i) => `('7', 'Ф${i}=Ж${i}', 0)`).join(',');
    const bytes = makeDb(`${CONTROLS}
      create table LinkageFormulaListInfo (ControlID, LinkageFormula text, GasLinkage);
      create index ByFormula on LinkageFormulaListInfo(LinkageFormula);
      insert into LinkageFormulaListInfo values ${filler};
      delete from LinkageFormulaListInfo where rowid % 3 = 0;`, pragmas);
    const written = writeFormulas(bytes, [E, ...F]);
    const got = look(written, `select count(*), sum(LinkageFormula = '${E}'), max(rowid),
      (select encoding from pragma_encoding), (select auto_vacuum from pragma_auto_vacuum)
      from LinkageFormulaListInfo`);
    const before = look(bytes, 'select (select encoding from pragma_encoding), (select auto_vacuum from pragma_auto_vacuum)');
    assert.equal(got.integrity, 'ok');
    assert.deepEqual(got.rows[0].slice(0, 3), [200 + 3, 1, 302]);
    // The file keeps its own format.
    assert.deepEqual(got.rows[0].slice(3), before.rows[0]);
  });
}

// SQL a schema may hold only in a trigger's body (window functions, upsert)
// is SQL like any other to the engine's SQLite, the one the native tests
// use: the trigger fills in the new row. A table of a module the engine does
// not register (full-text search) cannot be read before the write, and the
// file is refused, saying so.
const IN_TRIGGERS = [
  ['a window function in a trigger',
    `update LinkageFormulaListInfo set Note = (select max(n) from
       (select row_number() over (order by ID) as n from LinkageFormulaListInfo)) where ID = new.ID`,
    [1, 2]],
  ['an upsert in a trigger',
    `insert into LinkageFormulaListInfo (ID, ControlID, LinkageFormula) values (new.ID, new.ControlID, new.LinkageFormula)
       on conflict (ID) do update set Note = 'u' || excluded.ID`,
    ['u1', 'u2']],
];
for (const [name, body, notes] of IN_TRIGGERS) {
  test(`a schema with ${name}: the trigger fills in the new row`, () => {
    const bytes = makeDb(`${CONTROLS}
      create table LinkageFormulaListInfo (ID integer primary key, ControlID, LinkageFormula text, GasLinkage, Note);
      create trigger T after insert on LinkageFormulaListInfo begin ${body}; end;`);
    const query = 'select LinkageFormula, Note from LinkageFormulaListInfo order by ID';
    const written = writeFormulas(bytes, F.slice(0, 1));
    assert.deepEqual(look(written, query), { integrity: 'ok', rows: [[F[0], notes[0]]] });
    assert.deepEqual(look(writeFormulas(written, F.slice(1)), query),
      { integrity: 'ok', rows: [[F[0], notes[0]], [F[1], notes[1]]] });
  });
}

test('a schema with a table of a module the engine lacks is refused before the write, nothing written', () => {
  const bytes = makeDb(`${CONTROLS}
    create table LinkageFormulaListInfo (ControlID, LinkageFormula text, GasLinkage);
    create virtual table T using fts5(x);
    insert into T values ('пожар в зоне');`);
  const image = new engine.DbImage(new Uint8Array(bytes));
  try {
    assert.equal(image.failure(), '');
    assert.match(image.apply(0, F).failure ?? '', /\(SQLite: no such module: fts5\)\. Ничего не записано\.$/);
  } finally {
    image.delete();
  }
});
