# Reads NEWS, the players' history of releases, and writes it as another list of releases:
#   awk -v format=appstream -v version=1.0.0 -f news.awk NEWS     the metainfo's <release> list
#   awk -v format=debian -v version=1.0.0 -v maintainer="NAME <MAIL>" -f news.awk NEWS
#                                                                    debian/changelog
# The newest release must be `version`, the project's: a release without its news is refused.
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

function end_release(    command, stamp) {
  if (release == "") return
  write_item()
  if (items == 0) fail("version " release " lists no change")
  if (format == "appstream") {
    print "        </ul>"
    print "      </description>"
    print "    </release>"
  } else {
    command = "LC_ALL=C date -u -R -d '" day " 12:00'"
    command | getline stamp
    close(command)
    print ""
    print " -- " maintainer "  " stamp
    print ""
  }
  release = ""
}

BEGIN {
  if (format != "appstream" && format != "debian") fail("format must be appstream or debian")
  if (format == "debian" && maintainer == "") fail("the debian format needs a maintainer")
}

/^Version / {
  end_release()
  if ($0 !~ /^Version [0-9]+(\.[0-9]+)*, [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$/)
    fail("a release is written \"Version X.Y.Z, YYYY-MM-DD\": " $0)
  release = $2
  sub(/,$/, "", release)
  day = $3
  if (++releases == 1 && release != version)
    fail("the newest release is " release ", but the project's version is " version \
         ": say what is new in " version " first")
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
