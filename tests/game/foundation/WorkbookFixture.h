// Builds small SpreadsheetML workbooks for the loader tests.
#pragma once
#include <string>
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

} // namespace foundation_test
