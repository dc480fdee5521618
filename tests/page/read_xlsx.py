"""Reads a workbook as a spreadsheet program does (openpyxl) and prints what
it holds as JSON: the sheets in order, each with its rows of cell values
(None where a cell is empty), where its panes are frozen, the widths set
for its columns, how it prints (page setup, the rows and columns repeated
on every page, each page's head and foot), its filter, the heights set for
its rows, and how each cell looks.

    /usr/bin/python3 read_xlsx.py FILE
"""
import json
import sys

import openpyxl


def look(cell):
    """A cell's look in letters: "f" framed by thin lines on all four sides,
    "c" coloured (a solid fill), "b" bold, "w" wrapped, "t" held as text."""
    out = ""
    b = cell.border
    if all(side is not None and side.style == "thin" for side in (b.left, b.right, b.top, b.bottom)):
        out += "f"
    if cell.fill is not None and cell.fill.fill_type == "solid":
        out += "c"
    if cell.font is not None and cell.font.b:
        out += "b"
    if cell.alignment is not None and cell.alignment.wrap_text:
        out += "w"
    if cell.number_format == "@":
        out += "t"
    return out


def part(header_part):
    return header_part.text if header_part is not None and header_part.text else None


book = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": []}
for sheet in book.worksheets:
    rows = [[cell.value for cell in row] for row in sheet.iter_rows()]
    widths = {key: dim.width for key, dim in sheet.column_dimensions.items() if dim.width}
    # How each value is stored: "s" text, "n" number, "f" a formula
    # the spreadsheet would compute.
    types = sorted({cell.data_type for row in sheet.iter_rows() for cell in row if cell.value is not None})
    setup = sheet.page_setup
    fit = sheet.sheet_properties.pageSetUpPr
    out["sheets"].append({
        "name": sheet.title,
        "rows": rows,
        "freeze": sheet.freeze_panes,
        "widths": widths,
        "types": types,
        "setup": {
            "orientation": setup.orientation,
            "paperSize": setup.paperSize,
            "fitToPage": bool(fit is not None and fit.fitToPage),
            "fitToWidth": setup.fitToWidth,
            "fitToHeight": setup.fitToHeight,
            "titleRows": sheet.print_title_rows,
            "titleColumns": sheet.print_title_cols,
            "header": [part(sheet.oddHeader.left), part(sheet.oddHeader.center), part(sheet.oddHeader.right)],
            "footer": [part(sheet.oddFooter.left), part(sheet.oddFooter.center), part(sheet.oddFooter.right)],
        },
        "filter": sheet.auto_filter.ref,
        "heights": {str(k): d.height for k, d in sheet.row_dimensions.items() if d.height},
        "looks": [[look(cell) for cell in row] for row in sheet.iter_rows()],
    })
json.dump(out, sys.stdout, ensure_ascii=False)
