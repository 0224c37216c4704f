#include "game/foundation/DefinitionsWorkbook.h"

#include "game/foundation/GameResources.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <tinyxml2.h>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

enum class WorkbookState { NotParsed, Parsed, Released };

struct WorkbookHolder {
    WorkbookState state = WorkbookState::NotParsed;
    std::unique_ptr<XMLDocument> document;
    std::string origin;                  // the file (or "<text>") the document came from
    bool reported = false;               // its reading already logged why definitions are missing
    std::vector<std::string> looked;     // worksheets asked for, in order, each once
    std::set<std::string> found;
};

WorkbookHolder& holder()
{
    static WorkbookHolder instance;
    return instance;
}

std::unique_ptr<XMLDocument> newDocument()
{
    // Entities decoded, white space kept exactly as stored.
    return std::make_unique<XMLDocument>(true, tinyxml2::PRESERVE_WHITESPACE);
}

void adoptDocument(std::unique_ptr<XMLDocument> document, const std::string& origin, bool reported)
{
    WorkbookHolder& h = holder();
    h.document = std::move(document);
    h.origin = origin;
    h.reported = reported;
    h.looked.clear();
    h.found.clear();
    h.state = WorkbookState::Parsed;
}

// Parse errors are not fatal: whatever was read stays, and loaders simply find fewer worksheets.
void parseWorkbookText(const std::string& xml, const std::string& origin)
{
    std::unique_ptr<XMLDocument> document = newDocument();
    const bool parsed = document->Parse(xml.data(), xml.size()) == tinyxml2::XML_SUCCESS;
    if (!parsed)
        gameLog("workbook: '%s' is not well-formed XML (%s); definitions from it may be missing", origin.c_str(),
                document->ErrorStr());
    adoptDocument(std::move(document), origin, !parsed);
}

// An unreadable file leaves an empty workbook, so the game runs with empty definitions.
void readWorkbookFile(const std::string& path)
{
    std::string xml;
    if (readGameFile(path, xml)) {
        parseWorkbookText(xml, path);
    } else {
        gameLog("workbook: cannot read '%s'; the game runs with empty definitions", path.c_str());
        adoptDocument(newDocument(), path, true);
    }
}

// Lookups in the definitions workbook are remembered for the report made when it is released.
void noteLookup(const XMLDocument* workbook, const char* name, bool found)
{
    WorkbookHolder& h = holder();
    if (!workbook || workbook != h.document.get())
        return;
    if (std::find(h.looked.begin(), h.looked.end(), name) == h.looked.end())
        h.looked.emplace_back(name);
    if (found)
        h.found.insert(name);
}

void reportMissingWorksheets()
{
    const WorkbookHolder& h = holder();
    if (h.reported || h.looked.empty())
        return;
    if (h.found.empty()) {
        gameLog("workbook: '%s' holds none of the worksheets the game reads; the game runs with empty definitions",
                h.origin.c_str());
        return;
    }
    for (const std::string& name : h.looked)
        if (!h.found.count(name))
            gameLog("workbook: '%s' has no worksheet '%s'; its definitions stay empty", h.origin.c_str(), name.c_str());
}

// ---- SpreadsheetML names ----

const char kSpreadsheetNamespace[] = "urn:schemas-microsoft-com:office:spreadsheet";

// The namespace a prefix is bound to at an element: the nearest "xmlns:prefix" on it or an ancestor.
const char* prefixNamespace(const XMLElement* scope, const char* prefix, size_t length)
{
    for (const tinyxml2::XMLNode* node = scope; node && node->ToElement(); node = node->Parent()) {
        for (const tinyxml2::XMLAttribute* a = node->ToElement()->FirstAttribute(); a; a = a->Next()) {
            const char* name = a->Name();
            if (std::strncmp(name, "xmlns:", 6) == 0 && std::strlen(name + 6) == length &&
                std::strncmp(name + 6, prefix, length) == 0)
                return a->Value();
        }
    }
    return nullptr;
}

// Unprefixed names match as they stand; a prefixed one when its prefix stands for the spreadsheet
// namespace, or is "ss" with no declaration in scope (as the generator's files were always read).
bool isSpreadsheetName(const XMLElement* scope, const char* qualified, const char* localName)
{
    const char* colon = std::strchr(qualified, ':');
    if (!colon)
        return std::strcmp(qualified, localName) == 0;
    if (std::strcmp(colon + 1, localName) != 0)
        return false;
    const size_t length = static_cast<size_t>(colon - qualified);
    if (length == 5 && std::strncmp(qualified, "xmlns", 5) == 0)
        return false;
    const char* bound = prefixNamespace(scope, qualified, length);
    if (bound)
        return std::strcmp(bound, kSpreadsheetNamespace) == 0;
    return length == 2 && std::strncmp(qualified, "ss", 2) == 0;
}

