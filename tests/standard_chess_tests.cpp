// The game in standard chess terms: castling rights by the standard rule or the game's own, the
// engine's choice kept to standard legal moves, the clock's share of a move, and PGN.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/engine/engine_platform.h"
#include "engine/computer_turn.h"
#include "game/chess_position.h"
#include "rules/generation.h"
#include "standard_chess/pgn.h"
#include "standard_chess/thinking.h"
#include "standard_chess/time_budget.h"
#include "test_support.h"

namespace korvald {
namespace {

ChessPosition played(const std::string& fen, const std::vector<std::string>& moves,
                     CastlingRule rule = CastlingRule::standard) {
  ChessPosition position(rule);
  if (fen != "startpos") {
    EXPECT_FALSE(position.load_fen(fen)) << fen;
  }
  for (const std::string& text : moves) {
    const auto move = position.find_move(text);
    EXPECT_TRUE(move) << text << " in " << position.fen();
    if (move) position.play(*move);
  }
  return position;
}

bool can_castle(const ChessPosition& position, const std::string& text) {
  const auto move = position.find_move(text);
  return move && move->castling;
}

// ---- The game's move codes -------------------------------------------------------------------

// A game move code names its standard move directly: the very move the legal list holds, a
// promotion as the piece asked for.
TEST(MoveCodes, NameTheLegalMoveTheListHolds) {
  for (const char* fen : {testing::START_FEN, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
                          "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "1n5k/P7/8/8/8/8/7p/K7 w - - 0 1",
                          "k7/8/8/8/8/8/p6P/1N5K b - - 0 1", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2"}) {
    ChessPosition position;
    ASSERT_FALSE(position.load_fen(fen)) << fen;
    for (const ChessMove& m : position.legal_moves())
      EXPECT_EQ(position.find_code(m.code, m.promotion == EMPTY ? QUEEN : m.promotion), m)
          << fen << ": " << coordinate_text(m);
  }
}

struct CodeCase {
  const char* name;
  const char* fen;
  int code;
  int promotion;
  const char* move;  // as coordinates, or "" when there is none
};

std::ostream& operator<<(std::ostream& out, const CodeCase& c) { return out << c.name; }

class MoveCodeOf : public ::testing::TestWithParam<CodeCase> {};

TEST_P(MoveCodeOf, IsTheLegalMoveOrNothing) {
  const CodeCase& c = GetParam();
  ChessPosition position;
  ASSERT_FALSE(position.load_fen(c.fen));
  const std::optional<ChessMove> move = position.find_code(c.code, c.promotion);
  EXPECT_EQ(move ? coordinate_text(*move) : "", c.move);
}

constexpr const char* CASTLING_FEN = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
constexpr const char* PROMOTION_FEN = "7k/P7/8/8/8/8/8/K7 w - - 0 1";

INSTANTIATE_TEST_SUITE_P(
    Codes, MoveCodeOf,
    ::testing::Values(CodeCase{"pawn_double_step", testing::START_FEN, 5254, QUEEN, "e2e4"},
                      CodeCase{"castles_short", CASTLING_FEN, 8151, QUEEN, "e1g1"},
                      CodeCase{"castles_long", CASTLING_FEN, 1151, QUEEN, "e1c1"},
                      CodeCase{"under_promotion", PROMOTION_FEN, 1718, KNIGHT, "a7a8n"},
                      CodeCase{"promotion_without_piece", PROMOTION_FEN, 1718, EMPTY, ""},
                      CodeCase{"pinned_knight", "4r2k/8/8/8/8/8/4N3/4K3 w - - 0 1", 5264, QUEEN,
                               ""},
                      CodeCase{"other_sides_piece", testing::START_FEN, 5755, QUEEN, ""},
                      CodeCase{"no_square_nine", testing::START_FEN, 5259, QUEEN, ""},
                      CodeCase{"not_four_digits", testing::START_FEN, 52540, QUEEN, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Castling rights --------------------------------------------------------------------------

struct RightsCase {
  const char* name;
  const char* fen;
  std::vector<std::string> moves;
  const char* castling;      // the move then tried
  bool standard, game_rule;  // allowed under each rule
};

class CastlingRights : public ::testing::TestWithParam<RightsCase> {};

TEST_P(CastlingRights, FollowTheRuleAsked) {
  const RightsCase& c = GetParam();
  EXPECT_EQ(can_castle(played(c.fen, c.moves), c.castling), c.standard) << c.name;
  EXPECT_EQ(can_castle(played(c.fen, c.moves, CastlingRule::game), c.castling), c.game_rule)
      << c.name;
}

const char* const BOTH_SIDES = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";

INSTANTIATE_TEST_SUITE_P(
    Cases, CastlingRights,
    ::testing::Values(
        RightsCase{"untouched", BOTH_SIDES, {}, "e1g1", true, true},
        RightsCase{
            "rook round trip", BOTH_SIDES, {"h1g1", "a8b8", "g1h1", "b8a8"}, "e1g1", false, true},
        RightsCase{"the other wing keeps its right",
                   BOTH_SIDES,
                   {"h1g1", "a8b8", "g1h1", "b8a8"},
                   "e1c1",
                   true,
                   true},
        RightsCase{"black rook round trip",
                   BOTH_SIDES,
                   {"a1b1", "a8b8", "b1a1", "b8a8", "h2h3"},
                   "e8c8",
                   false,
                   true},
        RightsCase{
            "king round trip", BOTH_SIDES, {"e1f1", "e8f8", "f1e1", "f8e8"}, "e1g1", false, false},
        RightsCase{"a rook taken in its corner leaves the other wing",
                   "rn2k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
                   {"a1a8"},
                   "e8g8",
                   true,
                   true},
        RightsCase{"a right the FEN gives without its rook",
                   "4k3/8/8/8/8/8/R7/4K3 w Q - 0 1",
                   {"a2a1", "e8d8"},
                   "e1c1",
                   false,
                   false}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ' || c == ',' || c == '\'') c = '_';
      return name;
    });

// ---- The engine's move is legal in standard chess ------------------------------------------

// White castles long and mates, unless the rook has been away: then the game's own rule would
// still castle, standard chess would not.
constexpr const char* MATE_BY_CASTLING = "7n/8/8/8/2ppp3/2pkp3/8/R3K1N1 w Q - 0 1";
const std::vector<std::string> ROOK_ROUND_TRIP = {"a1a2", "h8g6", "a2a1", "g6h8"};

TEST(EngineMove, NeverCastlesWhereOnlyTheGamesOwnRuleWould) {
  // The game's own choice in the same position castles.
  const ChessPosition game_rule = played(MATE_BY_CASTLING, ROOK_ROUND_TRIP, CastlingRule::game);
  testing::QuietGame quiet;
  static_cast<State&>(quiet.g) = game_rule.state();
  quiet.g.level_depth = 2;
  quiet.g.level_odd = 1;
  choose_white_move(quiet.g, [] { return 0.0f; });
  EXPECT_EQ(encode_move_code(quiet.g.from_file[1], quiet.g.from_rank[1], quiet.g.to_file[1],
                             quiet.g.to_rank[1]),
            1151);

  const ChessPosition standard = played(MATE_BY_CASTLING, ROOK_ROUND_TRIP);
  for (std::uint32_t seed = 1; seed <= 8; ++seed) {
    EnginePlatform platform(Files(KORVALD_DATA_DIR, KORVALD_DATA_DIR), seed);
    platform.arm(0);
    const ThinkingResult result = think(platform, standard, Strength{1, 0}, {}, nullptr);
    ASSERT_TRUE(result.move);
    EXPECT_FALSE(result.move->castling) << "seed " << seed;
    EXPECT_TRUE(standard.find_move(coordinate_text(*result.move))) << "seed " << seed;
  }
  // Before the round trip the engine castles and mates.
  EnginePlatform platform(Files(KORVALD_DATA_DIR, KORVALD_DATA_DIR), 1);
  platform.arm(0);
  const ThinkingResult mate =
      think(platform, played(MATE_BY_CASTLING, {}), Strength{1, 0}, {}, nullptr);
  ASSERT_TRUE(mate.move);
  EXPECT_EQ(coordinate_text(*mate.move), "e1c1");
}

TEST(EngineMove, AStopBeforeTheFirstLevelStillGivesALegalMove) {
  const ChessPosition position =
      played("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", {});
  EnginePlatform platform(Files(KORVALD_DATA_DIR, KORVALD_DATA_DIR), 1);
  platform.arm(0);
  platform.request_stop();
  int levels = 0;
  const ThinkingResult result =
      think(platform, position, Strength{9, 0}, {}, [&](const LevelReport& r) {
        if (r.kind == LevelReport::Kind::level) ++levels;
      });
  EXPECT_EQ(levels, 0);
  ASSERT_TRUE(result.move);
  EXPECT_TRUE(position.find_move(coordinate_text(*result.move)));
}

// A stop that comes again while the first level is searched to its end, as a driving program
// sends when it repeats "stop" or "?": the level still ends, and gives a legal move.
class StopsKeepComing : public EnginePlatform {
 public:
  using EnginePlatform::EnginePlatform;
  int poll_key() override { return ESCAPE_KEY; }
};

TEST(EngineMove, StopsThatKeepComingStillGiveALegalMove) {
  const ChessPosition position =
      played("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", {});
  StopsKeepComing platform(Files(KORVALD_DATA_DIR, KORVALD_DATA_DIR), 1);
  std::optional<ThinkingResult> result;
  EXPECT_NO_THROW(result = think(platform, position, Strength{9, 0}, {}, nullptr));
  ASSERT_TRUE(result && result->move);
  EXPECT_TRUE(position.find_move(coordinate_text(*result->move)));
}

// Every report counts the positions searched since the thinking began: the levels before, and
// the positions scored at the depth limit, which are most of them.
TEST(EngineMove, ReportsCountEveryPositionSearchedSoFar) {
  // White's one legal move, Kxb2, and Black's three answers to it.
  const ChessPosition position = played("k7/8/8/8/8/8/1r6/K7 w - - 0 1", {});
  ASSERT_EQ(position.legal_moves().size(), 1u);
  EnginePlatform platform(Files(KORVALD_DATA_DIR, KORVALD_DATA_DIR), 1);
  platform.arm(0);
  std::vector<LevelReport> levels;
  think(platform, position, Strength{2, 0}, {}, [&](const LevelReport& r) {
    if (r.kind == LevelReport::Kind::level) levels.push_back(r);
  });
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[0].nodes, 1u) << "the one move's position, scored";
  // The second level sees that position again and each of Black's three answers.
  EXPECT_GE(levels[1].nodes, levels[0].nodes + 1 + 3);
}

TEST(EngineMove, ADepthLimitStopsTheLevels) {
  const ChessPosition position =
      played("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3", {});
  EnginePlatform platform(Files(KORVALD_DATA_DIR, KORVALD_DATA_DIR), 1);
  platform.arm(0);
  std::vector<int> depths;
  ThinkingLimits limits;
  limits.max_half_moves = 2;
  think(platform, position, Strength{9, 0}, limits, [&](const LevelReport& r) {
    if (r.kind == LevelReport::Kind::level) depths.push_back(r.half_moves);
  });
  EXPECT_EQ(depths, (std::vector<int>{1, 2}));
}

// ---- A move's share of the clock ---------------------------------------------------------------

struct ClockCase {
  std::int64_t remaining_ms, increment_ms;
  int moves_to_go;
};

class ClockShare : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockShare, LeavesTimeOnTheClock) {
  const ClockCase& c = GetParam();
  const ThinkingLimits limits =
      limits_for_clock({c.remaining_ms * 1000, c.increment_ms * 1000, c.moves_to_go});
  EXPECT_GT(limits.soft_us, 0);
  EXPECT_LE(limits.soft_us, limits.hard_us);
  // Even the abandoned level ends with time to spare on the clock.
  EXPECT_LT(limits.hard_us, std::max<std::int64_t>(c.remaining_ms * 1000 * 9 / 10, 1000));
}

INSTANTIATE_TEST_SUITE_P(Clocks, ClockShare,
                         ::testing::Values(ClockCase{60'000, 0, 0}, ClockCase{180'000, 2'000, 0},
                                           ClockCase{300'000, 0, 40}, ClockCase{5'000, 0, 1},
                                           ClockCase{900, 100, 0}, ClockCase{40, 0, 0},
                                           ClockCase{2'000, 5'000, 0},
                                           // Almost nothing left, with and without increment:
                                           // the smallest budget, never an inverted range.
                                           ClockCase{5, 0, 0}, ClockCase{40, 600, 0},
                                           ClockCase{56, 2'000, 1}));

TEST(ClockShare, AFixedMoveTimeIsNeverExceeded) {
  const ThinkingLimits limits = limits_for_move_time(1'000'000);
  EXPECT_LE(limits.hard_us, 1'000'000);
  EXPECT_EQ(limits.soft_us, limits.hard_us);
}

// ---- PGN -----------------------------------------------------------------------------------

struct SanCase {
  const char* fen;
  const char* move;
  const char* san;
};

class Notation : public ::testing::TestWithParam<SanCase> {};

TEST_P(Notation, WritesOnlyTheDisambiguationNeeded) {
  const SanCase& c = GetParam();
  const ChessPosition position = played(c.fen, {});
  const auto move = position.find_move(c.move);
  ASSERT_TRUE(move) << c.move;
  EXPECT_EQ(san(position, *move), c.san);
}

INSTANTIATE_TEST_SUITE_P(
    Moves, Notation,
    ::testing::Values(
        SanCase{"startpos", "g1f3", "Nf3"}, SanCase{"startpos", "e2e4", "e4"},
        // Knights on b1 and f1 both reach d2: the file tells them apart.
        SanCase{"4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", "b1d2", "Nbd2"},
        // Rooks on a1 and a5 both reach a3: the rank does.
        SanCase{"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a5a3", "R5a3"},
        // Queens on h4, e1 and h1 all reach e4: h1 shares a file and a rank, so needs both.
        SanCase{"1k6/8/8/8/7Q/8/8/K3Q2Q w - - 0 1", "h1e4", "Qh1e4"},
        SanCase{"7k/8/8/3pP3/8/8/8/K7 w - d6 0 1", "e5d6", "exd6"},
        SanCase{"7k/5P2/8/8/8/8/8/K7 w - - 0 1", "f7f8n", "f8=N"},
        SanCase{"7k/5Ppp/8/8/8/8/8/K7 w - - 0 1", "f7f8r", "f8=R#"},
        SanCase{"3k4/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1g1", "O-O"},
        SanCase{"3k4/8/8/8/8/8/8/R3K2R w KQ - 0 1", "e1c1", "O-O-O+"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

SavedGame record(const std::vector<int>& codes, int white_is_computer = 0,
                 int black_is_computer = 1) {
  SavedGame saved;
  saved.level_depth = 3;
  saved.level_odd = 1;
  saved.white_is_computer = static_cast<i16>(white_is_computer);
  saved.black_is_computer = static_cast<i16>(black_is_computer);
  saved.white_clock = "00:01:02";
  saved.black_clock = "00:00:30";
  for (std::size_t i = 0; i < codes.size(); ++i)
    saved.move_history[i % 2 == 0 ? WHITE : BLACK][static_cast<int>(i / 2 + 1)] =
        static_cast<i16>(codes[i]);
  saved.move_number = static_cast<i16>(codes.size() / 2 + 1);
  saved.side_to_move = codes.size() % 2 == 0 ? WHITE : BLACK;
  return saved;
}

TEST(SavedGamePgn, WritesTheRosterClocksAndMovesAndReadsBack) {
  // 1. e4 e5 2. Nf3 Nc6, White to play move 3.
  const PgnText pgn = saved_game_pgn(record({5254, 5755, 7163, 2836}));
  ASSERT_TRUE(pgn.text) << pgn.problem;
  EXPECT_EQ(*pgn.text,
            "[Event \"KORVALD Chess game\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n"
            "[Round \"-\"]\n[White \"Player\"]\n[Black \"KORVALD level 3\"]\n[Result \"*\"]\n\n"
            "{Clocks: White used 00:01:02, Black used 00:00:30.} 1. e4 e5 2. Nf3 Nc6 *\n");
  const PgnCheck check = check_pgn(*pgn.text);
  EXPECT_FALSE(check.problem);
  EXPECT_EQ(check.lines, std::vector<std::string>{"game 1: 4 half-moves, *"});
}

TEST(SavedGamePgn, MarksACastlingOnlyTheGamesRuleAllows) {
  // 1. e4 e5 2. Nf3 Nf6 3. Be2 Be7 4. Rg1 Rg8 5. Rh1 Rh8 6. O-O (rook onto king: 8151).
  const PgnText pgn =
      saved_game_pgn(record({5254, 5755, 7163, 7866, 6152, 6857, 8171, 8878, 7181, 7888, 8151}));
  ASSERT_TRUE(pgn.text) << pgn.problem;
  std::string one_line = *pgn.text;
  std::replace(one_line.begin(), one_line.end(), '\n', ' ');
  EXPECT_NE(one_line.find("6. O-O {The rook has moved and come back"), std::string::npos)
      << *pgn.text;
  const PgnCheck check = check_pgn(*pgn.text);
  EXPECT_FALSE(check.problem);
  ASSERT_EQ(check.lines.size(), 2u);
  EXPECT_EQ(check.lines[0], "game 1: 6. O-O castles by the game's own rule only");
}

TEST(SavedGamePgn, APersonsPromotionIsThePieceTheRestOfTheRecordNeeds) {
  // White's pawn runs to h8 and becomes a knight: only a knight then reaches g6 from h8.
  const PgnText pgn =
      saved_game_pgn(record({8284, 1716, 8485, 1615, 8586, 1514, 8677, 1413, 7788, 2836, 8876}));
  ASSERT_TRUE(pgn.text) << pgn.problem;
  EXPECT_NE(pgn.text->find("gxh8=N"), std::string::npos) << *pgn.text;
}

TEST(SavedGamePgn, RefusesARecordThatDoesNotReplay) {
  const PgnText pgn = saved_game_pgn(record({5255, 5755}));
  EXPECT_FALSE(pgn.text);
}

struct BadPgn {
  std::string_view text;
  const char* problem;
};

class PgnCheckRefusal : public ::testing::TestWithParam<BadPgn> {};

TEST_P(PgnCheckRefusal, NamesTheProblem) {
  const PgnCheck check = check_pgn(GetParam().text);
  ASSERT_TRUE(check.problem);
  EXPECT_EQ(*check.problem, GetParam().problem);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PgnCheckRefusal,
    ::testing::Values(
        BadPgn{"1. e4 e5 2. Ke3 *", "game 1: 2. Ke3 is not a legal move"},
        BadPgn{"1. e4 (1. d4 {a (note)} e5) ) e5 *",
               "game 1: a closing parenthesis without its variation"},
        BadPgn{"1. e4 (1. d4 (1. c4) *", "game 1: a variation without its closing parenthesis"},
        // Bytes that are no text are named by where they stand, never written out raw.
        BadPgn{std::string_view("[Event \"x\"]\n1. e4 e\0005 *", 23),
               "game 1: line 2, column 8: \\x00 is not PGN text"},
        BadPgn{"1. e4\n\n e5 \x9b"
               "2J *",
               "game 1: line 3, column 5: \\x9b is not PGN text"},
        BadPgn{"[Event \"\x1b[2J\"]", "game 1: line 1, column 9: \\x1b is not PGN text"},
        // Half a byte-order mark is no mark.
        BadPgn{"\xEF\xBB"
               "1. e4 *",
               "game 1: line 1, column 1: \\xef is not PGN text"},
        BadPgn{"[Event \"x]\n1. e4 *", "game 1: a tag without its closing quote or bracket"},
        BadPgn{"1. e4 *\n[Event \"x\"", "game 2: a tag without its closing quote or bracket"},
        BadPgn{"1. e4 {never closed", "game 1: a comment without its closing brace"},
        BadPgn{"[FEN \"8/8/8/8/8/8/8/8 w - - 0 1\"]\n*", "game 1: FEN tag: missing White king"},
        BadPgn{"", "no game found"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A collection is read as it streams in: however it is cut into pieces, the games, their notes and
// the first problem come out as from the whole text.
TEST(PgnCheck, PiecesOfAnySizeReadAsTheWhole) {
  const std::string text =
      "[Event \"a \\\"quoted\\\" name\"]\n[FEN \"7k/5Ppp/8/8/8/8/8/K7 w - - 0 1\"]\n1. f8=R# 1-0\n"
      "[Event \"b\"]\n1.e4 $1 {good} e5 ; a note\n2. Nf3 Nf6 3. Be2 Be7 4. Rg1 Rg8 5. Rh1 Rh8 "
      "6. O-O *\n1. e4 e5 2. Ke3 *";
  const PgnCheck whole = check_pgn(text);
  ASSERT_EQ(whole.lines.size(), 3u);
  EXPECT_EQ(whole.lines[1], "game 2: 6. O-O castles by the game's own rule only");
  ASSERT_TRUE(whole.problem);
  EXPECT_EQ(*whole.problem, "game 3: 2. Ke3 is not a legal move");
  for (const std::size_t piece :
       {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}}) {
    std::vector<std::string> lines;
    PgnChecker checker([&lines](const std::string& line) { lines.push_back(line); });
    for (std::size_t at = 0; at < text.size(); at += piece)
      if (!checker.read(std::string_view(text).substr(at, piece))) break;
    EXPECT_EQ(checker.finish(), whole.problem) << "pieces of " << piece;
    EXPECT_EQ(lines, whole.lines) << "pieces of " << piece;
  }
}

// Files from other programs: a byte-order mark, variations nested and commented, glyphs, names
// in UTF-8 and in an 8-bit encoding. The main line is played and the variations counted.
TEST(PgnCheck, ReadsFilesFromElsewhereAlongTheMainLine) {
  const PgnCheck check = check_pgn(
      "\xEF\xBB\xBF[Event \"Caf\xC3\xA9\"]\n[White \"M\xFCller\"]\n\n"
      "1. e4 $1 (1. d4 d5 (1... Nf6 2. c4 {a (famous) line}) 2. c4) 1... e5 ; (not a variation\n"
      "2. Nf3 (2. f4!? exf4) Nc6 1-0\n\n1. d4 d5 *\n");
  ASSERT_FALSE(check.problem) << *check.problem;
  EXPECT_EQ(check.lines,
            (std::vector<std::string>{"game 1: 4 half-moves, 1-0, 3 variations skipped",
                                      "game 2: 2 half-moves, *"}));
}

TEST(PgnCheck, ReadsSetUpsNumbersCommentsAndSeveralGames) {
  const PgnCheck check = check_pgn(
      "[Event \"a\"]\n[SetUp \"1\"]\n[FEN \"7k/5Ppp/8/8/8/8/8/K7 w - - 0 1\"]\n\n1. f8=R# 1-0\n\n"
      "[Event \"b\"]\n1.e4 $1 {good} e5 ; a note\n2. Nf3 2...Nc6 1/2-1/2\n");
  ASSERT_FALSE(check.problem) << *check.problem;
  EXPECT_EQ(check.lines, (std::vector<std::string>{"game 1: 1 half-moves, 1-0, checkmate",
                                                   "game 2: 4 half-moves, 1/2-1/2"}));
}

}  // namespace
}  // namespace korvald
