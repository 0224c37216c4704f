// The rules' worksheets are read strictly by cell position: the n-th "Cell" of a row is cell n, whatever
// its "ss:Index" says, and the abilities loader reads the attribute itself where it matters.
#pragma once
#include <tinyxml2.h>

#include <vector>

// The cells of a row in document order: the first "Cell" and every element after it.
inline std::vector<const tinyxml2::XMLElement*> cellsByPosition(const tinyxml2::XMLElement* row)
{
    std::vector<const tinyxml2::XMLElement*> cells;
    for (const tinyxml2::XMLElement* cell = row ? row->FirstChildElement("Cell") : nullptr; cell;
         cell = cell->NextSiblingElement())
        cells.push_back(cell);
    return cells;
}
