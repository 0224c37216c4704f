// Builds small SpreadsheetML workbooks for the loader tests: as the content generator writes them, and as a
// spreadsheet application saves the same sheets.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <string>
#include <tinyxml2.h>
#include <vector>

namespace foundation_test {

struct SheetSpec {
    std::string name;
    std::vector<std::vector<std::string>> rows; // the first row is the header
};

inline std::string escapeXml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

inline std::string worksheetXml(const SheetSpec& sheet)
{
    std::string xml = " <Worksheet ss:Name=\"" + escapeXml(sheet.name) + "\">\n  <Table>\n";
    for (const auto& row : sheet.rows) {
        xml += "   <Row>";
        for (const auto& cell : row)
            xml += "<Cell><Data ss:Type=\"String\">" + escapeXml(cell) + "</Data></Cell>";
        xml += "</Row>\n";
    }
    xml += "  </Table>\n </Worksheet>\n";
    return xml;
}

inline std::string workbookXml(const std::vector<SheetSpec>& sheets)
{
    std::string xml = "<?xml version=\"1.0\"?>\n"
                      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n";
    for (const auto& sheet : sheets)
        xml += worksheetXml(sheet);
    xml += "</Workbook>\n";
    return xml;
}

// Wraps raw worksheet XML (for rows a helper cannot express) into a workbook.
inline std::string workbookXmlRaw(const std::string& worksheets)
{
    return "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n" + worksheets +
           "</Workbook>\n";
}

// True for a text the application would store as a number.
inline bool looksNumeric(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return *end == '\0';
}

// A string key such as CASE_2_TITLE, which the application keeps as rich text once its first word was
// made bold: <Data><B>CASE</B>_2_TITLE</Data>.
inline std::string appDataXml(const std::string& text)
{
    const size_t underscore = text.find('_');
    const bool key = underscore != std::string::npos && underscore > 0 &&
                     std::all_of(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(underscore),
                                 [](char c) { return c >= 'A' && c <= 'Z'; });
    if (key)
        return "<Data ss:Type=\"String\"><B>" + escapeXml(text.substr(0, underscore)) + "</B>" +
               escapeXml(text.substr(underscore)) + "</Data>";
    return std::string("<Data ss:Type=\"") + (looksNumeric(text) ? "Number" : "String") + "\">" + escapeXml(text) +
           "</Data>";
}

// The same sheets as LibreOffice Calc saves them as "XML Spreadsheet 2003": worksheets under the "ss:"
// prefix; empty cells left out, the next cell carrying ss:Index; rows shorter than the widest ending in an
// indexed cell without Data; string keys as rich text; a note (written with <ss:Data>) on the first cell of
// every third data row; columns, row heights, styles and worksheet options around the rows.
inline std::string appWorkbookXml(const std::vector<SheetSpec>& sheets)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n"
                      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:html=\"http://www.w3.org/TR/REC-html40\" xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:x=\"urn:schemas-microsoft-com:office:excel\">\n"
                      "<OfficeDocumentSettings xmlns=\"urn:schemas-microsoft-com:office:office\"><Colors/>"
                      "</OfficeDocumentSettings>\n"
                      "<ExcelWorkbook xmlns=\"urn:schemas-microsoft-com:office:excel\"><ActiveSheet>0</ActiveSheet>"
                      "</ExcelWorkbook>\n"
                      "<Styles><Style ss:ID=\"Default\" ss:Name=\"Default\"/><Style ss:ID=\"ta1\"/></Styles>\n";
    for (const auto& sheet : sheets) {
        size_t widest = 0;
        for (const auto& row : sheet.rows)
            for (size_t i = row.size(); i > 0; --i)
                if (!row[i - 1].empty()) {
                    widest = std::max(widest, i);
                    break;
                }
        xml += "<ss:Worksheet ss:Name=\"" + escapeXml(sheet.name) + "\">\n<Table ss:StyleID=\"ta1\">\n";
        xml += "<Column ss:Span=\"" + std::to_string(widest > 0 ? widest - 1 : 0) + "\" ss:Width=\"64.01\"/>\n";
        for (size_t r = 0; r < sheet.rows.size(); ++r) {
            const auto& row = sheet.rows[r];
            xml += "<Row ss:Height=\"12.81\">";
            size_t next = 0; // the column the next written cell takes without an index
            size_t last = 0; // one past the last written cell
            for (size_t c = 0; c < row.size(); ++c) {
                if (row[c].empty())
                    continue;
                xml += c == next ? std::string("<Cell>") : "<Cell ss:Index=\"" + std::to_string(c + 1) + "\">";
                if (r > 0 && c == 0 && r % 3 == 1)
                    xml += "<ss:Data ss:Type=\"" + std::string(looksNumeric(row[c]) ? "Number" : "String") +
                           "\" xmlns=\"http://www.w3.org/TR/REC-html40\">" + escapeXml(row[c]) +
                           "</ss:Data><Comment ss:Author=\"author\"><ss:Data xmlns=\"http://www.w3.org/TR/REC-html40\">"
                           "<Font html:Face=\"Arial\">checked &amp; fine</Font></ss:Data></Comment>";
                else
                    xml += appDataXml(row[c]);
                xml += "</Cell>";
                next = c + 1;
                last = c + 1;
            }
            if (last < widest)
                xml += "<Cell ss:Index=\"" + std::to_string(widest) + "\"/>";
            xml += "</Row>\n";
        }
        xml += "</Table>\n<x:WorksheetOptions xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><x:Selected/>"
               "</x:WorksheetOptions>\n</ss:Worksheet>\n";
    }
    xml += "</Workbook>\n";
    return xml;
}

// The sheets of a workbook in the generator's style (unprefixed names, ss:Index only to skip cells, plain
// Data text); a skipped cell or an empty Data becomes "".
inline std::vector<SheetSpec> sheetsOf(const std::string& xml)
{
    std::vector<SheetSpec> sheets;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS)
        return sheets;
    const tinyxml2::XMLElement* root = document.FirstChildElement("Workbook");
    for (const tinyxml2::XMLElement* ws = root ? root->FirstChildElement("Worksheet") : nullptr; ws;
         ws = ws->NextSiblingElement("Worksheet")) {
        SheetSpec sheet{ws->Attribute("ss:Name") ? ws->Attribute("ss:Name") : "", {}};
        const tinyxml2::XMLElement* table = ws->FirstChildElement("Table");
        for (const tinyxml2::XMLElement* row = table ? table->FirstChildElement("Row") : nullptr; row;
             row = row->NextSiblingElement("Row")) {
            std::vector<std::string> cells;
            for (const tinyxml2::XMLElement* cell = row->FirstChildElement("Cell"); cell;
                 cell = cell->NextSiblingElement("Cell")) {
                const size_t column = cell->Attribute("ss:Index") ? std::stoul(cell->Attribute("ss:Index")) - 1 : cells.size();
                cells.resize(std::max(cells.size(), column));
                const tinyxml2::XMLElement* data = cell->FirstChildElement("Data");
                cells.push_back(data && data->GetText() ? data->GetText() : "");
            }
            sheet.rows.push_back(std::move(cells));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

} // namespace foundation_test
