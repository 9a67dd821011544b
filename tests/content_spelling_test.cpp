// The magazine writes British English: every article and the text of
// every page through hunspell's en_GB dictionary, with the magazine's own
// words (content/magazine-words.txt: handles, boards, the crew's noises)
// beside it, and the American words the dictionary lets through but the
// magazine does not use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDictionary = "/usr/share/hunspell/en_GB.dic";

struct Piece {
  std::string name;
  std::vector<std::string> lines;  // the words a reader sees, line by line
};

std::vector<std::string> ReadLines(const fs::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The articles whole, and of each page the characters of its screen.
std::vector<Piece> Pieces() {
  std::vector<Piece> pieces;
  for (const auto& entry : fs::directory_iterator(fs::path(ZAVOVU_CONTENT_DIR) / "articles")) {
    pieces.push_back({entry.path().filename().string(), ReadLines(entry.path())});
  }
  for (const auto& entry : fs::directory_iterator(fs::path(ZAVOVU_CONTENT_DIR) / "pages")) {
    Piece page{entry.path().filename().string(), {}};
    bool in_chars = false;
    for (const std::string& line : ReadLines(entry.path())) {
      if (line.rfind('[', 0) == 0) {
        in_chars = line == "[chars]";
        page.lines.push_back("");  // keeps the source's line numbers
        continue;
      }
      page.lines.push_back(in_chars ? line : "");
    }
    pieces.push_back(page);
  }
  std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.name < b.name; });
  return pieces;
}

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether a lower-case line holds the phrase with no letter either side
// (a plain search: std::regex over every line is slow under the sanitizers).
bool HasWholeWord(const std::string& line, const std::string& phrase) {
  const auto is_letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
  for (std::size_t at = line.find(phrase); at != std::string::npos; at = line.find(phrase, at + 1)) {
    const std::size_t end = at + phrase.size();
    if ((at == 0 || !is_letter(line[at - 1])) && (end == line.size() || !is_letter(line[end]))) return true;
  }
  return false;
}

// Tokens with a digit are times, sizes and keys (4am, 640K, F1), not words.
std::string WithoutNumbers(const std::string& line) {
  static const std::regex numbered(R"([^\s]*[0-9][^\s]*)");
  return std::regex_replace(line, numbered, " ");
}

TEST(MagazineSpelling, EveryWordIsBritishEnglishOrTheMagazinesOwn) {
  if (!fs::exists(kDictionary)) GTEST_SKIP() << kDictionary << " is missing (hunspell-en-gb)";
  if (testsupport::RunProgram({"hunspell", {"-v"}}).exit_code != 0) GTEST_SKIP() << "hunspell is missing";
  const testsupport::TempTree folder;
  for (const Piece& piece : Pieces()) {
    const std::string text_path = folder / "text";
    {
      std::ofstream out(text_path);
      for (const std::string& line : piece.lines) out << WithoutNumbers(line) << "\n";
    }
    const testsupport::ProgramRun words =
        testsupport::RunProgram({"hunspell",
                                 {"-i", "UTF-8", "-d", "en_GB", "-p",
                                  std::string(ZAVOVU_CONTENT_DIR) + "/magazine-words.txt", "-l", text_path}});
    ASSERT_EQ(words.exit_code, 0) << "hunspell: " << words.err;
    EXPECT_TRUE(words.out.empty()) << piece.name << " has words neither dictionary knows:\n" << words.out;
  }
}

TEST(MagazineSpelling, NoAmericanWordTheDictionaryLetsThrough) {
  struct Word {
    const char* american;  // a whole word or phrase, any case
    const char* british;
  };
  const Word kWords[] = {
      {"gray", "grey"},
      {"percent", "per cent"},
      {"specialty", "speciality"},
      {"chili", "chilli"},
      {"oatmeal", "porridge"},
      {"stove", "cooker or hob"},
      {"corn", "sweetcorn"},
      {"can opener", "tin opener"},
      {"can of", "tin of"},
      {"busy signal", "engaged tone"},
      {"stay home", "stay at home"},
      {"show your work", "show your working"},
      {"long distance", "trunk calls"},
      {"buddy", "mate"},
      {"color", "colour"},
      {"favorite", "favourite"},
      {"mom", "mum"},
      {"an adult", "a grown-up, as the rest say"},
  };
  for (const Piece& piece : Pieces()) {
    for (std::size_t n = 0; n < piece.lines.size(); ++n) {
      const std::string line = Lowered(piece.lines[n]);
      for (const Word& word : kWords) {
        EXPECT_FALSE(HasWholeWord(line, word.american))
            << piece.name << ":" << n + 1 << ": \"" << word.american << "\", where the magazine says \""
            << word.british << "\":\n  " << piece.lines[n];
      }
    }
  }
}

}  // namespace
