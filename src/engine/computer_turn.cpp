#include "engine/computer_turn.h"

#include <optional>
#include <utility>

#include "engine/evaluation.h"
#include "engine/fast_search.h"
#include "engine/opening_book.h"
#include "engine/private/narrowing.h"
#include "rules/generation.h"
#include "rules/level.h"
#include "rules/move_making.h"
#include "rules/position.h"

namespace korvald {
namespace {

constexpr int ROOT = 2;
constexpr int SORT_PASSES = 3;
constexpr int CHOICE_START = 32700;
constexpr float TIE_REPLACE_DRAW = 0.75f;
constexpr float KING_PAWN_OPENING_DRAW = 0.5f;

void set_layer_one_move(State& s, int from_file, int from_rank, int to_file, int to_rank) {
  s.from_file[1] = static_cast<i16>(from_file);
  s.from_rank[1] = static_cast<i16>(from_rank);
  s.to_file[1] = static_cast<i16>(to_file);
  s.to_rank[1] = static_cast<i16>(to_rank);
}

// Three bubble passes toward the front: the best three end up first, best first, and of equal
// scores the one generated first stays ahead.
void sort_best_three(State& s, Side side) {
  // White scores 10, 40, 20, 30 become 40, 10, 30, 20 after one pass; entries behind the third may
  // stay unsorted.
  const int count = s.move_count[ROOT];
  auto& scores = s.move_score[ROOT];
  auto& codes = s.move_list[ROOT];
  for (int pass = 1; pass <= SORT_PASSES; ++pass) {
    for (int k = count - 1; k >= 1; --k) {
      const bool out_of_order =
          side == WHITE ? scores[k] < scores[k + 1] : scores[k] > scores[k + 1];
      if (!out_of_order) continue;
      std::swap(scores[k], scores[k + 1]);
      std::swap(codes[k], codes[k + 1]);
    }
  }
}

void re_search(Game& g, Side side) {
  const Level level = level_of(g);
  // The evaluators recurse until ply equals the level's depth, so raising the level deepens them;
  // it must be restored afterwards.
  set_level(g, level.deeper(1));
  g.ply = ROOT;
  g.ply_side = side;
  for (int j = 1; j <= g.move_count[ROOT]; ++j) {
    // Every entry needs a fresh copy of the position, because the previous make_move changed this
    // layer.
    copy_layer_down(g);
    decode_move_code(g, g.move_list[ROOT][j]);
    make_move(g);
    if (side == WHITE)
      evaluate_after_white(g);
    else
      evaluate_after_black(g);
    g.move_score[ROOT][j] = g.eval_score;
  }
  set_level(g, level);
}

void searched_move(Game& g, Side side, const DrawRandom& draw, SearchKind kind) {
  score_root_moves(g, side, kind);
  play_root_entry(g, choose_root_entry(g, side, draw));
}

}  // namespace

void score_root_moves(Game& g, Side side, SearchKind kind) {
  if (kind == SearchKind::fast) {
    // These lists are already narrowed and re-searched, hence the early return; an unsupported
    // set-up falls through to the full search.
    if (const std::optional<FastRootLists> lists = fast_root_lists(g, side)) {
      store_narrowed_list(g, *lists);
      return;
    }
  }
  build_root_list(g);
  narrow_root_list(g, side);
}

void build_root_list(Game& g) {
  g.ply = ROOT;
  generate_moves(g, score_move);
}

void narrow_root_list(Game& g, Side side) {
  if (!narrowing_applies(level_of(g), g.move_count[ROOT])) return;
  sort_best_three(g, side);
  if (g.move_count[ROOT] > CANDIDATES_KEPT) g.move_count[ROOT] = CANDIDATES_KEPT;
  // Black scores of -500 and -250 give a lead of 250, under the margin of 300, so the kept entries
  // are searched again.
  const int first = g.move_score[ROOT][1], second = g.move_score[ROOT][2];
  if (!re_search_needed(side == WHITE ? first - second : second - first)) return;
  if (side == WHITE)
    re_search_white(g);
  else
    re_search_black(g);
}

// Not a uniform tie-break: each later equal entry replaces the one held with probability 0.25,
// deliberately as the game always chose.
int choose_root_entry(const State& s, Side side, const DrawRandom& draw) {
  int best = side == WHITE ? -CHOICE_START : CHOICE_START;
  int taken = 0;
  for (int i = 1; i <= s.move_count[ROOT]; ++i) {
    const float r = draw();  // drawn for every entry, also where it does not matter
    const int score = s.move_score[ROOT][i];
    const bool better = side == WHITE ? score > best : score < best;
    // The first entry is always taken, also a score at the far edge of the 16-bit range.
    if (i == 1 || better || (score == best && r >= TIE_REPLACE_DRAW)) {
      best = score;
      taken = i;
    }
  }
  return taken;
}

void play_root_entry(Game& g, int entry) {
  // Set before decoding, since ply selects the layer whose from/to entries are written.
  g.ply = 1;
  decode_move_code(g, g.move_list[ROOT][entry]);
}

void re_search_white(Game& g) { re_search(g, WHITE); }
void re_search_black(Game& g) { re_search(g, BLACK); }

void choose_white_move(Game& g) { choose_white_move(g, platform_draws(g)); }
void choose_black_move(Game& g) { choose_black_move(g, platform_draws(g)); }

void choose_white_move(Game& g, const DrawRandom& draw, SearchKind kind) {
  if (g.move_number <= 1 && g.position_set_up != 1) {
    // A draw of 0.5 or more advances the pawn on file 5, a lower one the pawn on file 4.
    if (draw() >= KING_PAWN_OPENING_DRAW)
      set_layer_one_move(g, 5, 2, 5, 4);
    else
      set_layer_one_move(g, 4, 2, 4, 4);
    return;
  }
  searched_move(g, WHITE, draw, kind);
}

void choose_black_move(Game& g, const DrawRandom& draw, SearchKind kind) {
  // The order of the tests keeps book_reply from using up draws when the book is inactive or the
  // position was set up.
  if (g.book_active == 1 && g.position_set_up != 1 && book_reply(g, draw)) return;
  searched_move(g, BLACK, draw, kind);
}

}  // namespace korvald