bool isSpreadsheetElement(const XMLElement* element, const char* localName)
{
    return isSpreadsheetName(element, element->Name(), localName);
}

const XMLElement* firstSpreadsheetChild(const tinyxml2::XMLNode* parent, const char* localName)
{
    if (!parent)
        return nullptr;
    for (const XMLElement* child = parent->FirstChildElement(); child; child = child->NextSiblingElement())
        if (isSpreadsheetElement(child, localName))
            return child;
    return nullptr;
}

// Excel 2003 sheets have at most 256 columns; anything far past that only has to stay out of every loader's way.
const int kLastColumn = 1 << 20;

// The 0-based column an "ss:Index" value names, or -1 when it is absent or not a number.
int indexedColumn(const char* index)
{
    if (!index)
        return -1;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(index, &end, 10);
    if (end == index || value < 1)
        return -1;
    return value > kLastColumn ? kLastColumn : static_cast<int>(value - 1);
}

void appendText(const tinyxml2::XMLNode* node, std::string& out)
{
    for (const tinyxml2::XMLNode* child = node->FirstChild(); child; child = child->NextSibling()) {
        if (const tinyxml2::XMLText* text = child->ToText())
            out += text->Value();
        else if (child->ToElement())
            appendText(child, out);
    }
}

template <class Piece, class Convert>
std::vector<Piece> splitList(const char* text, Convert convert)
{
    std::vector<Piece> pieces;
    if (!text)
        return pieces;
    const char* start = text;
    while (true) {
        const char* end = std::strchr(start, ';');
        size_t length = end ? static_cast<size_t>(end - start) : std::strlen(start);
        if (length > 0)
            pieces.push_back(convert(std::string(start, length)));
        if (!end)
            break;
        start = end + 1;
    }
    return pieces;
}

} // namespace

XMLDocument* getDefinitionsWorkbook()
{
    WorkbookHolder& h = holder();
    if (h.state == WorkbookState::Released)
        return nullptr;
    if (h.state == WorkbookState::NotParsed)
        readWorkbookFile(resolveGameResource(kDefinitionsWorkbookFile));
    return h.document.get();
}

void releaseDefinitionsWorkbook()
{
    WorkbookHolder& h = holder();
    if (h.state == WorkbookState::Parsed)
        reportMissingWorksheets();
    h.document.reset();
    h.state = WorkbookState::Released;
}

void setDefinitionsWorkbookText(const std::string& xml)
{
    parseWorkbookText(xml, "<text>");
}

void setDefinitionsWorkbookFile(const std::string& path)
{
    readWorkbookFile(path);
}

void resetDefinitionsWorkbook()
{
    WorkbookHolder& h = holder();
    h.document.reset();
    h.looked.clear();
    h.found.clear();
    h.state = WorkbookState::NotParsed;
}

int workbookInt(const char* text)
{
    if (!text)
        return 0;
    // atoi's reading; out-of-range values are clamped where atoi would be undefined.
    errno = 0;
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float workbookFloat(const char* text)
{
    if (!text)
        return 0.0f;
    double value = std::strtod(text, nullptr);
    if (std::isnan(value))
        return 0.0f;
    // Keep the narrowing defined: huge values stop at the float range.
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    return static_cast<float>(value);
}

int workbookFloatToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return INT_MAX;
    if (value <= -2147483648.0f)
        return INT_MIN;
    return static_cast<int>(value);
}

std::vector<int> workbookIntList(const char* text)
{
    return splitList<int>(text, [](const std::string& piece) { return workbookInt(piece.c_str()); });
}

std::vector<float> workbookFloatList(const char* text)
{
    return splitList<float>(text, [](const std::string& piece) { return workbookFloat(piece.c_str()); });
}

std::vector<std::string> workbookTextList(const char* text)
{
    return splitList<std::string>(text, [](const std::string& piece) { return piece; });
}

const char* workbookAttribute(const XMLElement* element, const char* localName)
{
    if (!element || !localName)
        return nullptr;
    for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
        if (std::strchr(a->Name(), ':') && isSpreadsheetName(element, a->Name(), localName))
            return a->Value();
    return nullptr;
}

