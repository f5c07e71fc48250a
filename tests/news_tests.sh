#!/bin/sh
# NEWS becomes the metainfo's release list and the package's changelog (packaging/news.awk): a
# history in order comes through whole, and a release without its news, or a NEWS it cannot read,
# is refused with the line at fault.
#   sh tests/news_tests.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
failures=0
fail() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
news() {  # news FORMAT VERSION: NEWS from standard input, the list on standard output
  awk -v format="$1" -v version="$2" -v maintainer="Someone <someone@korvald.invalid>" \
    -f "$source_dir/packaging/news.awk" -
}

two_releases='Intro.

Version 1.1.0, 2027-03-05
-------------------------

- Faster & <better>,
  on two lines.

Version 1.0.0, 2026-12-17
-------------------------

- The first.
'
printf '%s' "$two_releases" | news appstream 1.1.0 >"$work/releases.xml" ||
  fail "two releases were refused"
grep -c '<release ' "$work/releases.xml" | grep -qx 2 || fail "not two releases: $(cat "$work/releases.xml")"
head -1 "$work/releases.xml" | grep -q 'version="1.1.0" date="2027-03-05"' ||
  fail "the newest release is not first: $(head -1 "$work/releases.xml")"
grep -q '<li>Faster &amp; &lt;better&gt;, on two lines.</li>' "$work/releases.xml" ||
  fail "an item is not one escaped line: $(cat "$work/releases.xml")"
printf '%s' "$two_releases" | news debian 1.1.0 >"$work/changelog" || fail "the changelog was refused"
head -1 "$work/changelog" | grep -qx 'korvald (1.1.0) unstable; urgency=medium' ||
  fail "the changelog starts: $(head -1 "$work/changelog")"
grep -qx '    on two lines.' "$work/changelog" || fail "a continued item lost its indent"
grep -qx ' -- Someone <someone@korvald.invalid>  Thu, 17 Dec 2026 12:00:00 +0000' "$work/changelog" ||
  fail "the first release's trailer: $(grep '^ --' "$work/changelog")"

# Each NEWS that must be refused, and the words of the refusal.
refused() {  # refused NAME EXPECTED_MESSAGE NEWS_TEXT
  if printf '%s' "$3" | news appstream 1.1.0 >/dev/null 2>"$work/error"; then
    fail "$1: accepted"
  elif ! grep -q "$2" "$work/error"; then
    fail "$1: said $(cat "$work/error")"
  fi
}
refused "the version without its news" "NEWS:1: the newest release is 1.0.0, but the project's version is 1.1.0" \
  "$(printf 'Version 1.0.0, 2026-12-17\n\n- The first.\n')"
refused "a release without a change" "NEWS:3: version 1.1.0 lists no change" \
  "$(printf 'Version 1.1.0, 2027-03-05\n\nVersion 1.0.0, 2026-12-17\n- The first.\n')"
refused "a release without its date" 'NEWS:1: a release is written' \
  "$(printf 'Version 1.1.0\n- Faster.\n')"
refused "a stray line" "NEWS:3: neither a release, an item nor its continuation: Faster." \
  "$(printf 'Version 1.1.0, 2027-03-05\n- Slower.\nFaster.\n')"
refused "no release at all" "no release" "Intro only."

# The project's own NEWS is read as the build reads it.
version=$(sh "$source_dir/tools/project-version.sh" "$source_dir/CMakeLists.txt")
news debian "$version" <"$source_dir/NEWS" >/dev/null || fail "the project's NEWS was refused"

[ $failures = 0 ] && echo "news tests passed"
exit $((failures > 0))
