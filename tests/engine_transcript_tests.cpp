// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers
// Dialogues with build/korvald-engine over its standard input and output, one test per file in
// tests/engine_transcripts/. A file's lines:
//   > TEXT     sent to the engine
//   < PATTERN  the engine's next line must match
//   <? PATTERN any number of lines matching it may come here (thinking that depends on timing)
//   # ...      a note
// In a pattern "*" stands for one word, "#" for a whole number and a final "..." for the rest of
// the line: xboard's thinking, "# # # # ...", is then told from a status line. The engine is
// told "quit" at the end (unless the file sent it), must then say nothing more, and must end
// cleanly.
//
// KORVALD_ENGINE_COMMAND in the environment runs another build of the engine instead, as words
// separated by spaces: "wine build-windows/korvald-engine.exe" for the Windows build.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "game/chess_position.h"

namespace {

namespace fs = std::filesystem;

constexpr int LINE_TIMEOUT_MS = 120'000;  // generous: the sanitizer build thinks slowly

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

bool matches(const std::string& pattern, const std::string& line) {
  const std::vector<std::string> want = words(pattern), got = words(line);
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (want[i] == "..." && i + 1 == want.size()) return true;
    if (i >= got.size()) return false;
    if (want[i] == "#") {
      const std::string& w = got[i];
      const std::size_t digits = w.starts_with('-') ? 1 : 0;
      if (w.size() == digits || !std::all_of(w.begin() + static_cast<std::ptrdiff_t>(digits),
                                             w.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
      continue;
    }
    if (want[i] != "*" && want[i] != got[i]) return false;
  }
  return want.size() == got.size();
}

std::vector<std::string> engine_command() {
  const char* command = std::getenv("KORVALD_ENGINE_COMMAND");
  if (command == nullptr || *command == '\0') return {KORVALD_ENGINE_PATH};
  return words(command);
}

// The engine as a child process with pipes to both ends.
class EngineProcess {
 public:
  EngineProcess() {
    std::vector<std::string> command = engine_command();
    std::vector<char*> arguments;
    for (std::string& word : command) arguments.push_back(word.data());
    arguments.push_back(nullptr);
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(to_child[0], 0);
      dup2(from_child[1], 1);
      close(to_child[1]);
      close(from_child[0]);
      execvp(arguments[0], arguments.data());
      _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    in_ = to_child[1];
    out_ = from_child[0];
    signal(SIGPIPE, SIG_IGN);
  }
  ~EngineProcess() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void send(const std::string& line) {
    const std::string text = line + "\n";
    ASSERT_EQ(write(in_, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // The end of the engine's input, as when the driving program goes away.
  void close_input() {
    close(in_);
    in_ = -1;
  }
  // The next line, or nothing at the end of the output or after the timeout. The engine built
  // for Windows ends its lines there as Windows programs do, in "\r\n".
  std::optional<std::string> next_line(int timeout_ms = LINE_TIMEOUT_MS) {
    for (;;) {
      const std::size_t end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      pollfd fd{out_, POLLIN, 0};
      if (poll(&fd, 1, timeout_ms) <= 0) return std::nullopt;
      char chunk[4096];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }
  // The exit status once the engine ends, or -1 when it does not.
  int exit_status(int timeout_ms) {
    for (int waited = 0; waited < timeout_ms; waited += 10) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10'000);
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1;
  bool exited_ = false;
  std::string buffer_;
};

class EngineTranscript : public ::testing::TestWithParam<std::string> {};

TEST_P(EngineTranscript, RunsAsWritten) {
  std::ifstream file(fs::path(KORVALD_ENGINE_TRANSCRIPTS) / GetParam());
  ASSERT_TRUE(file) << GetParam();
  EngineProcess engine;
  std::optional<std::string> pending;  // a line read ahead by a "<?" that did not match it
  const auto next = [&]() -> std::optional<std::string> {
    if (pending) return std::exchange(pending, std::nullopt);
    return engine.next_line();
  };
  int number = 0;
  bool quit_sent = false;  // a dialogue may end in its own "quit", with what comes after it
  for (std::string line; std::getline(file, line);) {
    ++number;
    const std::string where = GetParam() + ":" + std::to_string(number) + ": ";
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("> ", 0) == 0) {
      ASSERT_FALSE(quit_sent) << where << "nothing can follow quit";
      engine.send(line.substr(2));
      quit_sent = line == "> quit";
    } else if (line.rfind("<? ", 0) == 0) {
      for (;;) {
        pending = next();
        ASSERT_TRUE(pending) << where << "the engine said nothing more";
        if (!matches(line.substr(3), *pending)) break;
        pending.reset();
      }
    } else if (line.rfind("< ", 0) == 0) {
      const std::optional<std::string> got = next();
      ASSERT_TRUE(got) << where << "expected '" << line.substr(2) << "', the engine said nothing";
      ASSERT_TRUE(matches(line.substr(2), *got))
          << where << "expected '" << line.substr(2) << "', got '" << *got << "'";
    } else {
      FAIL() << where << "cannot read this transcript line";
    }
  }
  ASSERT_FALSE(pending) << GetParam() << ": unexpected line '" << *pending << "'";
  if (!quit_sent) engine.send("quit");
  const std::optional<std::string> extra = engine.next_line(5000);
  EXPECT_FALSE(extra) << GetParam() << ": unexpected line '" << *extra << "'";
  EXPECT_EQ(engine.exit_status(10'000), 0) << GetParam();
}

// The engine's next line that is not a report of its thinking; empty when it says nothing more.
std::string next_answer(EngineProcess& engine) {
  for (;;) {
    const std::optional<std::string> line = engine.next_line();
    if (!line) return "";
    if (line->rfind("info", 0) != 0) return *line;
  }
}

// Sends the first command and reads the engine's introduction up to its last line.
void introduce(EngineProcess& engine, const std::string& protocol) {
  engine.send(protocol);
  if (protocol == "xboard") engine.send("protover 2");
  const std::string last = protocol == "uci" ? "uciok" : "feature done=1";
  for (std::string answer; (answer = next_answer(engine)) != last;)
    ASSERT_FALSE(answer.empty()) << "no " << last;
}

// A search far too deep to finish: the engine answers isready at once and moves on stop.
TEST(EngineWhileThinking, AnswersIsreadyAndStop) {
  EngineProcess engine;
  introduce(engine, "uci");
  engine.send("setoption name Deeper value 3");
  engine.send("position fen r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7");
  engine.send("go infinite");
  engine.send("isready");
  EXPECT_EQ(next_answer(engine), "readyok");
  engine.send("stop");
  const std::string answer = next_answer(engine);
  EXPECT_TRUE(matches("bestmove *", answer)) << answer;
  engine.send("quit");
  EXPECT_EQ(engine.exit_status(10'000), 0);
}

// Programs on Windows end each line in "\r\n": the engine takes the same commands from them, and
// refuses none of them.
TEST(EngineInput, LinesEndingInCarriageReturnAndNewline) {
  EngineProcess engine;
  engine.send("uci\r");
  for (std::string answer; (answer = next_answer(engine)) != "uciok";)
    ASSERT_FALSE(answer.empty()) << "no uciok";
  engine.send("setoption name Level value 2\r");
  engine.send("position startpos moves e2e4 e7e5\r");
  engine.send("go depth 1\r");
  for (;;) {
    const std::optional<std::string> line = engine.next_line();
    ASSERT_TRUE(line) << "no bestmove";
    ASSERT_FALSE(line->starts_with("info string")) << *line;
    if (line->starts_with("bestmove")) break;
  }
  engine.send("isready\r");
  EXPECT_EQ(engine.next_line(), "readyok");
  engine.send("quit\r");
  EXPECT_EQ(engine.exit_status(10'000), 0);
}

// Input the engine cannot use is answered in one short line, with nothing of it that could
// upset the program reading the answer: no control byte, no line of megabytes.
TEST(EngineAnswers, UnreadableInputInOneShortLine) {
  const std::string control = "fly\x01 to\x1b[31m the\x7f moon\xff";
  const std::string long_line = "x" + std::string(3'000'000, 'y');
  for (const char* protocol : {"uci", "xboard"}) {
    EngineProcess engine;
    introduce(engine, protocol);
    for (const std::string& sent : {control, long_line}) {
      engine.send(sent);
      engine.send(std::string(protocol) == "uci" ? "isready" : "ping 1");
      const std::optional<std::string> answer = engine.next_line();
      ASSERT_TRUE(answer) << protocol;
      EXPECT_LE(answer->size(), 120u) << protocol;
      for (const char c : *answer)
        EXPECT_TRUE(c >= 0x20 && c < 0x7f) << protocol << ": " << *answer;
      if (sent == control) {
        EXPECT_NE(answer->find("fly\\x01 to\\x1b[31m the\\x7f moon\\xff"), std::string::npos)
            << *answer;
      }
      EXPECT_EQ(engine.next_line(), std::string(protocol) == "uci" ? "readyok" : "pong 1");
    }
    engine.send("quit");
    EXPECT_EQ(engine.exit_status(10'000), 0) << protocol;
  }
}

// A search longer than a second says how far it has got while it goes on.
TEST(EngineWhileThinking, ALongSearchReportsEverySecond) {
  EngineProcess engine;
  introduce(engine, "uci");
  engine.send("setoption name Deeper value 3");
  engine.send("position fen r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7");
  engine.send("go infinite");
  const auto start = std::chrono::steady_clock::now();
  std::optional<std::string> progress;
  while (!progress && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
    const std::optional<std::string> line = engine.next_line(20'000);
    ASSERT_TRUE(line) << "the engine went quiet";
    if (matches("info depth * nodes * nps * time *", *line)) progress = line;
  }
  engine.send("stop");
  ASSERT_TRUE(progress) << "no report of the level in hand";
  for (std::string answer; (answer = next_answer(engine)).rfind("bestmove", 0) != 0;)
    ASSERT_FALSE(answer.empty()) << "no bestmove";
  engine.send("quit");
  EXPECT_EQ(engine.exit_status(10'000), 0);
}

// The driving program goes away while the engine searches with no end of its own: the search
// ends, and the engine with it.
TEST(EngineAtEndOfInput, EndsAnEndlessSearch) {
  const std::vector<std::vector<std::string>> dialogues = {
      {"uci", "position startpos moves e2e4", "go infinite"},
      {"xboard", "protover 2", "analyze"},
  };
  for (const std::vector<std::string>& dialogue : dialogues) {
    EngineProcess engine;
    for (const std::string& line : dialogue) engine.send(line);
    engine.close_input();
    EXPECT_EQ(engine.exit_status(10'000), 0) << dialogue.front();
  }
}

// ---- Storms: commands sent as fast as a program can, in random order -------------------------

const char* const STORM_POSITIONS[] = {
    "position startpos",
    "position startpos moves e2e4 e7e5 g1f3",
    "position fen r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7",
    "position fen 7k/8/5KQ1/8/8/8/8/8 w - - 0 1",
    "position fen 8/8/8/8/8/5kq1/8/7K b - - 0 1",
    "position fen k7/2Q5/1K6/8/8/8/8/8 b - - 0 1",
    "position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
};

const char* const STORM_GOES[] = {
    "go depth 1",           "go depth 3", "go movetime 5", "go movetime 40", "go infinite",
    "go wtime 50 btime 50", "go"};

// The position a "position" line gives, as the engine reads it.
korvald::ChessPosition storm_position(const std::string& line) {
  korvald::ChessPosition position;
  const std::vector<std::string> w = words(line);
  std::size_t i = 2;
  if (w[1] == "fen") {
    std::string fen;
    for (; i < w.size() && w[i] != "moves"; ++i) fen += (fen.empty() ? "" : " ") + w[i];
    EXPECT_FALSE(position.load_fen(fen)) << fen;
  }
  if (i < w.size() && w[i] == "moves") ++i;
  for (; i < w.size(); ++i) position.play(*position.find_move(w[i]));
  return position;
}

// UCI: every "go" gets one legal bestmove, every "isready" one readyok, in the order sent, and
// the last report before a searched move names it first in a line legal to its end. Seeded: a
// failure replays the same storm.
TEST(EngineStorm, UciStopIsreadyPositionGo) {
  for (const unsigned seed : {11u, 12u, 13u}) {
    std::mt19937 random(seed);
    EngineProcess engine;
    introduce(engine, "uci");
    std::string current = STORM_POSITIONS[0];
    std::vector<std::string> searched;  // the position of each "go", in order
    int readies = 0;
    for (int i = 0; i < 250; ++i) {
      switch (random() % 10) {
        case 0:
        case 1:
          engine.send("stop");
          break;
        case 2:
          engine.send("isready");
          ++readies;
          break;
        case 3:
          current = STORM_POSITIONS[random() % std::size(STORM_POSITIONS)];
          engine.send(current);
          break;
        case 4:
        case 5:
          engine.send(STORM_GOES[random() % std::size(STORM_GOES)]);
          searched.push_back(current);
          break;
        case 6:
          engine.send("ucinewgame");
          current = STORM_POSITIONS[0];
          break;
        case 7:
          engine.send("setoption name Level value " + std::to_string(random() % 10));
          break;
        default:
          std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
      }
    }
    engine.send("stop");
    engine.send("isready");
    ++readies;

    std::size_t moves = 0;
    int ready = 0;
    std::vector<std::string> last_pv;
    while (moves < searched.size() || ready < readies) {
      const std::optional<std::string> line = engine.next_line(60'000);
      ASSERT_TRUE(line) << "seed " << seed << ": " << moves << " of " << searched.size()
                        << " bestmoves, " << ready << " of " << readies << " readyok";
      EXPECT_EQ(line->find("ignored"), std::string::npos) << *line;
      if (*line == "readyok") {
        ++ready;
      } else if (line->rfind("info depth", 0) == 0 && line->find(" pv ") != std::string::npos) {
        const std::vector<std::string> w = words(*line);
        last_pv.assign(std::find(w.begin(), w.end(), "pv") + 1, w.end());
      } else if (line->rfind("bestmove ", 0) == 0) {
        ASSERT_LT(moves, searched.size()) << "seed " << seed << ": a bestmove too many";
        const std::string move = words(*line)[1];
        const korvald::ChessPosition position = storm_position(searched[moves]);
        if (move == "(none)")
          EXPECT_TRUE(position.legal_moves().empty()) << searched[moves];
        else
          EXPECT_TRUE(position.find_move(move)) << move << " in " << searched[moves];
        if (!last_pv.empty()) {
          EXPECT_EQ(last_pv.front(), move) << "seed " << seed;
          // The whole line is legal, move after move, from the position searched.
          korvald::ChessPosition walked = position;
          for (const std::string& step : last_pv) {
            const std::optional<korvald::ChessMove> legal = walked.find_move(step);
            ASSERT_TRUE(legal) << step << " in the line of " << searched[moves];
            walked.play(*legal);
          }
        }
        last_pv.clear();
        ++moves;
      }
    }
    engine.send("quit");
    EXPECT_EQ(engine.exit_status(10'000), 0) << "seed " << seed;
  }
}

// xboard: "?" over and over while the engine thinks, among pings, new games and set-ups: every
// ping is answered, and the engine stays up.
TEST(EngineStorm, XboardMoveNowAndPing) {
  for (const unsigned seed : {21u, 22u}) {
    std::mt19937 random(seed);
    EngineProcess engine;
    introduce(engine, "xboard");
    int pings = 0;
    for (int i = 0; i < 250; ++i) {
      switch (random() % 8) {
        case 0:
        case 1:
        case 2:
          engine.send("?");
          break;
        case 3:
          engine.send("ping " + std::to_string(++pings));
          break;
        case 4:
          engine.send("force");
          engine.send(std::string("setboard ") + (random() % 2
                                                      ? "7k/8/5KQ1/8/8/8/8/8 w - - 0 1"
                                                      : "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/"
                                                        "2NP1N2/PPP2PPP/R1BQ1RK1 w - - 0 7"));
          engine.send("go");
          break;
        case 5:
          engine.send("new");
          engine.send(random() % 2 ? "st 0.05" : "sd 4");
          engine.send("go");
          break;
        case 6:
          engine.send("option Level=" + std::to_string(random() % 10));
          break;
        default:
          std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
      }
    }
    engine.send("?");
    engine.send("ping " + std::to_string(++pings));
    int answered = 0;
    while (answered < pings) {
      const std::optional<std::string> line = engine.next_line(60'000);
      ASSERT_TRUE(line) << "seed " << seed << ": " << answered << " of " << pings << " pongs";
      if (line->rfind("pong ", 0) == 0) {
        EXPECT_EQ(*line, "pong " + std::to_string(++answered));
      }
      EXPECT_EQ(line->rfind("Error", 0), std::string::npos) << *line;
    }
    engine.send("quit");
    EXPECT_EQ(engine.exit_status(10'000), 0) << "seed " << seed;
  }
}

std::vector<std::string> transcript_files() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(KORVALD_ENGINE_TRANSCRIPTS))
    if (entry.path().extension() == ".transcript") names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::string test_name(const ::testing::TestParamInfo<std::string>& info) {
  std::string name = fs::path(info.param).stem();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Files, EngineTranscript, ::testing::ValuesIn(transcript_files()),
                         test_name);

}  // namespace
