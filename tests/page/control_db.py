"""ControlConfig databases for the page tests, made and read by SQLite itself
(Python's sqlite3 module), never by the program under test.

  control_db.py make PATH    SQL script on stdin -> a new database file at PATH
  control_db.py look PATH    -> JSON: integrity_check, and every row of the
                                 four ControlConfig tables that exist, with
                                 typeof(ControlID) for the formulas
"""
import json
import sqlite3
import sys


def make(path):
    con = sqlite3.connect(path)
    con.executescript(sys.stdin.read())
    con.commit()
    con.close()


def look(path):
    con = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    out = {"integrity": con.execute("pragma integrity_check").fetchone()[0]}
    tables = {r[0] for r in con.execute("select name from sqlite_master where type='table'")}
    if "ControlInfo" in tables:
        out["controls"] = con.execute("select ControlID, ControlName from ControlInfo").fetchall()
    if "LinkageFormulaListInfo" in tables:
        out["formulas"] = con.execute(
            "select ControlID, typeof(ControlID), LinkageFormula, GasLinkage from LinkageFormulaListInfo order by rowid"
        ).fetchall()
    con.close()
    # A blob (no text a formula can be) as its bytes in hex.
    json.dump(out, sys.stdout, ensure_ascii=False, default=lambda b: {"blob": b.hex()})


if __name__ == "__main__":
    {"make": make, "look": look}[sys.argv[1]](sys.argv[2])
