// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/computer_turn.h"
#include "engine/opening_book.h"
#include "rules/generation.h"
#include "rules/level.h"
#include "rules/move_making.h"
#include "test_support.h"

namespace korvald {
namespace {

using testing::QuietGame;
using testing::ScriptedDraws;

const std::string BOOK_FIXTURES = std::string(KORVALD_TEST_FIXTURES) + "/opening_book";

// Writes only the last-move fields of layer 1 and moves no piece; the board has to be set
// separately where it matters. 5254 becomes file 5, rank 2 to file 5, rank 4.
void set_white_move(State& s, int code) {
  s.last_from_file[1] = static_cast<i16>(code / 1000);
  s.last_from_rank[1] = static_cast<i16>(code / 100 % 10);
  s.last_to_file[1] = static_cast<i16>(code / 10 % 10);
  s.last_to_rank[1] = static_cast<i16>(code % 10);
}

// Reads the move chosen on layer 1, which need not have been played. Fields that are all 0 encode
// to 0, which the tests take as no move.
int layer_one_move(const State& s) {
  return encode_move_code(s.from_file[1], s.from_rank[1], s.to_file[1], s.to_rank[1]);
}

// The example book: 1. e4 e5 (node 6) or c5 (end); after 1. e4 e5 2. Nf3 Nc6 (end). Its
// companions: KORVALD.OOF answers 1. e4 with c6; KORVALD.OOB lists 1. d4 twice, answered Nf6 by
// the first record and d5 by the second.
struct ReplyCase {
  const char* name;
  int move_number;
  int book_node;
  int white_move;
  // At move 1 the first draw chooses the book file and the second the reply. Later only the reply
  // takes a draw, and a White move that is not in the book takes none.
  std::vector<float> draws;
  int reply;  // 0: no move
  // Can be 0 although a reply was given: the last reply of a line is still supplied, and the book
  // ends with it.
  int book_active;
  int next_node;
  const char* book_file;
};

// Lets GoogleTest print a case by its name in messages.
std::ostream& operator<<(std::ostream& out, const ReplyCase& c) { return out << c.name; }

class BookReply : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(BookReply, FollowsTheBookWhileWhiteDoes) {
  const ReplyCase& c = GetParam();
  QuietGame table(testing::DataDir{BOOK_FIXTURES});
  Game& g = table.g;
  load_opening_book(g);
  g.move_number = static_cast<i16>(c.move_number);
  g.book_node = static_cast<i16>(c.book_node);
  // The reply is checked against the board: the game so far stands on it, White's move last.
  set_start_position(g);
  g.ply = 1;
  // The moves are really played, so that the board and the last-move fields agree: at move 2 that
  // is e2-e4, e7-e5 and then the White move under test.
  for (const int code : c.move_number == 1 ? std::vector<int>{c.white_move}
                                           : std::vector<int>{5254, 5755, c.white_move}) {
    decode_move_code(g, code);
    make_move(g);
  }
  ScriptedDraws draws{c.draws};

  const bool supplied = book_reply(g, draws.source());

