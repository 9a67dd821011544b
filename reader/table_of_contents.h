// The table of contents: every menu item's title, what it shows and where
// its article lies in the data file. The magazine and the data file builder
// both read this one table, so the two can never disagree.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace reader {

enum class ItemAction : std::uint8_t { kTextPage, kAnsiPage, kQuit };

struct ContentsEntry {
  std::uint8_t menu = 0;  // 1-5
  std::uint8_t item = 0;  // 1-based within the menu
  std::string_view title;
  std::int32_t range_start = 0;  // offsets into the data file, both ends
  std::int32_t range_end = 0;    // belong to the range
  ItemAction action = ItemAction::kQuit;
};

inline constexpr int kMenuCount = 5;
inline constexpr int kMaxMenuItems = 12;
// The labels the title board prints over the menus; the hidden menu's spot
// has none.
inline constexpr std::array<std::string_view, kMenuCount> kMenuLabels = {"MAIN", "COLUMNS", "ARTICLES", "QUIT", ""};
inline constexpr int kHiddenMenu = 5;

// In menu order: MAIN, COLUMNS, ARTICLES, QUIT, and the hidden menu.
inline constexpr std::array<ContentsEntry, 24> kTableOfContents = {{
    {1, 1, "The Serious Message", 79089, 83126, ItemAction::kTextPage},
    {1, 2, "Pure Propoganda", 83128, 87075, ItemAction::kTextPage},
    {1, 3, "File 13", 87077, 88854, ItemAction::kTextPage},
    {1, 4, "sQuALoRiX MeMBeRS", 106191, 107178, ItemAction::kAnsiPage},
    {1, 5, "sQuALoRiX SiTeS", 107180, 108079, ItemAction::kAnsiPage},
    {1, 6, "Letter from the Gorrifex", 109688, 112653, ItemAction::kTextPage},
    {2, 1, "BLORTCH Game Reviews #3", 52670, 58127, ItemAction::kTextPage},
    {2, 2, "Professor Quenbrak", 58129, 63488, ItemAction::kTextPage},
    {2, 3, "Puzzles For The Brain Dead #2", 99061, 101466, ItemAction::kAnsiPage},
    {2, 4, "Things We'd Like TO See: At The Movies", 63490, 69576, ItemAction::kTextPage},
    {2, 5, "101 List: 101 Things To Do With A Dead Anarchist", 69578, 75899, ItemAction::kTextPage},
    {2, 6, "sQuALoRiX Interview #2: Fenmoor", 75901, 79087, ItemAction::kTextPage},
    {3, 1, "K-Rad Guide to World Domination: The Zandervox Plan", 2289, 10840, ItemAction::kTextPage},
    {3, 2, "Mediocre BBS Review", 10842, 17423, ItemAction::kTextPage},
    {3, 3, "Rainyday Guide #2: Driveby Shootings", 17425, 21934, ItemAction::kAnsiPage},
    {3, 4, "A Simple Nosh", 21936, 34016, ItemAction::kTextPage},
    {3, 5, "How To Get High Off Of Flour", 34018, 39053, ItemAction::kTextPage},
    {3, 6, "Expanding Your System Through Hypnosis", 39055, 42406, ItemAction::kTextPage},
    {3, 7, "sQuALoRiX's New Book", 42408, 49545, ItemAction::kTextPage},
    {3, 8, "Football Training Camp", 49547, 52668, ItemAction::kTextPage},
    {4, 1, "Quit", 0, 0, ItemAction::kQuit},
    {5, 1, "Murkhollow", 88856, 99059, ItemAction::kAnsiPage},
    {5, 2, "Cindervault", 101468, 106189, ItemAction::kAnsiPage},
    {5, 3, "Nullspire", 108081, 109686, ItemAction::kAnsiPage},
}};

// The entry of one menu item, or nullptr when there is none.
constexpr const ContentsEntry* FindContentsEntry(int menu, int item) {
  for (const auto& entry : kTableOfContents) {
    if (entry.menu == menu && entry.item == item) return &entry;
  }
  return nullptr;
}

}  // namespace reader
