// The table of contents as the plain modes name it: every article is
// MENU.ITEM ("3.1"), its kind and its title, one line each.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "reader/table_of_contents.h"

namespace reader {

// The article an item name ("3.1") stands for, or nullptr: an unknown
// name, or Quit, which has no article.
const ContentsEntry* FindArticle(std::string_view name);
// Every article in menu order: MAIN, COLUMNS, ARTICLES, then the hidden menu.
std::vector<const ContentsEntry*> AllArticles();

// "3.1".
std::string ArticleName(const ContentsEntry& entry);
// The title as the menu shows it, in UTF-8.
std::string ArticleTitle(const ContentsEntry& entry);
// "3.1  text  K-Rad Guide to World Domination: The Zandervox Plan".
std::string ContentsLine(const ContentsEntry& entry);
// Every article's line, the hidden menu's under a line of its own.
std::string ContentsList();

}  // namespace reader
