#!/usr/bin/env bash
# The Debian package as a player meets it: built with `make deb`, checked by lintian and the
# desktop's validators, installed with apt-get, its programs run from where they were installed,
# upgraded over an older version with a saved game in the player's home, then removed and
# purged. It installs system-wide, so it needs root and skips otherwise; under CI (CI=true) a
# skip fails instead.
#
#   bash tests/package_tests.sh [PACKAGE.deb]
# Without a package it builds one as a fresh machine would: `make dist` writes the source archive
# of the last commit into build-dist/, and `make deb` builds the package from that archive
# unpacked, so what is not committed is not in it.
set -u
given_package=$(if [ $# -ge 1 ]; then realpath "$1"; fi)
cd "$(dirname "$0")/.."
started=$(date +%s)
skipped() {
  echo "package tests skipped: $1"
  [ "${CI:-}" = true ] && { echo "CI: the package tests must run" >&2; exit 1; }
  exit 0
}
[ "$(id -u)" = 0 ] || skipped "installing a package system-wide needs root"
if dpkg-query -W -f='${Status}' korvald 2>/dev/null | grep -q "installed"; then
  skipped "korvald is installed on this machine; remove it first"
fi

# One run at a time on a machine: two would install and remove the same package.
exec 9>/tmp/korvald-package-tests.lock
flock 9

passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  local description=$1
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    echo "FAILED: $description"
    failed=$((failed + 1))
  fi
}

work=$(mktemp -d)
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }
# Runs a command with its output kept aside, shown only when it fails.
quietly() { "$@" >"$work/output.log" 2>&1 || { cat "$work/output.log"; return 1; }; }
cleanup() {
  dpkg-query -W -f='${Status}' korvald 2>/dev/null | grep -q "installed" &&
    apt_get purge korvald >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# Builds the package of TREE's last commit as a fresh machine would: `make dist` writes the
# source archive into DIST, `make deb` builds from it unpacked. Prints the package's path.
package_of() {  # package_of TREE DIST LOG
  local version
  version=$(sh "$1/tools/project-version.sh")
  rm -rf "$2/korvald-$version"
  if ! { make -C "$1" dist DIST_DIR="$2" && tar -xzf "$2/korvald-$version.tar.gz" -C "$2" &&
    make -C "$2/korvald-$version" deb; } >"$3" 2>&1; then
    tail -40 "$3" >&2
    echo "FAILED: make deb from the source archive of $1" >&2
    return 1
  fi
  realpath "$2/korvald-$version/$(sed -n 's/^Built \(.*\.deb\)$/\1/p' "$3")"
}

# Versions of successive commits sort one above the other, and above the release, in dpkg's
# order: three commits made in a clone, the last on the next day.
tree=$(pwd)
git clone -q "$tree" "$work/later"
git -C "$work/later" -c user.name=Tester -c user.email=tester@korvald.invalid \
  commit -q --allow-empty -m "A later commit"
first=$(sh "$work/later/tools/project-version.sh")
day=$(TZ=UTC git -C "$work/later" show -s --format=%cd --date=format-local:%Y-%m-%d HEAD)
next_day=$(date -u -d "$day 12:00 +1 day" +%Y-%m-%dT12:00:00Z)
versions="$(sh tools/project-version.sh --release) $(sh tools/project-version.sh) $first"
for when in "" "$next_day"; do
  env ${when:+GIT_COMMITTER_DATE=$when} git -C "$work/later" -c user.name=Tester \
    -c user.email=tester@korvald.invalid commit -q --allow-empty -m "Another commit"
  versions="$versions $(sh "$work/later/tools/project-version.sh")"
done
echo "== versions of the release and of four commits after it: $versions"
set -- $versions
while [ $# -ge 2 ]; do
  check "$1 sorts below $2" dpkg --compare-versions "$1" lt "$2"
  shift
done
git -C "$work/later" reset -q --hard HEAD~2  # the package below is built one commit after ours

if [ -n "$given_package" ]; then
  package=$given_package
else
  echo "== make dist, then make deb from the archive"
  # A fixed folder rather than a fresh one, so that a compiler cache can serve the next run.
  package=$(package_of "$tree" build-dist "$work/build.log") || exit 1
  cd "$(dirname "$package")/.."
  sed -n '/^Checking .* with lintian/,$p' "$work/build.log"
  archive="$tree/build-dist/$(basename "$(pwd)").tar.gz"
  tar -tzf "$archive" >"$work/archive.txt"
  check "the source archive carries the licence" grep -qx "$(basename "$(pwd)")/COPYING" "$work/archive.txt"
  check "the source archive carries its version" \
    [ "$(tar -xzOf "$archive" "$(basename "$(pwd)")/VERSION")" = "$(basename "$(pwd)" | sed 's/^korvald-//')" ]
fi
version=$(dpkg-deb -f "$package" Version)
echo "== $package: version $version, $(du -k "$package" | cut -f1) KiB"
sh tools/install-deps.sh lintian desktop-file-utils appstream >/dev/null

# ---- The package before it is installed ------------------------------------------------------
check "the package's version is the one its source archive carries" \
  [ "$version" = "$(sh tools/project-version.sh)" ]
echo "== lintian (errors and warnings fail; overrides say why one is kept)"
lintian --fail-on error,warning --info --display-info --show-overrides "$package"
check "lintian finds no error or warning" [ $? = 0 ]
check "lintian -I --pedantic says nothing" \
  sh -c "[ -z \"\$(lintian -I --pedantic '$package' 2>/dev/null)\" ]"
dpkg-deb -I "$package" | grep -E '^ (Depends|Installed-Size):'

# ---- Installed -------------------------------------------------------------------------------
# An older version first, so that the upgrade below meets a player's files: the same package
# relabelled with a lower version.
old_version=0.9.0
mkdir "$work/old"
dpkg-deb -R "$package" "$work/old/tree"
sed -i "s/^Version: .*/Version: $old_version/" "$work/old/tree/DEBIAN/control"
dpkg-deb --root-owner-group -b "$work/old/tree" "$work/old/korvald_old.deb" >/dev/null
check "the older package installs" quietly apt_get install "$work/old/korvald_old.deb"

# The player's saved game and settings, made by the installed game in a home of its own.
home="$work/home"
mkdir -p "$home/.config/korvald"
player() { env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" "$@"; }
printf '# the window as I like it\nscale = 3\nmute = yes\n' >"$home/.config/korvald/korvald.cfg"
player /usr/games/korvald --headless --seed 11 \
  --keys '1{wait 1}1{wait 1}2{wait 6}e2e4{wait 10}g1f3{wait 10}M{wait 2}' --text "$work/saved.txt"
saved="$home/.local/share/korvald/KORVALD.GAM"
check "the installed game saves in the player's home" [ -s "$saved" ]
cp -a "$home" "$work/home-before"

check "the package upgrades over the older one" quietly apt_get install "$package"
check "the upgrade installed version $version" \
  [ "$(dpkg-query -W -f='${Version}' korvald)" = "$version" ]
check "the upgrade kept the player's saved game and settings" diff -r "$work/home-before" "$home"
player /usr/games/korvald --headless --seed 11 --keys '6{wait 6}' --text "$work/resumed.txt"
check "the upgraded game resumes the saved game at move 3" \
  sh -c "grep -A1 'Move #' '$work/resumed.txt' | grep -q ' 3 '"

# The package built one commit later upgrades this one, as after a `git pull` and `make deb`.
echo "== make deb one commit later"
if later=$(package_of "$work/later" "$work/later-dist" "$work/later.log"); then
  later_version=$(dpkg-deb -f "$later" Version)
  check "the later commit's package upgrades ours" quietly apt_get install "$later"
  check "dpkg -s shows the later version $later_version" \
    sh -c "dpkg -s korvald | grep -qx 'Version: $later_version'"
  check "the later version is not ours" [ "$later_version" != "$version" ]
  check "our package installs again over the later one" \
    quietly apt_get install --allow-downgrades "$package"
else
  check "the package one commit later builds" false
fi

# ---- What the package holds ------------------------------------------------------------------
dpkg -L korvald | sort >"$work/files"
echo "== the package's files"
while read -r path; do [ -d "$path" ] || echo "$path"; done <"$work/files"
data=/usr/share/games/korvald
for file in /usr/games/korvald /usr/games/korvald-tool /usr/games/korvald-engine \
  $data/KORVALD.SC1 /usr/share/applications/korvald.desktop \
  /usr/share/icons/hicolor/48x48/apps/korvald.png /usr/share/icons/hicolor/128x128/apps/korvald.png \
  /usr/share/man/man6/korvald.6.gz /usr/share/man/man6/korvald-tool.6.gz \
  /usr/share/man/man6/korvald-engine.6.gz /usr/share/games/plugins/xboard/korvald.eng \
  /usr/share/games/plugins/logos/korvald.png /usr/share/doc/korvald/copyright; do
  check "the package installs $file" grep -qx "$file" "$work/files"
done
metainfo=$(grep '^/usr/share/metainfo/.*\.metainfo\.xml$' "$work/files")
check "the package installs its metainfo" [ -n "$metainfo" ]
for manual in korvald korvald-engine; do
  check "the manual of $manual names the installed data folder" \
    sh -c "zcat /usr/share/man/man6/$manual.6.gz | grep -q '^\\.I $data/KORVALD'"
done
check "the manual pages have no placeholder left" \
  sh -c "! zcat /usr/share/man/man6/korvald*.6.gz | grep -n '@[A-Z_]*@'"

echo "== desktop-file-validate"
desktop-file-validate /usr/share/applications/korvald.desktop
check "desktop-file-validate passes the desktop entry" [ $? = 0 ]
echo "== appstreamcli validate"
appstreamcli validate --no-net --explain "$metainfo" >"$work/appstream.txt" 2>&1
status=$?
cat "$work/appstream.txt"
check "appstreamcli validate passes the metainfo" [ $status = 0 ]
check "appstreamcli validate warns of nothing" sh -c "! grep -q '^[EW]:' '$work/appstream.txt'"
check "the metainfo's newest release is $version" \
  grep -q "<release version=\"$version\"" "$metainfo"
check "the metainfo names GPL-3.0-or-later" \
  grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo"
# The project has no published address yet: no homepage, and no screenshot to fetch from one.
check "the metainfo names no address nobody serves" sh -c "! grep -q -e '<url' -e '<image' '$metainfo'"
check "the copyright file names GPL-3+ and Debian's copy of the licence" \
  sh -c "grep -qx 'License: GPL-3+' /usr/share/doc/korvald/copyright &&
         grep -q '/usr/share/common-licenses/GPL-3' /usr/share/doc/korvald/copyright"

# ---- The installed programs, from their installed paths ---------------------------------------
for program in korvald korvald-tool korvald-engine; do
  check "$program --version shows $version" \
    sh -c "/usr/games/$program --version | grep -qx '$program $version'"
done
player /usr/games/korvald --headless --keys '1{wait 1}1{wait 1}2{wait 6}e2e4{wait 10}' \
  --screenshot "$work/board.png" --text "$work/board.txt"
check "a headless game writes a screenshot of 320 by 200" \
  sh -c "od -An -tx1 -j16 -N8 '$work/board.png' | tr -d ' \n' | grep -qx 00000140000000c8"
check "the computer has answered e2e4: White to move" grep -q "WHITE'S MOVE" "$work/board.txt"
check "the computer has answered e2e4: move 2" sh -c "grep -A1 'Move #' '$work/board.txt' | grep -q ' 2 '"
printf 'uci\nisready\nposition startpos moves e2e4\ngo depth 2\n' |
  timeout 60 /usr/games/korvald-engine >"$work/uci.txt"
check "the engine answers the UCI handshake" grep -qx uciok "$work/uci.txt"
check "the engine answers isready" grep -qx readyok "$work/uci.txt"
check "the engine plays a move at depth 2" grep -q '^bestmove [a-h][1-8][a-h][1-8]' "$work/uci.txt"
check "korvald-tool perft counts 8902 at depth 3" \
  sh -c "/usr/games/korvald-tool perft --depth 3 | grep -qx 'Nodes searched: 8902'"

# The XBoard plugin: the three lines Debian's engine packages install, and a command that starts
# the engine.
plugin=/usr/share/games/plugins/xboard/korvald.eng
check "the plugin file has three lines" [ "$(wc -l <"$plugin")" = 3 ]
magic=$(sed -n 1p "$plugin")
command=$(sed -n 2p "$plugin")
# The first line is the format's fixed header, as XBoard reads it; the package carries it as written.
check "the plugin file starts with the format's header" [ "$magic" = "$(sed -n 1p packaging/korvald.eng)" ]
for other in /usr/share/games/plugins/xboard/*.eng; do
  [ "$other" = "$plugin" ] && continue
  check "the plugin's magic line is that of $(basename "$other")" [ "$(sed -n 1p "$other")" = "$magic" ]
done
check "the plugin offers the variant chess" \
  sh -c "sed -n 3p '$plugin' | tr ',' '\n' | grep -qx chess"
printf 'xboard\nprotover 2\nquit\n' |
  (PATH=/usr/games:$PATH; cd /tmp && timeout 20 sh -c "$command") >"$work/xboard.txt"
check "the plugin's command speaks xboard protocol 2" grep -q '^feature .*done=1' "$work/xboard.txt"
check "the plugin's logo is a picture of 100 by 50" \
  sh -c "od -An -tx1 -j16 -N8 /usr/share/games/plugins/logos/korvald.png | tr -d ' \n' | grep -qx 0000006400000032"

# ---- An installed copy moved elsewhere, and one that lost a data file ------------------------
moved="$work/moved"
while read -r path; do
  [ -f "$path" ] && mkdir -p "$moved$(dirname "$path")" && cp "$path" "$moved$path"
done <"$work/files"
player "$moved/usr/games/korvald" --headless --keys '{wait 3}' --text "$work/moved.txt"
check "a moved copy finds its data" grep -q "START MENU" "$work/moved.txt"
rm "$moved$data/KORVALD.SC1" "$moved$data/KORVALD.OOB"
player "$moved/usr/games/korvald" --headless --keys '{wait 3}' 2>"$work/missing.txt"
status=$?
check "the game stops with status 1 without a data file" [ $status = 1 ]
check "the game names the file and the folder in one line" \
  [ "$(cat "$work/missing.txt")" = "korvald: File not found: KORVALD.SC1 in $moved$data" ]
echo quit | "$moved/usr/games/korvald-engine" >/dev/null 2>"$work/missing.txt"
status=$?
check "the engine stops with status 1 without an opening book" [ $status = 1 ]
check "the engine names the file and the folder in one line" \
  [ "$(cat "$work/missing.txt")" = "korvald-engine: File not found: KORVALD.OOB in $moved$data" ]
rm -r "${moved:?}$data"
check "korvald-tool reads no data file and works without them" \
  sh -c "'$moved/usr/games/korvald-tool' perft --depth 2 | grep -qx 'Nodes searched: 400'"

# ---- Removed and purged ----------------------------------------------------------------------
# Every file of the package goes; the folders it made go unless another package shares them.
left_over() {
  local path left=0
  while read -r path; do
    if [ -e "$path" ] && [ ! -d "$path" ]; then
      echo "left behind: $path"
      left=1
    fi
    case $path in
      *korvald*) [ -d "$path" ] && echo "left behind: $path/" && left=1 ;;
    esac
  done <"$work/files"
  return $left
}
check "the package is removed" quietly apt_get remove korvald
check "removing leaves no file of the package" left_over
check "removing leaves the player's files alone" diff -r "$work/home-before" "$home"
check "the package installs again" quietly apt_get install "$package"
check "the package is purged" quietly apt_get purge korvald
check "purging leaves no file of the package" left_over
check "purging leaves the player's files alone" diff -r "$work/home-before" "$home"
check "dpkg forgets the package" sh -c "! dpkg-query -W -f='\${Status}' korvald 2>/dev/null | grep -q installed"

echo "package tests: $passed passed, $failed failed ($(($(date +%s) - started)) s)"
[ $failed = 0 ]
