// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: The KORVALD Chess developers

// The README's tables and the manual pages against the one row each binding has in the code: a
// row missing from the text, a line the code does not have, or a line that says other values
// than the row, fails here.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backends/sdl/sdl_platform.h"
#include "korvald_options.h"
#include "standard_chess/engine_session.h"

namespace korvald {
namespace {

const std::string SOURCE = KORVALD_SOURCE_DIR;

std::string read_text(const std::string& path) {
  std::ifstream file(path);
  EXPECT_TRUE(file) << "cannot read " << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The rows of the Markdown table under `header`, without its rule line; with `section`, the
// first such table after that heading.
std::vector<std::string> markdown_table(const std::string& text, const std::string& header,
                                        const std::string& section = "") {
  const std::vector<std::string> lines = lines_of(text);
  std::vector<std::string> rows;
  bool reached = section.empty();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    reached = reached || lines[i] == section;
    if (!reached || lines[i] != header) continue;
    for (std::size_t j = i + 2; j < lines.size() && lines[j].starts_with("|"); ++j)
      rows.push_back(lines[j]);
    return rows;
  }
  ADD_FAILURE() << "no table headed " << header;
  return rows;
}

// A manual page's text as a reader sees it: the escapes for dashes and quotes read, and the font
// macros' words joined, the alternating ones (.BR, .BI, ...) without a space between them.
std::string roff_words(std::string line) {
  std::string plain;
  if (line.starts_with(".")) {
    const std::size_t space = line.find(' ');
    const std::string macro = line.substr(1, space == std::string::npos ? space : space - 1);
    const bool alternating = macro.size() == 2;
    const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, any = false;
    for (const char c : rest) {
      if (c == '"') {
        quoted = !quoted;
        any = true;
      } else if (c == ' ' && !quoted) {
        if (any || !word.empty()) words.push_back(word);
        word.clear();
        any = false;
      } else {
        word += c;
      }
    }
    if (any || !word.empty()) words.push_back(word);
    line.clear();
    for (std::size_t i = 0; i < words.size(); ++i)
      line += (i > 0 && !alternating ? " " : "") + words[i];
  }
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 == line.size()) {
      plain += line[i];
    } else if (line[i + 1] == '-' || line[i + 1] == '\\') {
      plain += line[++i];
    } else if (line.compare(i + 1, 3, "(aq") == 0 || line.compare(i + 1, 3, "(dq") == 0) {
      plain += line[i + 2] == 'a' ? '\'' : '"';
      i += 3;
    } else if (line[i + 1] == 'f' && i + 2 < line.size()) {
      i += 2;
    } else {
      plain += line[i];
    }
  }
  return plain;
}

struct ManualEntry {
  std::string tag, text;
  friend bool operator==(const ManualEntry&, const ManualEntry&) = default;
  friend std::ostream& operator<<(std::ostream& out, const ManualEntry& entry) {
    return out << "\n  [" << entry.tag << "] " << entry.text;
  }
};

// The tagged paragraphs (.TP) of a manual page's section, each tag and text as plain words, the
// text's lines joined; with `after`, only those after the paragraph that starts so.
std::vector<ManualEntry> manual_entries(const std::string& text, const std::string& section,
                                        const std::string& after = "") {
  std::vector<ManualEntry> entries;
  bool inside = false, tag_next = false, in_entry = false, reached = after.empty();
  for (const std::string& line : lines_of(text)) {
    if (line.starts_with(".SH")) {
      if (inside) break;
      inside = line == ".SH " + section;
      continue;
    }
    if (!inside) continue;
    if (!reached) {
      reached = line.starts_with(after);
      continue;
    }
    if (line == ".TP") {
      entries.push_back({});
      tag_next = in_entry = true;
    } else if (line == ".PP") {
      tag_next = in_entry = false;  // a paragraph of its own, after the options
    } else if (tag_next) {
      entries.back().tag = roff_words(line);
      tag_next = false;
    } else if (in_entry) {
      std::string& body = entries.back().text;
      body += (body.empty() ? "" : " ") + roff_words(line);
    }
  }
  EXPECT_TRUE(inside && reached) << "no section " << section << " " << after;
  return entries;
}

std::string engine_row(const EngineOption& option) {
  return "| `" + std::string(option.name) + "` | " + option_values(option) + " | " + option.help +
         " |";
}

