# Reads NEWS, the players' history of releases, and writes it as another list of releases:
#   awk -v format=appstream -v version=1.0.0 -f news.awk NEWS     the metainfo's <release> list
#   awk -v format=debian -v version=1.0.0 -v maintainer="NAME <MAIL>" -f news.awk NEWS
#                                                                    debian/changelog
# The newest release must be `version`, the project's: a release without its news is refused.
# A version built from a later commit (1.0.0+git20270103.42.b62d979, see tools/project-version.sh)
# comes first, as a development release after the one it follows.
#
# NEWS holds, newest first: "Version X.Y.Z, YYYY-MM-DD", an underline, then items, each "- "
# and its text, longer ones continued on lines indented by two blanks. Lines before the first
# release are its introduction.

function fail(message) {
  print "NEWS:" NR ": " message > "/dev/stderr"
  failed = 1
  exit 1
}

function xml(text) {
  gsub(/&/, "\\&amp;", text)
  gsub(/</, "\\&lt;", text)
  gsub(/>/, "\\&gt;", text)
  return text
}

# An item in the list as the format has it.
function write_item(    text) {
  if (item == "") return
  if (format == "appstream") {
    text = item
    gsub(/\n/, " ", text)
    print "          <li>" xml(text) "</li>"
  } else {
    text = item
    gsub(/\n/, "\n    ", text)
    print "  * " text
  }
  item = ""
  ++items
}

function end_release() {
  if (release == "") return
  write_item()
  if (items == 0) fail("version " release " lists no change")
  if (format == "appstream") {
    print "        </ul>"
    print "      </description>"
    print "    </release>"
  } else {
    ended_on = day
    end_entry()
  }
  release = ""
}

# The entry of a build from a commit after the release: the day, count and name its version
# carries.
function write_snapshot(    parts, day, words) {
  split(substr(version, length(release_version) + 5), parts, ".")
  day = substr(parts[1], 1, 4) "-" substr(parts[1], 5, 2) "-" substr(parts[1], 7, 2)
  if (parts[1] !~ /^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$/) day = release_day
  words = "A build of commit " parts[3] ", " parts[2] " commits after " release_version "."
  if (format == "appstream") {
    print "    <release version=\"" version "\" date=\"" day "\" type=\"development\">"
    print "      <description>"
    print "        <p>" words "</p>"
    print "      </description>"
    print "    </release>"
  } else {
    print "korvald (" version ") unstable; urgency=medium"
    print ""
    print "  * " words
    ended_on = day
    end_entry()
  }
}

# The foot of a changelog entry: who made it, and when (noon of its day).
function end_entry(    command, stamp) {
  command = "LC_ALL=C date -u -R -d '" ended_on " 12:00'"
  command | getline stamp
  close(command)
  print ""
  print " -- " maintainer "  " stamp
  print ""
}

BEGIN {
  if (format != "appstream" && format != "debian") fail("format must be appstream or debian")
  if (format == "debian" && maintainer == "") fail("the debian format needs a maintainer")
  release_version = version
  sub(/\+.*/, "", release_version)
  if (version != release_version && version !~ /\+git[0-9]+\.[0-9]+\.[0-9a-f]+$/)
    fail("a version after a release is written RELEASE+gitYYYYMMDD.N.HASH: " version)
}

/^Version / {
  end_release()
  if ($0 !~ /^Version [0-9]+(\.[0-9]+)*, [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/)
    fail("a release is written \"Version X.Y.Z, YYYY-MM-DD\": " $0)
  release = $2
  sub(/,$/, "", release)
  day = $3
  if (++releases == 1) {
    if (release != release_version)
      fail("the newest release is " release ", but the project's version is " release_version \
           ": say what is new in " release_version " first")
    release_day = day
    if (version != release_version) write_snapshot()
  }
  items = 0
  if (format == "appstream") {
    print "    <release version=\"" release "\" date=\"" day "\">"
    print "      <description>"
    print "        <ul>"
  } else {
    print "korvald (" release ") unstable; urgency=medium"
    print ""
  }
  next
}

release == "" { next }
/^-+$/ || /^$/ { next }
/^- / {
  write_item()
  item = substr($0, 3)
  next
}
/^  [^ ]/ {
  if (item == "") fail("an indented line continues no item: " $0)
  item = item "\n" substr($0, 3)
  next
}
{ fail("neither a release, an item nor its continuation: " $0) }

END {
  if (failed) exit 1
  end_release()
  if (releases == 0) fail("no release")
}
