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

# A build from a commit after the release heads both lists as a snapshot of it, dated by its
# version, and the release follows whole.
snapshot=1.1.0+git20270410.7.0abc123
printf '%s' "$two_releases" | news appstream $snapshot >"$work/snapshot.xml" ||
  fail "a snapshot's list was refused"
head -1 "$work/snapshot.xml" |
  grep -qx "    <release version=\"$snapshot\" date=\"2027-04-10\" type=\"development\">" ||
  fail "the snapshot is not first: $(head -1 "$work/snapshot.xml")"
grep -c '<release ' "$work/snapshot.xml" | grep -qx 3 || fail "not the snapshot and two releases"
printf '%s' "$two_releases" | news debian $snapshot >"$work/snapshot.changelog" ||
  fail "a snapshot's changelog was refused"
head -1 "$work/snapshot.changelog" | grep -qx "korvald ($snapshot) unstable; urgency=medium" ||
  fail "the snapshot's changelog starts: $(head -1 "$work/snapshot.changelog")"
grep -q '^  \* A build of commit 0abc123, 7 commits after 1.1.0\.$' "$work/snapshot.changelog" ||
  fail "the snapshot's entry: $(sed -n 3p "$work/snapshot.changelog")"
grep -c '^korvald (' "$work/snapshot.changelog" | grep -qx 3 || fail "not three changelog entries"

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

# A version after the release in another form than the one that sorts is refused.
if printf '%s' "$two_releases" | news appstream 1.1.0+local >/dev/null 2>"$work/error"; then
  fail "a version after the release without its commit's count was accepted"
fi

# The project's own NEWS is read as the build reads it, with the version this tree carries.
version=$(sh "$source_dir/tools/project-version.sh")
news debian "$version" <"$source_dir/NEWS" >/dev/null || fail "the project's NEWS was refused"

[ $failures = 0 ] && echo "news tests passed"
exit $((failures > 0))
