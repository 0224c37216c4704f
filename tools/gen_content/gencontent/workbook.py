"""Writes the definitions workbook as Excel 2003 XML (SpreadsheetML): the Table first in every Worksheet,
the header row first, one Data per cell up to the last cell of the row, ss:Index only where a sheet asks."""
from xml.sax.saxutils import escape

from .model import Sheet

HEADER = ('<?xml version="1.0"?>\n'
          '<?mso-application progid="Excel.Sheet"?>\n'
          '<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"\n'
          ' xmlns:o="urn:schemas-microsoft-com:office:office"\n'
          ' xmlns:x="urn:schemas-microsoft-com:office:excel"\n'
          ' xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">\n')


def number_text(value):
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, int):
        return str(value)
    text = repr(float(value))
    return text[:-2] if text.endswith(".0") else text


def cell_xml(value, index=None):
    attr = f' ss:Index="{index}"' if index is not None else ""
    if isinstance(value, (int, float)):
        return f'<Cell{attr}><Data ss:Type="Number">{number_text(value)}</Data></Cell>'
    return f'<Cell{attr}><Data ss:Type="String">{escape(str(value))}</Data></Cell>'


def row_xml(cells, indexed=None):
    indexed = indexed or {}
    return "   <Row>" + "".join(cell_xml(v, indexed.get(c)) for c, v in enumerate(cells)) + "</Row>\n"


def sheet_xml(sheet: Sheet):
    out = [f' <Worksheet ss:Name="{escape(sheet.name)}">\n', "  <Table>\n", row_xml(sheet.header)]
    for r, row in enumerate(sheet.rows):
        indexed = {c: i for (rr, c), i in sheet.indexed_cells.items() if rr == r}
        out.append(row_xml(row, indexed))
    out.append("  </Table>\n </Worksheet>\n")
    return "".join(out)


def workbook_xml(sheets):
    return HEADER + "".join(sheet_xml(s) for s in sheets) + "</Workbook>\n"
