// An article as plain lines of UTF-8 text, read from the data file by the
// same code the viewer and the page show read it with, for printing and
// for reading aloud.
#pragma once

#include <string>
#include <vector>

#include "reader/articles/data_file.h"
#include "reader/screen/run_time.h"

namespace reader {

// A text article's lines as the viewer shows them: the same line breaks,
// the first 67 characters of each, trailing blanks dropped.
void TextArticleLines(Heap& heap, DataFile& file, const ArticleRange& range, std::vector<std::string>& lines);
// An ANSI page's words: the rows of the screen the interpreter leaves that
// hold a letter or a digit, top to bottom, trailing blanks dropped; rows of
// pure art are left out.
void AnsiPageLines(Heap& heap, DataFile& file, const ArticleRange& range, std::vector<std::string>& lines);

}  // namespace reader
