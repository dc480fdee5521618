"""Writes a workbook with openpyxl, as a spreadsheet program would: the
sheets and their rows given as JSON on standard input,
[{"name": ..., "rows": [[cell, ...], ...], "text": bool}, ...], each cell a
text, a number or null (an empty cell). With "text" every cell is stored as
text, as the library's export stores them.

    /usr/bin/python3 sheet_import_book.py FILE < sheets.json
"""
import json
import sys

import openpyxl

sheets = json.load(sys.stdin)
book = openpyxl.Workbook()
book.remove(book.active)
for described in sheets:
    sheet = book.create_sheet(described["name"])
    for r, row in enumerate(described["rows"], start=1):
        for c, value in enumerate(row, start=1):
            if value is None:
                continue
            cell = sheet.cell(row=r, column=c, value=str(value) if described.get("text") else value)
            if described.get("text"):
                cell.data_type = "s"
                cell.number_format = "@"
book.save(sys.argv[1])
