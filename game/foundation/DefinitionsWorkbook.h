// The definitions workbook "configs.xml" (Excel 2003 XML) and the reading conventions every worksheet loader shares.
// Main thread only. The document is parsed on the first request and freed once loading is over.
#pragma once
#include <string>
#include <vector>

// The workbook's file in the content folder.
constexpr char kDefinitionsWorkbookFile[] = "configs.xml";

namespace tinyxml2 {
class XMLDocument;
class XMLElement;
} // namespace tinyxml2

// The parsed workbook, or null once released. The first call resolves and parses "configs.xml";
// a missing or malformed file gives an empty (or partly filled) document and one log line, never an error.
tinyxml2::XMLDocument* getDefinitionsWorkbook();
// Deletes the document; every later request returns null. Logs one line when none of the worksheets
// looked up was found, else one line per missing worksheet.
void releaseDefinitionsWorkbook();

// Tests and tools: replace the workbook by the given text or file (re-arms a released workbook),
// or forget everything so the next request opens "configs.xml" again.
void setDefinitionsWorkbookText(const std::string& xml);
void setDefinitionsWorkbookFile(const std::string& path);
void resetDefinitionsWorkbook();

// Number conversions of the loaders: the C library's atoi/atof rules (non-numbers read 0).
int workbookInt(const char* text);
float workbookFloat(const char* text);
// Truncates towards zero; values past the int range stop at its ends.
int workbookFloatToInt(float value);
// Lists split at ';' like strtok: empty pieces are skipped.
std::vector<int> workbookIntList(const char* text);
std::vector<float> workbookFloatList(const char* text);
std::vector<std::string> workbookTextList(const char* text);

// SpreadsheetML names, of elements and attributes, match by their local name: unprefixed ("Cell"), or under
// any prefix bound to the spreadsheet namespace ("ss" also where no declaration is in scope).
// An element's SpreadsheetML attribute by its local name ("Name", "Index", "Formula"), or null.
const char* workbookAttribute(const tinyxml2::XMLElement* element, const char* localName);

// One cell as the sheet wrote it.
struct WorkbookCell {
    const tinyxml2::XMLElement* element;
    int column;     // 0-based: its "ss:Index" - 1 when it has one, else one past the cell before
    bool indexed;   // written with an "ss:Index" attribute (the sheet skipped empty cells before it)
    bool hasData;   // holds "Data"; a cell without (such as the padding at the end of a short row) is missing
};

// One data row. Cells are placed by "ss:Index" when they carry one; the skipped columns, and a cell
// without "Data", read as missing: empty text, 0, false or an empty list.
class WorkbookRow {
public:
    explicit WorkbookRow(const tinyxml2::XMLElement* row = nullptr);

    const tinyxml2::XMLElement* element() const { return row_; }
    // The cell placed at a column, or null when there is none or it holds no "Data".
    const tinyxml2::XMLElement* cell(int column) const;
    // The whole text of the cell's "Data", or null when the cell, its "Data" or its text is missing.
    const char* rawText(int column) const;
    bool hasData(int column) const { return cell(column) != nullptr; }
    // Every cell element in document order (the first "Cell" and each element after it), with its column;
    // for loaders whose rules depend on how the row was written.
    const std::vector<WorkbookCell>& cellsAsWritten() const { return cells_; }

    std::string text(int column) const;
    int integer(int column) const { return workbookInt(rawText(column)); }
    float real(int column) const { return workbookFloat(rawText(column)); }
    // Integer fields stored as floats, truncated towards zero (clamped to the int range).
    int realAsInt(int column) const { return workbookFloatToInt(real(column)); }
    bool flag(int column) const { return integer(column) != 0; }
    std::vector<int> intList(int column) const { return workbookIntList(rawText(column)); }
    std::vector<float> floatList(int column) const { return workbookFloatList(rawText(column)); }
    std::vector<std::string> textList(int column) const { return workbookTextList(rawText(column)); }

    // The whole text of a cell element's "Data" (rich text flattened, entities decoded), null when the
    // cell, its "Data" or any text is missing. The text lives as long as the document.
    static const char* cellText(const tinyxml2::XMLElement* cell);

private:
    const tinyxml2::XMLElement* row_;
    std::vector<WorkbookCell> cells_;
};

// One worksheet, found by its "ss:Name" (the first of that name wins). A lookup in the definitions workbook
// is remembered: releasing the workbook logs the worksheets the game asked for and did not find.
class WorkbookSheet {
public:
    // Where the rows live: the worksheet's "Table"; FirstChild also takes the first child element when the
    // worksheet has no "Table".
    enum class TableLookup { NamedTable, FirstChild };
    // When the row walk stops.
    enum class RowEnd {
        MissingData,   // at the first row with no cell holding "Data" in column 0
        MissingText,   // as above, and also when that "Data" has no text
        None           // never: every row after the header is read
    };

    WorkbookSheet() = default;
    // Looks the worksheet up in the given document (null document: not found).
    static WorkbookSheet find(const tinyxml2::XMLDocument* workbook, const char* name,
                              TableLookup lookup = TableLookup::NamedTable);
    // Looks the worksheet up in the definitions workbook.
    static WorkbookSheet find(const char* name, TableLookup lookup = TableLookup::NamedTable);

    bool exists() const { return table_ != nullptr; }
    const tinyxml2::XMLElement* worksheet() const { return worksheet_; }
    const tinyxml2::XMLElement* table() const { return table_; }

    // The header row (never a data row), and the data rows after it up to the end test.
    WorkbookRow header() const;
    std::vector<WorkbookRow> rows(RowEnd end = RowEnd::MissingData) const;
    // The first data row (for "var_data"); an empty row when there is none.
    WorkbookRow firstRow() const;

    template <class F>
    void forEachRow(F&& visit, RowEnd end = RowEnd::MissingData) const
    {
        for (const WorkbookRow& row : rows(end))
            visit(row);
    }

private:
    const tinyxml2::XMLElement* worksheet_ = nullptr;
    const tinyxml2::XMLElement* table_ = nullptr;
};
