// One newspaper article (a row of "newspaper_articles_def"); an empty text means the block is left out.
#pragma once
#include <string>

struct NewspaperArticle {
    int id = 0;
    std::string photoFrame;
    std::string headlineKey;
    std::string subheadlineKey;
    std::string columnTitleKey;
    std::string columnTextKey;
    std::string sideTitleKey;
    std::string sideTextKey;
};
