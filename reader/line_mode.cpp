/*
 * Runs a dialogue in lines of text: the introduction and the list, then a prompt and an answer in
 * turn. ReadChoice delivers the trimmed answer; RunLineMode tests it for the commands first and
 * looks up anything else with FindArticle. Quitting and the end of the input both leave the loop
 * and return 0.
 */
#include "reader/line_mode.h"

#include <string>
#include <string_view>

#include "reader/contents_list.h"
#include "reader/print_articles.h"

namespace reader {
namespace {

constexpr std::string_view kIntroduction =
    "ZAVOVU, read as plain lines. Type an article's number (such as 3.1) and Enter to read it,\n"
    "l for the list of articles, q to quit.\n";
constexpr std::string_view kPrompt = "Article (l list, q quit): ";
constexpr std::string_view kUnknown = "There is no article of that number; l lists them.\n";

void Put(std::FILE* out, std::string_view text) { std::fwrite(text.data(), 1, text.size(), out); }

// One line of input without its line end and the blanks around it; false
// at the end of the input. A line longer than the buffer is read whole.
bool ReadChoice(std::FILE* in, std::string& choice) {
  choice.clear();
  char chunk[256];
  bool read_any = false;
  // fgets stores at most 255 characters a call, so a longer line arrives in pieces; without the
  // joining its rest would pass for the next choice.
  while (std::fgets(chunk, sizeof chunk, in)) {
    read_any = true;
    choice += chunk;
    if (!choice.empty() && choice.back() == '\n') break;
  }
  // A last line without a newline still counts as a choice.
  if (!read_any) return false;
  const auto first = choice.find_first_not_of(" \t\r\n");
  const auto last = choice.find_last_not_of(" \t\r\n");
  // A blank line has no first character to keep, and substr would throw on npos.
  choice = first == std::string::npos ? std::string() : choice.substr(first, last - first + 1);
  return true;
}

}  // namespace

int RunLineMode(Magazine& magazine, std::FILE* in, std::FILE* out) {
  Put(out, kIntroduction);
  Put(out, "\n");
  Put(out, ContentsList());
  std::string choice;
  for (;;) {
    Put(out, "\n");
    Put(out, kPrompt);
    // The prompt has no line end, so buffered output could hold it back while the program waits
    // for input.
    std::fflush(out);
    if (!ReadChoice(in, choice)) {
      Put(out, "\n");
      break;
    }
    if (choice == "q" || choice == "Q" || choice == "quit") break;
    if (choice.empty()) continue;
    if (choice == "l" || choice == "L" || choice == "list") {
      Put(out, ContentsList());
    } else if (const ContentsEntry* entry = FindArticle(choice)) {
      Put(out, "\n");
      PrintArticle(magazine, *entry, out);
      Put(out, "\nEnd of " + ArticleName(*entry) + ".\n");
    } else {
      Put(out, kUnknown);
    }
  }
  std::fflush(out);
  return 0;
}

}  // namespace reader
