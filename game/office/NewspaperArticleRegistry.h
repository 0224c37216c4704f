// The newspaper articles by id and the one to show next. One instance, made on first use, never destroyed.
#pragma once
#include <map>

struct NewspaperArticle;

class NewspaperArticleRegistry {
public:
    static NewspaperArticleRegistry* sharedRegistry();

    // Takes ownership; an id already present keeps its first article (the new one is freed).
    void addArticle(NewspaperArticle* article);
    // -1 or an unknown id clears the next article.
    void setNextArticle(int id);
    NewspaperArticle* getNextArticle() const { return nextArticle; }
    NewspaperArticle* findArticle(int id) const;
    int countArticles() const { return static_cast<int>(articles.size()); }

    // Tests: forget every article.
    void clearForTests();

private:
    NewspaperArticleRegistry() = default;

    std::map<int, NewspaperArticle*> articles;
    NewspaperArticle* nextArticle = nullptr;
};
