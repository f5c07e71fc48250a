#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

struct ProgramRun {
  int status;
  std::string out, err;
};

// Runs a command line through the shell, the program given by its path; stdout and stderr apart.
// A program that does not end within half a minute is stopped (status 124).
ProgramRun run(const std::string& program, const std::string& arguments,
               const std::string& env = "") {
  static int made = 0;
  // Tests run side by side in their own processes: the name must be this process's own.
  const std::string err_path = ::testing::TempDir() + "korvald-cli-" + std::to_string(::getpid()) +
                               "-" + std::to_string(++made);
  const std::string command =
      "timeout 30 " + env + " '" + program + "' " + arguments + " 2>'" + err_path + "' </dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {-1, "", ""};
  std::string out, err;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  const int status = pclose(pipe);
  if (FILE* file = std::fopen(err_path.c_str(), "r")) {
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) err.append(buffer, n);
    std::fclose(file);
  }
  std::remove(err_path.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out, err};
}

const std::string GAME = KORVALD_GAME_PATH;
const std::string TOOL = KORVALD_TOOL_PATH;
const std::string SOAK = KORVALD_SOAK_PATH;

int lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(CommandLine, TheProgramsTellTheirHelpAndOneVersion) {
  for (const std::string& program : {GAME, TOOL, SOAK}) {
    for (const char* help : {"-h", "--help"}) {
      const ProgramRun shown = run(program, help);
      EXPECT_EQ(shown.status, 0) << program << " " << help;
      EXPECT_TRUE(shown.out.starts_with("Usage: korvald")) << shown.out;
      EXPECT_EQ(shown.err, "");
    }
  }
  const ProgramRun game = run(GAME, "--version");
  const ProgramRun tool = run(TOOL, "--version");
  EXPECT_EQ(game.status, 0);
  EXPECT_EQ(tool.status, 0);
  ASSERT_TRUE(game.out.starts_with("korvald ")) << game.out;
  ASSERT_TRUE(tool.out.starts_with("korvald-tool ")) << tool.out;
  // The same version and the same notice: the licence and the absence of warranty.
  EXPECT_EQ(game.out.substr(8), tool.out.substr(13));
  EXPECT_NE(game.out.find("\nLicense GPLv3+: GNU GPL version 3 or later"), std::string::npos)
      << game.out;
  EXPECT_NE(game.out.find("\nThere is NO WARRANTY"), std::string::npos) << game.out;
}

TEST(CommandLine, EveryToolCommandTakesHelp) {
  for (const char* command : {"moves", "perft", "search", "compare"}) {
    const ProgramRun shown = run(TOOL, std::string(command) + " --help");
    EXPECT_EQ(shown.status, 0) << command << shown.err;
    EXPECT_TRUE(shown.out.starts_with("Usage: korvald-tool " + std::string(command) + " "))
        << shown.out;
  }
  // Help goes before the checks of the other options.
  EXPECT_EQ(run(TOOL, "perft --depth 99 --help").status, 0);
  EXPECT_NE(run(TOOL, "perft --help").out.find("promotion is one move"), std::string::npos);
}

TEST(CommandLine, WrongOptionsAreRefusedWithStatusTwo) {
  for (const char* arguments :
       {"--scale 0", "--scale 17", "--renderer fancy", "--bogus",
        "--headless --record session.keys", "--keys abc",
        "--headless --fen '8/8/8/8/8/8/8/K7 w - - 0 1'",
        "--headless --fen 'k7/8/8/8/8/8/8/KP6 w - - 0 1' --fen",
        "--fen 'k6P/8/8/8/8/8/8/K7 w - - 0 1'", "--headless --fen 'not a position'"}) {
    const ProgramRun refused = run(GAME, arguments);
    EXPECT_EQ(refused.status, 2) << arguments;
    EXPECT_EQ(lines(refused.err), 1) << arguments << ": " << refused.err;
  }
}