  EXPECT_EQ(supplied, c.reply != 0);
  if (supplied) {
    EXPECT_EQ(layer_one_move(g), c.reply);
    EXPECT_EQ(g.ply, 1);
    EXPECT_EQ(g.book_node, c.next_node);
  }
  EXPECT_EQ(g.book_active, c.book_active);
  EXPECT_EQ(g.data_file_name, c.book_file);
  // Checks the number of draws exactly, since an extra or missing one would shift every later
  // choice made from the same source.
  EXPECT_EQ(draws.used, c.draws.size());
  // last_random must keep the draw that chose the file, not the later one for the reply. The cases
  // for move 1 all have draws, as front() requires; a later case may have none.
  if (c.move_number == 1) {
    EXPECT_EQ(g.last_random, c.draws.front());
  }
}

// The cases sit close to the two boundaries. A first draw of 0.69 keeps KORVALD.OB2 after 1. e4,
// while 0.7 loads KORVALD.OOF. With two replies to choose from, 0.5005 still takes the first and
// 0.5006 the second, so the split lies slightly above one half.
INSTANTIATE_TEST_SUITE_P(
    ExampleBook, BookReply,
    ::testing::Values(
        ReplyCase{
            "e4_keeps_start_book_below_0_7", 1, 1, 5254, {0.69f, 0.0f}, 5755, 1, 6, "KORVALD.OB2"},
        ReplyCase{"first_reply_just_below_scaled_half",
                  1,
                  1,
                  5254,
                  {0.1f, 0.5005f},
                  5755,
                  1,
                  6,
                  "KORVALD.OB2"},
        ReplyCase{"second_reply_just_above_scaled_half",
                  1,
                  1,
                  5254,
                  {0.1f, 0.5006f},
                  3735,
                  0,
                  0,
                  "KORVALD.OB2"},
        ReplyCase{
            "e4_loads_second_book_at_0_7", 1, 1, 5254, {0.7f, 0.0f}, 3736, 0, 0, "KORVALD.OOF"},
        ReplyCase{"d4_loads_other_book_whatever_the_draw",
                  1,
                  1,
                  4244,
                  {0.01f, 0.99f},
                  4745,
                  0,
                  0,
                  "KORVALD.OOB"},
        ReplyCase{"single_reply_whatever_the_draw", 2, 6, 7163, {0.99f}, 2836, 0, 0, "KORVALD.OB2"},
        ReplyCase{"unexpected_white_move_leaves_the_book", 2, 6, 4244, {}, 0, 0, 0, "KORVALD.OB2"}),
    [](const auto& info) { return std::string(info.param.name); });

// Black's turn asks the book only while it is active and the game did not start from a set-up.
TEST(BlackTurn, AsksTheBookOnlyWhenActiveAndNotSetUp) {
  struct Case {
    int book_active, position_set_up;
    bool from_book;
  };
  for (const Case c : {Case{1, 0, true}, Case{0, 0, false}, Case{1, 1, false}}) {
    QuietGame table(testing::DataDir{BOOK_FIXTURES});
    Game& g = table.g;
    load_opening_book(g);
    testing::set_fen(g, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    // The book finds White's move by the last-move fields, so they must read 5254 to match the
    // position set above.
    set_white_move(g, 5254);
    set_level(g, Level::of_digit(0));
    g.book_active = static_cast<i16>(c.book_active);
    g.position_set_up = static_cast<i16>(c.position_set_up);
    // With zeros the first draw keeps the starting book and the second takes its first reply,
    // 5755. If the book is not asked, the search takes one draw for each of Black's 20 moves, so
    // the list has to hold 20.
    ScriptedDraws draws{std::vector<float>(20, 0.0f)};
    choose_black_move(g, draws.source());
    if (c.from_book) {
      EXPECT_EQ(layer_one_move(g), 5755);
      EXPECT_EQ(draws.used, 2u) << "the book switch and the reply";
      EXPECT_EQ(g.book_node, 6);
    } else {
      EXPECT_EQ(draws.used, 20u) << "one draw for every searched move";
      EXPECT_EQ(g.book_node, 1);
    }
  }
}

// Books whose indexes lead outside the 120 records, or to nodes without entries: the book ends
// there, and nothing is read out of bounds.
struct BrokenBookCase {
  const char* name;
  int book_node;
  // Pairs of value and link: first entry and entry count for a node, move and next node for an
  // entry.
  std::vector<std::pair<int, int>> records;  // from record 1
};

std::ostream& operator<<(std::ostream& out, const BrokenBookCase& c) { return out << c.name; }

class BrokenBook : public ::testing::TestWithParam<BrokenBookCase> {};

TEST_P(BrokenBook, EndsTheBookWithoutAMove) {
  const BrokenBookCase& c = GetParam();
  QuietGame table(testing::DataDir{BOOK_FIXTURES});
  Game& g = table.g;
  // The records go straight into the arrays, without load_opening_book; the vector counts from 0
  // and the book from 1.
  for (int i = 1; i <= static_cast<int>(c.records.size()); ++i) {
    g.book_value[i] = static_cast<i16>(c.records[i - 1].first);
    g.book_link[i] = static_cast<i16>(c.records[i - 1].second);
  }
  // Move 1 would choose and load a book file over these records.
  g.move_number = 2;
  g.book_node = static_cast<i16>(c.book_node);
  set_white_move(g, 5254);
  // A draw this close to 1 picks the last reply of a node, which for the node {120, 2} would be
  // record 121, outside the book.
  ScriptedDraws draws{{0.999f}};
  EXPECT_FALSE(book_reply(g, draws.source()));
  EXPECT_EQ(g.book_active, 0);
  EXPECT_EQ(layer_one_move(g), 0);
}

// Each list reads as records 1, 2, 3 and so on. In "reply_not_a_move" node 1 has one entry, record
// 2; its move 5254 leads to node 3, whose one entry, record 4, holds 5090, with a 0 and a 9 that
// no square has. In "entries_run_past_the_end" five entries from 118 would reach record 122.
INSTANTIATE_TEST_SUITE_P(
    Records, BrokenBook,
    ::testing::Values(
        BrokenBookCase{"node_zero", 0, {}}, BrokenBookCase{"node_past_the_end", 121, {}},
        BrokenBookCase{"negative_node", -4, {}},
        BrokenBookCase{"node_without_entries", 1, {{2, 0}, {5254, 3}}},
        BrokenBookCase{"entries_run_past_the_end", 1, {{118, 5}}},
        BrokenBookCase{"entries_before_the_start", 1, {{-1, 3}}},
        BrokenBookCase{"white_move_without_replies", 1, {{2, 1}, {5254, 0}}},
        BrokenBookCase{"white_move_linking_past_the_end", 1, {{2, 1}, {5254, 500}}},
        BrokenBookCase{"reply_node_without_entries", 1, {{2, 1}, {5254, 3}, {4, 0}}},
        BrokenBookCase{"reply_entries_past_the_end", 1, {{2, 1}, {5254, 3}, {120, 2}}},
        BrokenBookCase{"reply_record_unused", 1, {{2, 1}, {5254, 3}, {4, 1}, {0, 0}}},
        BrokenBookCase{"reply_not_a_move", 1, {{2, 1}, {5254, 3}, {4, 1}, {5090, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

struct WrongReplyCase {
  const char* name;
  int reply;
  bool played;
};

class ReplyOnTheBoard : public ::testing::TestWithParam<WrongReplyCase> {};

// The book's reply to 1. e2-e4 must be a move of Black's pieces by the rules; anything else ends
// the book, as the other broken-book cases do, and Black's move is searched.
TEST_P(ReplyOnTheBoard, OnlyAMoveOfBlacksPiecesIsPlayed) {
  const WrongReplyCase& c = GetParam();
  QuietGame table(testing::DataDir{BOOK_FIXTURES});
  Game& g = table.g;
  testing::set_fen(g, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
  g.move_number = 2;  // past the choice of the book file
  // Node 1 lists record 2, where 5254 leads to node 3, and that lists record 4, the reply under
  // test. Its link 6 is not 0, so the book stays active after a reply that is played, even though
  // node 6 has no entries.
  const std::pair<int, int> records[] = {{2, 1}, {5254, 3}, {4, 1}, {c.reply, 6}, {0, 0}, {5, 0}};
  for (int i = 1; i <= 6; ++i) {
    g.book_value[i] = static_cast<i16>(records[i - 1].first);
    g.book_link[i] = static_cast<i16>(records[i - 1].second);
  }
  ScriptedDraws draws{{0.5f}};
  EXPECT_EQ(book_reply(g, draws.source()), c.played);
  EXPECT_EQ(g.book_active, c.played ? 1 : 0);
  EXPECT_EQ(layer_one_move(g), c.played ? c.reply : 0);
}

// Every reply here is a well-formed move code, so a refusal has to come from the position: a White
// piece, an empty square, a blocked rook, a square held by Black's own pawn, or a king going two
// squares.
INSTANTIATE_TEST_SUITE_P(Replies, ReplyOnTheBoard,
                         ::testing::Values(WrongReplyCase{"whites_rook", 1121, false},
                                           WrongReplyCase{"whites_pawn", 5455, false},
                                           WrongReplyCase{"empty_square", 4445, false},
                                           WrongReplyCase{"through_a_pawn", 1816, false},
                                           WrongReplyCase{"onto_own_piece", 3827, false},
                                           WrongReplyCase{"king_too_far", 5856, false},
                                           WrongReplyCase{"pawn_push", 5755, true},
                                           WrongReplyCase{"knight_out", 7866, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A scratch folder holding one book file.
class BookFile : public ::testing::Test {
 protected:
  // The folder carries the test's name, so different tests do not share one, and it is emptied
  // first in case an earlier run left files behind.
  void SetUp() override {
    dir_ = std::filesystem::path(::testing::TempDir()) /
           ("korvald_book_" +
            std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Loads a book file with this text; the error message, or "" when it loaded.
  std::string load(const std::string& text) {
    QuietGame table(testing::DataDir{dir_.string()});
    // No file name is set before loading, so the text must go under the name a new game starts
    // with.
    EXPECT_TRUE(table.platform.files().write_saved("KORVALD.OB2", text));
    try {
      load_opening_book(table.g);
    } catch (const DataFileError& error) {
      return error.message;
    }
    // Copied out because the game ends with this call. Record 1 becomes index 0 here; after an
    // error both lists keep what an earlier load left.
    values_.assign(&table.g.book_value[1], &table.g.book_value[1] + BOOK_CAPACITY);
    links_.assign(&table.g.book_link[1], &table.g.book_link[1] + BOOK_CAPACITY);
    return "";
  }

  // The separator follows the last number as well, so text can be appended directly.
  static std::string numbers(int count, const std::string& separator) {
    std::string text;
    for (int i = 1; i <= count; ++i) text += std::to_string(i) + separator;
    return text;
  }

  std::filesystem::path dir_;
  std::vector<int> values_, links_;
};

TEST_F(BookFile, ReadsNumbersWhateverTheLayout) {
  // Eight numbers and 232 more make the 240 that fill 120 records, so the last link is 232 and the
  // text after it must not be read.
  ASSERT_EQ(load(" 2 , 1\r\n5254,3\n4,2 5755,6\r\n" + numbers(232, ",") + "\n999 junk after"), "");
  EXPECT_EQ(values_[0], 2);
  EXPECT_EQ(links_[0], 1);
  EXPECT_EQ(values_[1], 5254);
  EXPECT_EQ(links_[2], 2);
  EXPECT_EQ(values_[3], 5755);
  EXPECT_EQ(links_[3], 6);
  EXPECT_EQ(links_[119], 232);
}

TEST_F(BookFile, KeepsTheWholeSixteenBitRange) {
  ASSERT_EQ(load("-32768\n32767\n+5\n" + numbers(237, " ")), "");
  EXPECT_EQ(values_[0], -32768);
  EXPECT_EQ(links_[0], 32767);
  EXPECT_EQ(values_[1], 5);
}

TEST_F(BookFile, RefusesMissingShortAndMalformedFiles) {
  EXPECT_EQ(load(numbers(239, "\n")), "Input past end");
  EXPECT_EQ(load(""), "Input past end");
  // These three texts each hold 240 entries or more, so the error comes from the malformed one and
  // not from a short file.
  EXPECT_EQ(load("32768\n" + numbers(239, "\n")), "Bad number");
  EXPECT_EQ(load("12a\n" + numbers(239, "\n")), "Bad number");
  EXPECT_EQ(load("1,,2\n" + numbers(238, "\n")), "Bad number");

  QuietGame table(testing::DataDir{dir_.string()});
  table.g.data_file_name = "KORVALD.OOF";
  try {
    load_opening_book(table.g);
    ADD_FAILURE() << "a missing book loaded";
  } catch (const DataFileError& error) {
    EXPECT_EQ(error.message, "File not found");
  }
}

// Every line of every shipped book, played through the rules: each White move and each Black
// reply is legal in its position.
class ShippedBook : public ::testing::TestWithParam<const char*> {
 protected:
  // list_legal_moves leaves its result in the list of layer 2, counted from 1. It is copied into a
  // vector because the next call overwrites it.
  std::vector<int> legal_moves(Side side) {
    g().side_to_move = side;
    list_legal_moves(g());
    return {&g().move_list[2][1], &g().move_list[2][1] + g().move_count[2]};
  }

  void play(int code) {
    g().ply = 1;
    decode_move_code(g(), code);
    make_move(g());
  }

  // The range of `node` is tested first, since the later terms index the arrays with it. The last
  // entry must fit too: first entry 119 with 2 entries ends at 120 and passes, with 3 it does not.
  bool valid_node(int node) {
    return node >= 1 && node <= BOOK_CAPACITY && g().book_link[node] >= 1 &&
           g().book_value[node] >= 1 &&
           g().book_value[node] + g().book_link[node] - 1 <= BOOK_CAPACITY;
  }

  // Walks the node of White's expected moves; `line` names the moves so far.
  void walk(int node, const std::string& line) {
    // A failed ASSERT returns from this call of walk only; the caller carries on with its next
    // entry.
    ASSERT_TRUE(valid_node(node)) << "node " << node << " after" << line;
    // Counts visits to nodes of White's moves, so a node reached by two lines counts twice, and
    // reply nodes are left out.
    ++nodes_;
    const State position = g();
    for (int i = g().book_value[node]; i < g().book_value[node] + g().book_link[node]; ++i) {
      // Each entry starts from the position of this node, which the moves and deeper walks of the
      // previous entry have changed. Assigning through State& restores just that base part of
      // Game.
      static_cast<State&>(g()) = position;
      const int white_move = g().book_value[i], replies = g().book_link[i];
      const std::string white_line = line + " " + std::to_string(white_move);
      const auto white_legal = legal_moves(WHITE);
      ASSERT_NE(std::find(white_legal.begin(), white_legal.end(), white_move), white_legal.end())
          << "illegal White move in" << white_line;
      play(white_move);
      ASSERT_TRUE(valid_node(replies)) << "no replies after" << white_line;
      const State after_white = g();
      for (int j = g().book_value[replies]; j < g().book_value[replies] + g().book_link[replies];
           ++j) {
        // The same for replies: each one is tried from the position right after White's move.
        static_cast<State&>(g()) = after_white;
        const int reply = g().book_value[j], next = g().book_link[j];
        const std::string reply_line = white_line + " " + std::to_string(reply);
        const auto black_legal = legal_moves(BLACK);
        ASSERT_NE(std::find(black_legal.begin(), black_legal.end(), reply), black_legal.end())
            << "illegal Black reply in" << reply_line;
        play(reply);
        // Link 0 ends the line; any other value is the node of White's next moves.
        if (next == 0)
          ++lines_;
        else
          walk(next, reply_line);
      }
    }
  }

  Game& g() { return table_.g; }
  QuietGame table_;
  int nodes_ = 0, lines_ = 0;
};

TEST_P(ShippedBook, EveryLineIsLegal) {
  g().data_file_name = GetParam();
  load_opening_book(g());
  set_start_position(g());
  walk(1, "");
  // Lower bounds, so that a nearly empty book cannot pass merely because it holds no illegal move.
  EXPECT_GE(lines_, 10);
  EXPECT_GE(nodes_, 5);
}

INSTANTIATE_TEST_SUITE_P(Files, ShippedBook,
                         ::testing::Values("KORVALD.OB2", "KORVALD.OOF", "KORVALD.OOB"));

TEST(ShippedBookRoots, ListWhiteFirstMovesForWhichEachIsLoaded) {
  for (const auto& [file, expected] :
       {std::pair<const char*, std::vector<int>>{"KORVALD.OB2", {5254}},
        {"KORVALD.OOF", {5254}},
        {"KORVALD.OOB", {4244, 3234, 7163}}}) {
    QuietGame table;
    table.g.data_file_name = file;
    load_opening_book(table.g);
    std::vector<int> first_moves;
    for (int i = table.g.book_value[1]; i < table.g.book_value[1] + table.g.book_link[1]; ++i)
      first_moves.push_back(table.g.book_value[i]);
    for (int move : expected)
      EXPECT_NE(std::find(first_moves.begin(), first_moves.end(), move), first_moves.end())
          << file << " " << move;
    // 1. e4 (5254) is answered from the other two books, so this one must not list it.
    if (std::string(file) == "KORVALD.OOB") {
      EXPECT_EQ(std::find(first_moves.begin(), first_moves.end(), 5254), first_moves.end());
    }
  }
}

}  // namespace
}  // namespace korvald
