// One case category, a row of "case_type_def" (the chapters of the case selector, newspaper cases, ...).
#pragma once
#include <string>

struct CaseTypeDefinition {
    int id = -1;
    std::string nameKey;     // string key of the category's name
    bool listed = false;     // offered in the case selector
    std::string extraText;   // second text handed to the case selector
};
