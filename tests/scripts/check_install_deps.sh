#!/usr/bin/env bash
# scripts/install-deps.sh over stand-ins for dpkg-query, id, apt-get and
# sudo, on a PATH of those and a few plain tools: a package that is missing
# is installed with one line of summary, which says how many packages were
# asked for and how many apt-get installed and upgraded, apt-get's output
# kept in the log that the line names, a second install's beside the
# first's; a user who is neither root nor has sudo is told which packages to
# install and how; nothing missing, nothing said.
#   check_install_deps.sh SOURCE_DIR
source "$(dirname "$0")/../install/common.sh"
top=$1
make_scratch

# The stand-ins read STUB_MISSING (packages that are not installed),
# STUB_UID, STUB_APT_STATUS, and write what apt-get was asked to $scratch/apt.
stubs=$scratch/stubs
mkdir -p "$stubs/with-sudo" "$stubs/plain"
for tool in bash env grep sed cat head tail wc mkdir dirname basename printf; do
  path=$(command -v "$tool") && [ "${path:0:1}" = / ] && ln -s "$path" "$stubs/plain/$tool"
done
cat >"$stubs/plain/dpkg-query" <<'STUB'
#!/usr/bin/env bash
package=${!#}
for missing in $STUB_MISSING; do [ "$missing" = "$package" ] && exit 1; done
printf 'install ok installed'
STUB
cat >"$stubs/plain/id" <<'STUB'
#!/usr/bin/env bash
echo "$STUB_UID"
STUB
cat >"$stubs/plain/apt-get" <<'STUB'
#!/usr/bin/env bash
echo "$*" >>"$STUB_RECORD"
for i in $(seq 2000); do echo "Unpacking package $i ($*) ..."; done
case " $* " in
  *" install "*) echo "14 upgraded, 226 newly installed, 0 to remove and 3 not upgraded." ;;
esac
exit "$STUB_APT_STATUS"
STUB
ln -s /usr/bin/seq "$stubs/plain/seq"
cat >"$stubs/with-sudo/sudo" <<'STUB'
#!/usr/bin/env bash
echo "sudo $*" >>"$STUB_RECORD"
[ "$1" = -v ] && exit 0
exec "$@"
STUB
chmod +x "$stubs"/plain/* "$stubs/with-sudo/sudo"

# install-deps.sh as user UID with the packages MISSING, apt-get ending with
# APT_STATUS, sudo there or not, the build directory fresh unless KEEP is
# "keep"; sets status, err and apt (what apt-get got).
run() {
  local uid=$1 missing=$2 apt_status=$3 sudo=$4 keep=${5:-}
  local path=$stubs/plain
  [ "$sudo" = sudo ] && path=$stubs/with-sudo:$path
  [ "$keep" = keep ] || rm -rf "$scratch/build"
  rm -rf "$scratch/apt"
  err=$(PATH=$path STUB_UID=$uid STUB_MISSING=$missing STUB_APT_STATUS=$apt_status \
    STUB_RECORD=$scratch/apt BUILD_DIR=$scratch/build "$top/scripts/install-deps.sh" 2>&1 >/dev/null)
  status=$?
  apt=$(cat "$scratch/apt" 2>/dev/null)
}

# Root, two packages missing: one line that names the log, which holds it all.
run 0 "scdoc lintian" 0 no
[ "$status" = 0 ] || fail "root: status $status: $err"
[ "$(wc -l <<<"$err")" = 1 ] || fail "root: not one line but: $err"
log=$scratch/build/install-deps.log
grep -qF "$log" <<<"$err" || fail "root: the line does not name $log: $err"
[ "$(grep -c '^Unpacking' "$log" 2>/dev/null)" -ge 2000 ] || fail "root: the log does not hold apt-get's output"
grep -q "install .*scdoc lintian" <<<"$apt" || fail "root: apt-get was asked: $apt"
grep -q "2 Debian packages" <<<"$err" || fail "root: the line does not say how many were asked for: $err"
grep -q "226 .*installed.* 14 .*upgraded" <<<"$err" ||
  fail "root: the line does not say what apt-get installed and upgraded: $err"

# A second install, as scripts/test.sh makes one for the page: the log
# keeps the first one's output too.
run 0 "xvfb" 0 no keep
[ "$status" = 0 ] || fail "a second install: status $status: $err"
grep -q "Unpacking package 2000 (.*scdoc lintian)" "$log" || fail "a second install: the first one's output is gone from the log"
grep -q "Unpacking package 2000 (.*xvfb)" "$log" || fail "a second install: its output is not in the log"

# A user with sudo: the same, through sudo.
run 1000 "scdoc" 0 sudo
[ "$status" = 0 ] || fail "sudo: status $status: $err"
[ "$(wc -l <<<"$err")" = 1 ] || fail "sudo: not one line but: $err"
grep -q "^sudo .*apt-get .*install .*scdoc" <<<"$apt" || fail "sudo: apt-get was asked: $apt"

# A user without sudo: which packages, and how; apt-get is not run.
run 1000 "scdoc lintian" 0 no
[ "$status" = 1 ] || fail "no sudo: status $status"
grep -q "scdoc lintian" <<<"$err" || fail "no sudo: the packages are not named: $err"
grep -q "apt-get install .*scdoc lintian" <<<"$err" || fail "no sudo: no command to install them: $err"
grep -qi "not found" <<<"$err" && fail "no sudo: $err"
[ -z "$apt" ] || fail "no sudo: apt-get ran: $apt"

# apt-get fails: its last lines, and the log named.
run 0 "scdoc" 100 no
[ "$status" != 0 ] || fail "apt-get failing: status 0"
grep -qF "$scratch/build/install-deps.log" <<<"$err" || fail "apt-get failing: the log is not named: $err"
grep -q "Unpacking package 2000" <<<"$err" || fail "apt-get failing: its last lines are not shown: $err"

# Nothing missing: nothing said, nothing run.
run 1000 "" 0 no
[ "$status" = 0 ] && [ -z "$err" ] && [ -z "$apt" ] || fail "nothing missing: status $status, '$err', '$apt'"
finish
