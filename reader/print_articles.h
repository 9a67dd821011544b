// Articles printed as plain text on a stream: what --print writes, and
// what the line mode prints for a chosen item.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "reader/magazine.h"

namespace reader {

// The article's lines: a text article's as the viewer shows them, an ANSI
// page's words (article_text.h). Reads the open data file; a failure stops
// with the run-time error, as the page shows do.
void ArticleLines(Magazine& magazine, const ContentsEntry& entry, std::vector<std::string>& lines);

// Its contents line ("3.1  text  Title"), a blank line, then its lines,
// each ending in a line feed.
void PrintArticle(Magazine& magazine, const ContentsEntry& entry, std::FILE* out);

// Each article in turn, a blank line between two.
void PrintArticles(Magazine& magazine, const std::vector<const ContentsEntry*>& articles, std::FILE* out);

}  // namespace reader
