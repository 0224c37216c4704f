/*
 * Owns the articles in a map by id and keeps a borrowed pointer to one of them as the next, which
 * stays set until setNextArticle() replaces or clears it.
 */
#include "game/office/NewspaperArticleRegistry.h"

#include "game/office/NewspaperArticle.h"

NewspaperArticleRegistry* NewspaperArticleRegistry::sharedRegistry()
{
    static NewspaperArticleRegistry* registry = new NewspaperArticleRegistry();
    return registry;
}

void NewspaperArticleRegistry::addArticle(NewspaperArticle* article)
{
    if (!article)
        return;
    if (!articles.emplace(article->id, article).second)
        delete article;
}

void NewspaperArticleRegistry::setNextArticle(int id)
{
    nextArticle = id == -1 ? nullptr : findArticle(id);
}

NewspaperArticle* NewspaperArticleRegistry::findArticle(int id) const
{
    auto it = articles.find(id);
    return it == articles.end() ? nullptr : it->second;
}

void NewspaperArticleRegistry::clearForTests()
{
    for (auto& entry : articles)
        delete entry.second;
    articles.clear();
    // It pointed into the map, whose articles have just been freed.
    nextArticle = nullptr;
}
