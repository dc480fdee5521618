"""Reads a workbook as a spreadsheet program does (openpyxl) and prints what
it holds as JSON: the sheets in order, each with its rows of cell values
(None where a cell is empty), where its panes are frozen, and the widths set
for its columns.

    /usr/bin/python3 read_xlsx.py FILE
"""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": []}
for sheet in book.worksheets:
    rows = [[cell.value for cell in row] for row in sheet.iter_rows()]
    widths = {key: dim.width for key, dim in sheet.column_dimensions.items() if dim.width}
    # How each value is stored: "s" text, "n" number, "f" a formula
    # the spreadsheet would compute.
    types = sorted({cell.data_type for row in sheet.iter_rows() for cell in row if cell.value is not None})
    out["sheets"].append({"name": sheet.title, "rows": rows, "freeze": sheet.freeze_panes, "widths": widths,
                          "types": types})
json.dump(out, sys.stdout, ensure_ascii=False)