TEST(Docs, TheReadmeListsEachEngineOptionAsItsRowSaysIt) {
  std::vector<std::string> expected;
  for (const EngineOption& option : ENGINE_OPTIONS) expected.push_back(engine_row(option));
  EXPECT_EQ(markdown_table(read_text(SOURCE + "/README.md"), "| option | values | what it does |"),
            expected);
}

TEST(Docs, TheEngineManualListsEachEngineOptionAsItsRowSaysIt) {
  std::vector<ManualEntry> expected;
  for (const EngineOption& option : ENGINE_OPTIONS)
    expected.push_back({option.name, option_values(option) + ": " + option.help});
  EXPECT_EQ(manual_entries(read_text(SOURCE + "/packaging/korvald-engine.6"), "OPTIONS"), expected);
}

TEST(Docs, TheReadmeAndTheManualListTheWindowsOwnKeys) {
  std::vector<std::string> rows, names;
  for (const WindowKeyHelp& key : window_keys()) {
    rows.push_back("| " + std::string(key.name) + " | " + key.help + " |");
    names.push_back(key.name);
  }
  EXPECT_EQ(
      markdown_table(read_text(SOURCE + "/README.md"), "| key | what it does |", "## The window"),
      rows);
  // The manual says more of each key than the row's line; it names the same keys.
  std::vector<std::string> in_manual;
  for (const ManualEntry& entry :
       manual_entries(read_text(SOURCE + "/packaging/korvald.6"), "KEYS", "The window's own keys"))
    in_manual.push_back(entry.tag);
  EXPECT_EQ(in_manual, names);
}

std::string with_argument(const OptionRow& option) {
  return std::string(option.name) + (option.argument ? std::string(" ") + option.argument : "");
}

TEST(Docs, TheReadmeAndTheManualListTheGamesOptions) {
  std::vector<std::string> rows, names;
  for (const OptionRow& option : OPTIONS) {
    rows.push_back("| `" + with_argument(option) + "` | " + option.help + " |");
    if (option.alias) names.push_back(option.alias);
    names.push_back(with_argument(option));
  }
  EXPECT_EQ(markdown_table(read_text(SOURCE + "/README.md"), "| option | what it does |"), rows);
  // The manual says more of each option, and joins a pair that set one thing ("--mute, --sound").
  std::vector<std::string> in_manual;
  for (const ManualEntry& entry :
       manual_entries(read_text(SOURCE + "/packaging/korvald.6"), "OPTIONS"))
    for (std::size_t start = 0; start <= entry.tag.size();) {
      const std::size_t comma = std::min(entry.tag.find(", ", start), entry.tag.size());
      in_manual.push_back(entry.tag.substr(start, comma - start));
      start = comma + 2;
    }
  EXPECT_EQ(in_manual, names);
}

// The tool's commands as its --help lists them from its table: "  NAME ARGUMENTS", a command
// with two forms ("[FILE] | --check FILE") once for each.
std::vector<std::string> tool_commands() {
  std::vector<std::string> commands;
  FILE* help = popen(("'" + std::string(KORVALD_TOOL_PATH) + "' --help").c_str(), "r");
  if (help == nullptr) return commands;
  std::string text;
  char buffer[4096];
  while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, help)) text.append(buffer, n);
  EXPECT_EQ(pclose(help), 0);
  for (const std::string& line : lines_of(text)) {
    if (!line.starts_with("  ") || line.starts_with("   ")) continue;
    const std::size_t name_end = line.find(' ', 2);
    const std::string name = line.substr(2, name_end - 2);
    if (name_end == std::string::npos) {
      commands.push_back(name);
      continue;
    }
    const std::string forms = line.substr(name_end + 1);
    for (std::size_t start = 0; start <= forms.size();) {
      const std::size_t bar = std::min(forms.find(" | ", start), forms.size());
      commands.push_back(name + " " + forms.substr(start, bar - start));
      start = bar + 3;
    }
  }
  return commands;
}

TEST(Docs, TheToolsManualListsItsCommandsAsItsHelpDoes) {
  std::vector<std::string> in_manual;
  for (const ManualEntry& entry :
       manual_entries(read_text(SOURCE + "/packaging/korvald-tool.6"), "COMMANDS"))
    if (entry.tag != "COMMAND --help") in_manual.push_back(entry.tag);
  EXPECT_EQ(in_manual, tool_commands());
}

}  // namespace
}  // namespace korvald
