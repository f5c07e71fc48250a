// Dialogues with build/korvald-engine over its standard input and output, one test per file in
// tests/engine_transcripts/. A file's lines:
//   > TEXT     sent to the engine
//   < PATTERN  the engine's next line must match
//   <? PATTERN any number of lines matching it may come here (thinking that depends on timing)
//   # ...      a note
// In a pattern "*" stands for one word and a final "..." for the rest of the line. The engine is
// told "quit" at the end, must then say nothing more, and must end cleanly.
//
// KORVALD_ENGINE_COMMAND in the environment runs another build of the engine instead, as words
// separated by spaces: "wine build-windows/korvald-engine.exe" for the Windows build.

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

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
  for (std::string line; std::getline(file, line);) {
    ++number;
    const std::string where = GetParam() + ":" + std::to_string(number) + ": ";
    if (line.empty() || line[0] == '#') continue;
    if (line.rfind("> ", 0) == 0) {
      engine.send(line.substr(2));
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
  engine.send("quit");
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

// A search far too deep to finish: the engine answers isready at once and moves on stop.
TEST(EngineWhileThinking, AnswersIsreadyAndStop) {
  EngineProcess engine;
  engine.send("uci");
  for (std::string answer; (answer = next_answer(engine)) != "uciok";)
    ASSERT_FALSE(answer.empty()) << "no uciok";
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
