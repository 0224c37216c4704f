#include "game/foundation/DefinitionsWorkbook.h"

#include "game/foundation/GameResources.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tinyxml2.h>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

enum class WorkbookState { NotParsed, Parsed, Released };

struct WorkbookHolder {
    WorkbookState state = WorkbookState::NotParsed;
    std::unique_ptr<XMLDocument> document;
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

// Parse errors are not fatal: whatever was read stays, and loaders simply find fewer worksheets.
std::unique_ptr<XMLDocument> parseWorkbookText(const std::string& xml, const std::string& origin)
{
    std::unique_ptr<XMLDocument> document = newDocument();
    if (document->Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        gameLog("workbook: '%s' is not well-formed XML (%s); definitions from it may be missing", origin.c_str(),
                document->ErrorStr());
    return document;
}

// An unreadable file leaves an empty workbook, so the game runs with empty definitions.
void readWorkbookFile(const std::string& path)
{
    WorkbookHolder& h = holder();
    std::string xml;
    if (readGameFile(path, xml)) {
        h.document = parseWorkbookText(xml, path);
    } else {
        gameLog("workbook: cannot read '%s'; the game runs with empty definitions", path.c_str());
        h.document = newDocument();
    }
    h.state = WorkbookState::Parsed;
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
    h.document.reset();
    h.state = WorkbookState::Released;
}

void setDefinitionsWorkbookText(const std::string& xml)
{
    WorkbookHolder& h = holder();
    h.document = parseWorkbookText(xml, "<text>");
    h.state = WorkbookState::Parsed;
}

void setDefinitionsWorkbookFile(const std::string& path)
{
    readWorkbookFile(path);
}

void resetDefinitionsWorkbook()
{
    WorkbookHolder& h = holder();
    h.document.reset();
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

// ---- WorkbookRow ----

const XMLElement* WorkbookRow::cell(int column) const
{
    if (!row_ || column < 0)
        return nullptr;
    const XMLElement* cell = row_->FirstChildElement("Cell");
    for (int i = 0; cell && i < column; ++i)
        cell = cell->NextSiblingElement();
    return cell;
}

const char* WorkbookRow::cellText(const XMLElement* cell)
{
    if (!cell)
        return nullptr;
    const XMLElement* data = cell->FirstChildElement("Data");
    if (!data)
        return nullptr;
    const tinyxml2::XMLNode* first = data->FirstChild();
    if (!first || !first->ToText())
        return nullptr;
    return first->Value();
}

const char* WorkbookRow::rawText(int column) const
{
    return cellText(cell(column));
}

bool WorkbookRow::hasData(int column) const
{
    const XMLElement* c = cell(column);
    return c && c->FirstChildElement("Data");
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
    const XMLElement* root = workbook->FirstChildElement("Workbook");
    if (!root)
        return sheet;
    for (const XMLElement* ws = root->FirstChildElement("Worksheet"); ws; ws = ws->NextSiblingElement()) {
        const char* wsName = ws->Attribute("ss:Name");
        if (!wsName || std::strcmp(wsName, name) != 0)
            continue;
        sheet.worksheet_ = ws;
        sheet.table_ = lookup == TableLookup::NamedTable ? ws->FirstChildElement("Table") : ws->FirstChildElement();
        break;
    }
    return sheet;
}

WorkbookSheet WorkbookSheet::find(const char* name, TableLookup lookup)
{
    return find(getDefinitionsWorkbook(), name, lookup);
}

WorkbookRow WorkbookSheet::header() const
{
    return WorkbookRow(table_ ? table_->FirstChildElement("Row") : nullptr);
}

std::vector<WorkbookRow> WorkbookSheet::rows(RowEnd end) const
{
    std::vector<WorkbookRow> result;
    const XMLElement* headerRow = header().element();
    if (!headerRow)
        return result;
    for (const XMLElement* row = headerRow->NextSiblingElement(); row; row = row->NextSiblingElement()) {
        if (end != RowEnd::None) {
            const XMLElement* first = row->FirstChildElement("Cell");
            if (!first || !first->FirstChildElement("Data"))
                break;
            if (end == RowEnd::MissingText && !WorkbookRow::cellText(first))
                break;
        }
        result.emplace_back(row);
    }
    return result;
}

WorkbookRow WorkbookSheet::firstRow() const
{
    const XMLElement* headerRow = header().element();
    return WorkbookRow(headerRow ? headerRow->NextSiblingElement() : nullptr);
}