// ---- WorkbookRow ----

WorkbookRow::WorkbookRow(const XMLElement* row) : row_(row)
{
    int column = 0;
    for (const XMLElement* c = firstSpreadsheetChild(row, "Cell"); c; c = c->NextSiblingElement()) {
        const char* index = workbookAttribute(c, "Index");
        const int indexed = indexedColumn(index);
        // An index that does not move forward is not honoured: the cell takes the next column.
        if (indexed >= column)
            column = indexed;
        cells_.push_back({c, column, index != nullptr, firstSpreadsheetChild(c, "Data") != nullptr});
        if (column < kLastColumn)
            ++column;
    }
}

const XMLElement* WorkbookRow::cell(int column) const
{
    if (column < 0 || cells_.empty() || column > cells_.back().column)
        return nullptr;
    // Columns only grow along the row, so a row without gaps has column n at n.
    const size_t at = static_cast<size_t>(column);
    if (at < cells_.size() && cells_[at].column == column)
        return cells_[at].hasData ? cells_[at].element : nullptr;
    auto it = std::lower_bound(cells_.begin(), cells_.end(), column,
                               [](const WorkbookCell& c, int wanted) { return c.column < wanted; });
    if (it == cells_.end() || it->column != column || !it->hasData)
        return nullptr;
    return it->element;
}

const char* WorkbookRow::cellText(const XMLElement* cell)
{
    const XMLElement* data = firstSpreadsheetChild(cell, "Data");
    if (!data)
        return nullptr;
    const tinyxml2::XMLNode* first = data->FirstChild();
    if (first && first->ToText() && !first->NextSibling())
        return first->Value();
    if (!first)
        return nullptr;
    // Rich text, a note's markup or split text: the document keeps the flattened text in place of the
    // markup, so that every reader gets it and the pointer lives as long as the document.
    std::string flat;
    appendText(data, flat);
    auto* editable = const_cast<XMLElement*>(data);
    editable->DeleteChildren();
    if (flat.empty())
        return nullptr;
    editable->SetText(flat.c_str());
    return editable->FirstChild()->Value();
}

const char* WorkbookRow::rawText(int column) const
{
    return cellText(cell(column));
}

std::string WorkbookRow::text(int column) const
{
    const char* raw = rawText(column);
    return raw ? std::string(raw) : std::string();
}

// ---- WorkbookSheet ----

WorkbookSheet WorkbookSheet::find(const XMLDocument* workbook, const char* name, TableLookup lookup)
{
    WorkbookSheet sheet;
    if (!workbook || !name)
        return sheet;
    const XMLElement* root = firstSpreadsheetChild(workbook, "Workbook");
    for (const XMLElement* ws = firstSpreadsheetChild(root, "Worksheet"); ws; ws = ws->NextSiblingElement()) {
        const char* wsName = workbookAttribute(ws, "Name");
        if (!wsName || std::strcmp(wsName, name) != 0)
            continue;
        sheet.worksheet_ = ws;
        // Names, options and the like may stand before the table.
        sheet.table_ = firstSpreadsheetChild(ws, "Table");
        if (!sheet.table_ && lookup == TableLookup::FirstChild)
            sheet.table_ = ws->FirstChildElement();
        break;
    }
    noteLookup(workbook, name, sheet.worksheet_ != nullptr);
    return sheet;
}

WorkbookSheet WorkbookSheet::find(const char* name, TableLookup lookup)
{
    return find(getDefinitionsWorkbook(), name, lookup);
}

WorkbookRow WorkbookSheet::header() const
{
    return WorkbookRow(firstSpreadsheetChild(table_, "Row"));
}

std::vector<WorkbookRow> WorkbookSheet::rows(RowEnd end) const
{
    std::vector<WorkbookRow> result;
    const XMLElement* headerRow = firstSpreadsheetChild(table_, "Row");
    if (!headerRow)
        return result;
    for (const XMLElement* row = headerRow->NextSiblingElement(); row; row = row->NextSiblingElement()) {
        WorkbookRow data(row);
        if (end == RowEnd::MissingData && !data.hasData(0))
            break;
        if (end == RowEnd::MissingText && !data.rawText(0))
            break;
        result.push_back(std::move(data));
    }
    return result;
}

WorkbookRow WorkbookSheet::firstRow() const
{
    const XMLElement* headerRow = firstSpreadsheetChild(table_, "Row");
    return WorkbookRow(headerRow ? headerRow->NextSiblingElement() : nullptr);
}