// The refusal says what would be taken, and a byte from outside that is no printable text (an
// escape that would steer the terminal, half a character) is shown as \xNN, never raw.
TEST(CommandLine, RefusalsSayWhatIsTakenAndShowNoRawBytes) {
  struct Refusal {
    const std::string& program;
    const char* arguments;
    const char* said;
  };
  for (const Refusal& c : {
           Refusal{GAME, "--scale 17",
                   "korvald: --scale needs a whole number from 1 to 16, not 17\n"},
           Refusal{GAME, "--seed -1",
                   "korvald: --seed needs a whole number from 0 to 4294967295, not -1\n"},
           Refusal{GAME, "\"$(printf -- '--bogus\\033[2J\\377')\"",
                   "korvald: unknown option --bogus\\x1b[2J\\xff (try --help)\n"},
           Refusal{GAME, "--renderer \"$(printf 'caf\\303\\251\\007')\"",
                   "korvald: --renderer is software or accelerated, not caf\xc3\xa9\\x07\n"},
           // A recording cut short, or edited by hand: where, and what was expected there.
           Refusal{GAME, "--headless --keys '1{wait 1}2{wait 1.5'",
                   "korvald: cannot read the keys: line 1, column 11: the script ends inside a "
                   "brace: expected a key's name or \"wait S\", then }\n"},
           Refusal{GAME, "--headless --keys '1{wait soon}'",
                   "korvald: cannot read the keys: line 1, column 2: {wait S} needs S seconds "
                   "from 0 to 1000000, not \"soon\"\n"},
           Refusal{
               GAME, "--headless --keys \"$(printf '1{wait 1}\\ne2e4{wai')\"",
               "korvald: cannot read the keys: line 2, column 5: the script ends inside a brace: "
               "expected a key's name or \"wait S\", then }\n"},
           Refusal{GAME, "--headless --keys 'e2{f9}'",
                   "korvald: cannot read the keys: line 1, column 3: {f9} names no key: expected "
                   "esc, enter, tab, backspace, brace, none, f12 or wait S\n"},
           Refusal{TOOL, "\"$(printf 'x\\033]0;owned\\007')\"",
                   "korvald-tool: unknown command 'x\\x1b]0;owned\\x07' (try --help)\n"},
       }) {
    const ProgramRun refused = run(c.program, c.arguments);
    EXPECT_EQ(refused.status, 2) << c.arguments;
    EXPECT_EQ(refused.err, c.said) << c.arguments;
  }
}

// A set-up crowded with queens gives White 263 candidate moves, far more than any game reaches:
// the computer thinks and moves as anywhere else, and the run ends as usual.
TEST(CommandLine, ACrowdedSetUpIsPlayed) {
  const std::string text_path =
      ::testing::TempDir() + "korvald-crowded-" + std::to_string(::getpid()) + ".txt";
  const ProgramRun played =
      run(GAME,
          "--headless --fen 'knQQQQQQ/ppQ4Q/QQ5Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQK w - - 0 1' "
          "--keys 'W0{wait 5}' --text '" +
              text_path + "'");
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(played.err, "");
  std::string text;
  if (FILE* file = std::fopen(text_path.c_str(), "r")) {
    char buffer[4096];
    while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, file)) text.append(buffer, n);
    std::fclose(file);
  }
  std::remove(text_path.c_str());
  EXPECT_NE(text.find("BLACK'S MOVE"), std::string::npos) << "White's move was not made:\n" << text;
}

// Without a display the game says so and stops, instead of running where nobody sees it.
TEST(CommandLine, NoDisplayIsNamedAndEndsTheProgram) {
  for (const char* display : {"-u DISPLAY", "DISPLAY=", "DISPLAY=:4242"}) {
    // The sanitizer build would count the buffer the desktop's message bus library keeps.
    const std::string env =
        std::string("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + display +
        " XDG_RUNTIME_DIR=/nowhere LSAN_OPTIONS=suppressions=" + KORVALD_TEST_FIXTURES +
        "/desktop_leaks.supp:print_suppressions=0";
    const ProgramRun refused = run(GAME, "--mute", env);
    EXPECT_EQ(refused.status, 1) << display;
    EXPECT_EQ(lines(refused.err), 1) << display << ": " << refused.err;
    EXPECT_NE(refused.err.find("no display found"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("--headless"), std::string::npos) << refused.err;
    EXPECT_EQ(refused.out, "");
  }
}

}  // namespace
