// SAUCE records: split off a page as ANSI editors save it, written for the
// pages we share, and dropped by the data file builder, which says so.
#include "tools/sauce.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/build_datafile_layout.h"

namespace tools {
namespace {

// 25 bytes, colour codes and line ends included: the sauce length and the placed bytes below are
// counted from it.
const std::string kPage = "\x1b[1;33mHello\r\n\x1b[0mWorld\r\n";

// A record as an editor writes it, with n comment lines and the flags.
std::string EditorSaved(const std::string& page, int comments, std::uint8_t flags) {
  SauceRecord record;
  record.title = "Swamp at Night";
  record.author = "Fenmoor";
  record.group = std::string(kSauceGroup);
  record.date = "19940412";
  record.flags = flags;
  // The size handed over is the page's alone, so the record never counts itself or its comments.
  std::string sauce = MakeSauce(record, page.size());
  if (comments > 0) {
    // Index 0 is the end of file byte, so the record starts at 1 and its comment count lies 104
    // bytes in. Set it before the block goes in, which moves the record along and would leave this
    // index inside the comments.
    sauce[1 + 104] = static_cast<char>(comments);
    std::string block = "COMNT";
    for (int i = 0; i < comments; ++i) block += std::string(kSauceCommentBytes, 'c');
    sauce.insert(1, block);  // after the end of file, before the record
  }
  return page + sauce;
}

TEST(Sauce, SplitsTheRecordTheCommentsAndTheEndOfFileOff) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string page;
    bool record;
  };
  // The text that opens with SAUCE is 220 bytes, longer than a record, so its length alone does
  // not rule one out: the id must stand where a record at the end would begin. The seven-byte case
  // has the id but no room for the rest, and must come back whole.
  const Case cases[] = {
      {"a page as an editor saves it", EditorSaved(kPage, 0, 0), kPage, true},
      {"with two lines of comments", EditorSaved(kPage, 2, 0), kPage, true},
      {"a page without a record", kPage, kPage, false},
      {"SAUCE in the text, not at the end", "SAUCE00 is a sauce\r\n" + std::string(200, 'x'),
       "SAUCE00 is a sauce\r\n" + std::string(200, 'x'), false},
      {"shorter than a record", "SAUCE00", "SAUCE00", false},
      {"a record alone", EditorSaved("", 0, 0), "", true},
  };
  for (const Case& c : cases) {
    const SaucedPage split = SplitSauce(c.bytes);
    EXPECT_EQ(split.page, c.page) << c.what;
    EXPECT_EQ(split.record.has_value(), c.record) << c.what;
  }
}

TEST(Sauce, WrittenRecordsReadBackFieldForField) {
  SauceRecord record;
  record.title = std::string(40, 'T');  // longer than its 35 bytes
  record.author = "Fenmoor";
  record.group = std::string(kSauceGroup);
  record.date = "20260101";
  const std::string sauce = MakeSauce(record, kPage.size());
  // One end of file byte and the record; with no comments there is no COMNT block between them.
  ASSERT_EQ(sauce.size(), 1 + kSauceBytes);
  EXPECT_EQ(sauce[0], '\x1a');
  const SaucedPage split = SplitSauce(kPage + sauce);
  ASSERT_TRUE(split.record);
  EXPECT_EQ(split.page, kPage);
  EXPECT_EQ(split.record->title, std::string(35, 'T'));
  EXPECT_EQ(split.record->author, "Fenmoor");
  EXPECT_EQ(split.record->group, "sQuALoRiX");
  EXPECT_EQ(split.record->date, "20260101");
  // The test sets no field from here on: the size comes from MakeSauce's second argument, the
  // others from what the record or MakeSauce fills in by itself.
  EXPECT_EQ(split.record->file_size, kPage.size());
  EXPECT_EQ(split.record->data_type, 1);
  EXPECT_EQ(split.record->file_type, 1);
  EXPECT_EQ(split.record->width, 80);
  EXPECT_EQ(split.record->height, 25);
  EXPECT_EQ(split.record->font, "IBM VGA");
}

TEST(Sauce, TheDataFileBuilderDropsItAndSaysWhatItDid) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> said;  // each must be in the one warning
  };
  // The first case carries a comment line too, yet the size reported must be the bare page's 25
  // bytes.
  const Case cases[] = {
      {"a plain record",
       EditorSaved(kPage, 1, 0),
       {"\"5.2-page.ans\": dropped its SAUCE record (\"Swamp at Night\" by \"Fenmoor\" of \"sQuALoRiX\")",
        "shows the " + std::to_string(kPage.size()) + " bytes"}},
      {"iCE colours asked for", EditorSaved(kPage, 0, kSauceIceColours), {"iCE colours", "blink"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> errors;
    const auto image = BuildDataFile({{"5.2-page.ans", c.bytes}}, &errors);
    ASSERT_TRUE(image) << c.what << ": " << (errors.empty() ? "" : errors.front());
    const reader::ContentsEntry* entry = reader::FindContentsEntry(5, 2);
    // One byte more than the page, 26 in all, to see what follows it in the range.
    const std::string placed(image->bytes.begin() + entry->range_start,
                             image->bytes.begin() + entry->range_start + static_cast<long>(kPage.size()) + 1);
    EXPECT_EQ(placed, kPage + '\x1a') << c.what << ": the page, then the range's fill";
    // Stays empty when no warning names SAUCE, so every expected part then fails to be found.
    std::string warning;
    for (const std::string& w : image->warnings) {
      if (w.find("SAUCE") != std::string::npos) warning = w;
    }
    for (const std::string& part : c.said)
      EXPECT_NE(warning.find(part), std::string::npos) << c.what << ": " << warning;
  }
}

}  // namespace
}  // namespace tools
