// Small worksheets written cell by cell, attributes included.
#pragma once
#include "game/foundation/DefinitionsWorkbook.h"

#include <string>
#include <utility>
#include <vector>

namespace rules_test {

// One cell: its "Data" text (null: no "Data") and raw attributes for the "Cell" element.
struct CellSpec {
    // A null text yields a cell with no Data element, while an empty string still writes an empty
    // one. The constructors are implicit, so a braced row can mix numbers and texts; a literal 0
    // picks the int overload as the exact match.
    CellSpec(const char* text) : data(text ? text : ""), hasData(text != nullptr) {}
    CellSpec(int number) : data(std::to_string(number)) {}
    CellSpec(const char* text, std::string attributes) : data(text ? text : ""), hasData(text != nullptr),
        attributes(std::move(attributes)) {}
    std::string data;
    bool hasData = true;
    std::string attributes;
};

using RowSpec = std::vector<CellSpec>;

// Names, texts and attributes go in verbatim, so they must already be valid XML. A one-cell header
// row comes first, ahead of the caller's rows.
inline std::string sheetXml(const std::string& name, const std::vector<RowSpec>& rows)
{
    std::string xml = "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
                      " <Worksheet ss:Name=\"" + name + "\">\n  <Table>\n   <Row><Cell><Data>header</Data></Cell></Row>\n";
    for (const RowSpec& row : rows) {
        xml += "   <Row>";
        for (const CellSpec& cell : row) {
            xml += "<Cell" + (cell.attributes.empty() ? std::string() : " " + cell.attributes) + ">";
            if (cell.hasData)
                xml += "<Data ss:Type=\"String\">" + cell.data + "</Data>";
            xml += "</Cell>";
        }
        xml += "</Row>\n";
    }
    return xml + "  </Table>\n </Worksheet>\n</Workbook>\n";
}

} // namespace rules_test
