// Small worksheets written cell by cell (attributes included), and a recorder of bus events.
#pragma once
#include "game/foundation/DefinitionsWorkbook.h"
#include "game/foundation/EventData.h"
#include "game/foundation/MinigameEventBus.h"
#include "game/foundation/MinigameEventListener.h"

#include <string>
#include <utility>
#include <vector>

namespace rules_test {

// One cell: its "Data" text (null: no "Data") and raw attributes for the "Cell" element.
struct CellSpec {
    CellSpec(const char* text) : data(text ? text : ""), hasData(text != nullptr) {}
    CellSpec(int number) : data(std::to_string(number)) {}
    CellSpec(const char* text, std::string attributes) : data(text ? text : ""), hasData(text != nullptr),
        attributes(std::move(attributes)) {}
    std::string data;
    bool hasData = true;
    std::string attributes;
};

using RowSpec = std::vector<CellSpec>;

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

// Records the ids of the events it hears, with an integer payload when there is one (else 0).
class EventRecorder : public MinigameEventListener {
public:
    explicit EventRecorder(std::vector<MinigameEventId> ids) : ids_(std::move(ids)) { registerEvents(); }
    bool handleEvent(MinigameEvent* event) override
    {
        int value = 0;
        if (auto* data = event->payloadAs<EventData<int>>())
            value = data->getValue();
        events.emplace_back(event->getId(), value);
        return false;
    }
    void registerEvents() override
    {
        for (MinigameEventId id : ids_)
            MinigameEventBus::subscribe(this, id);
    }
    std::vector<std::pair<int, int>> events;

private:
    std::vector<MinigameEventId> ids_;
};

} // namespace rules_test
