# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: The KORVALD Chess developers
#
# The parts of README.md that README.txt in the Windows zip shares, as plain text: every stretch
# between "<!-- README.txt: NAME -->" and "<!-- README.txt: end -->", in order, for one NAME.
# Headings are underlined, tables laid out in columns no wider than a text window, code marks and
# links dropped. A shared stretch holds no commands and no pictures: those are the Linux build's.
#   awk -v block=NAME -f packaging/readme-text.awk README.md
BEGIN {
  width = 99
  inside = 0
  found = 0
  rows = 0
  status = 0
}

function fail(message) {
  print "README.md:" FNR ": " message > "/dev/stderr"
  status = 1
  exit 1
}

function plain(text) {
  gsub(/`/, "", text)
  gsub(/\*\*/, "", text)
  while (match(text, /\[[^]]*\]\([^)]*\)/)) {
    link = substr(text, RSTART + 1, RLENGTH - 2)
    sub(/\]\(.*/, "", link)
    text = substr(text, 1, RSTART - 1) link substr(text, RSTART + RLENGTH)
  }
  return text
}

function repeat(character, count,    text) {
  text = ""
  while (count-- > 0) text = text character
  return text
}

# The longest word of a cell: no column is narrower.
function longest_word(text,    words, n, i, longest) {
  n = split(text, words, " ")
  longest = 0
  for (i = 1; i <= n; i++) if (length(words[i]) > longest) longest = length(words[i])
  return longest
}

# The cell's text cut into lines of at most `size`, at spaces; the count of lines.
function wrap(text, size, lines,    words, n, i, count, line) {
  n = split(text, words, " ")
  count = 0
  line = ""
  for (i = 1; i <= n; i++) {
    if (line != "" && length(line) + 1 + length(words[i]) > size) {
      lines[++count] = line
      line = words[i]
    } else {
      line = line == "" ? words[i] : line " " words[i]
    }
  }
  if (line != "" || count == 0) lines[++count] = line
  return count
}

function flush_table(    r, c, total, widest, pass, floor, line, height, part, lines, cell_lines) {
  if (rows == 0) return
  total = 0
  for (c = 1; c <= columns; c++) {
    size[c] = 0
    whole[c] = longest_word(cell[1, c])
    least[c] = whole[c]
    for (r = 1; r <= rows; r++) {
      if (length(cell[r, c]) > size[c]) size[c] = length(cell[r, c])
      if (r > 1 && length(cell[r, c]) > whole[c]) whole[c] = length(cell[r, c])
      if (longest_word(cell[r, c]) > least[c]) least[c] = longest_word(cell[r, c])
    }
    total += size[c] + (c > 1 ? 2 : 0)
  }
  # Too wide: the widest column that can give a character gives it, until the table fits. The
  # headers wrap first; the cells below them only when that is not enough.
  for (pass = 1; pass <= 2 && total > width; pass++) {
    while (total > width) {
      widest = 0
      for (c = 1; c <= columns; c++) {
        floor = pass == 1 ? whole[c] : least[c]
        if (size[c] > floor && (widest == 0 || size[c] > size[widest])) widest = c
      }
      if (widest == 0) break
      size[widest]--
      total--
    }
  }
  for (r = 1; r <= rows; r++) {
    height = 1
    for (c = 1; c <= columns; c++) {
      cell_lines[c] = wrap(cell[r, c], size[c], lines)
      for (part = 1; part <= cell_lines[c]; part++) piece[c, part] = lines[part]
      if (cell_lines[c] > height) height = cell_lines[c]
    }
    for (part = 1; part <= height; part++) {
      line = ""
      for (c = 1; c <= columns; c++) {
        text = part <= cell_lines[c] ? piece[c, part] : ""
        line = line (c > 1 ? "  " : "") (c < columns ? sprintf("%-" size[c] "s", text) : text)
      }
      sub(/ +$/, "", line)
      print line
    }
    if (r == 1) {
      line = ""
      for (c = 1; c <= columns; c++) line = line (c > 1 ? "  " : "") repeat("-", size[c])
      print line
    }
  }
  rows = 0
}

/^<!-- README\.txt: end -->$/ {
  if (inside) {
    flush_table()
    inside = 0
  }
  next
}

/^<!-- README\.txt: [a-z]+ -->$/ {
  name = $0
  sub(/^<!-- README\.txt: /, "", name)
  sub(/ -->$/, "", name)
  if (inside) fail("a shared stretch begins inside another")
  if (name == block) {
    if (found) print ""
    inside = 1
    found = 1
  }
  next
}

!inside { next }

/^```/ { fail("a command block in a stretch shared with README.txt") }
/^!\[/ { fail("a picture in a stretch shared with README.txt") }

/^\|/ {
  line = $0
  sub(/^\| */, "", line)
  sub(/ *\|$/, "", line)
  if (line ~ /^[-| :]+$/) next  # the line under the header
  n = split(line, parts, / *\| */)
  if (rows == 0) columns = n
  rows++
  for (c = 1; c <= columns; c++) cell[rows, c] = plain(c <= n ? parts[c] : "")
  next
}

{ flush_table() }

/^#+ / {
  level = index($0, " ") - 1
  title = plain(substr($0, level + 2))
  print title
  print repeat(level <= 2 ? "=" : "-", length(title))
  next
}

{ print plain($0) }

END {
  if (status) exit status
  if (inside) {
    flush_table()
    fail("the shared stretch \"" block "\" has no end")
  }
  if (!found) {
    print "README.md has no stretch \"" block "\" shared with README.txt" > "/dev/stderr"
    exit 1
  }
}
