#!/usr/bin/python3
"""Writes the workbooks the import tests read, from the grid files in data/.

    /usr/bin/python3 tools/make_workbooks.py [source-dir]

tests/data/"Quarto 50.xls", "Quarto 144.xls", "Quarto 432.xls" (xlwt) and "Quarto 432.xlsx",
"FeedTypes.xlsx" (openpyxl): the first sheet holds the grid's cells at the same rows and columns,
figures as numbers, the rest as text. Needs Debian's python3-xlwt and python3-openpyxl; run once
when the grid files change (the tests only read the committed workbooks).
"""
import os
import re
import sys

import openpyxl
import xlwt

root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
out_dir = os.path.join(root, "tests", "data")
os.makedirs(out_dir, exist_ok=True)


def read_grid(name):
    cells = {}
    with open(os.path.join(root, "data", name), encoding="utf-8") as f:
        for line in f:
            m = re.match(r"R(\d+)C(\d+)=(.*)", line.rstrip("\n"))
            if m:
                text = m[3].replace("\\n", "\n").replace("\\t", "\t").replace("\\r", "\r").replace("\\\\", "\\")
                cells[(int(m[1]), int(m[2]))] = text
    return cells


def value(text):
    try:
        return float(text)
    except ValueError:
        return text


def write_xls(cells, path):
    book = xlwt.Workbook(encoding="utf-8")
    sheet = book.add_sheet("Sheet1")
    for (r, c), text in sorted(cells.items()):
        sheet.write(r, c, value(text))
    book.save(path)


def write_xlsx(cells, path):
    book = openpyxl.Workbook()
    sheet = book.active
    for (r, c), text in sorted(cells.items()):
        sheet.cell(row=r + 1, column=c + 1, value=value(text))
    book.save(path)


for band in (50, 144, 432):
    write_xls(read_grid(f"Quarto {band}.ini"), os.path.join(out_dir, f"Quarto {band}.xls"))
write_xlsx(read_grid("Quarto 432.ini"), os.path.join(out_dir, "Quarto 432.xlsx"))
write_xlsx(read_grid("FeedTypes.ini"), os.path.join(out_dir, "FeedTypes.xlsx"))
print("wrote", sorted(os.listdir(out_dir)))
