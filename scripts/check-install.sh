#!/usr/bin/env bash
# check-install.sh BUILD_DIR
#
# Installs the build into a fresh prefix and starts the installed program as a
# new user would: offscreen, with a home folder of its own, and without the
# right to write the prefix (as root it runs as the user "nobody"). Passes when
# the desktop entry is valid, the program kept its configuration and its log in
# that user's folders and nothing beside itself, and it ended cleanly when the
# session asked it to (SIGTERM).
set -euo pipefail
build=$(cd "$1" && pwd)
name=MyBrindlemorLE

fail() { echo "check-install: $*" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/install-check.XXXXXX")
pid=""
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

for file in bin/$name share/applications/$name.desktop; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
for size in 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$name.png"
  [ -f "$icon" ] || fail "not installed: $icon"
done
desktop-file-validate "$prefix/share/applications/$name.desktop" || fail "desktop entry not valid"
grep -qx "Exec=$prefix/bin/$name" "$prefix/share/applications/$name.desktop" ||
  fail "the desktop entry does not start $prefix/bin/$name"

home="$work/home"
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$home"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
else
  chmod a-w "$prefix/bin"
fi
if "${as_user[@]}" test -w "$prefix/bin"; then
  fail "the user can write $prefix/bin"
fi

config="$home/.config/$name/$name.xml"
logs="$home/.local/share/$name/logs"
"${as_user[@]}" env HOME="$home" XDG_CONFIG_HOME="$home/.config" \
  XDG_DATA_HOME="$home/.local/share" XDG_RUNTIME_DIR="$home/runtime" \
  QT_QPA_PLATFORM=offscreen "$prefix/bin/$name" &
pid=$!

# The log file is opened as the last step of building the window.
deadline=$((SECONDS + 60))
until [ -f "$config" ] && [ -n "$(ls -A "$logs" 2>/dev/null)" ]; do
  kill -0 "$pid" 2>/dev/null || fail "the program ended by itself"
  [ $SECONDS -lt $deadline ] || fail "no configuration in $config or no log in $logs"
  sleep 0.1
done

kill -TERM "$pid"
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status after SIGTERM"

grep -q '<settings version="1">' "$config" || fail "$config is not a configuration"
[ "$(ls -A "$prefix/bin")" = "$name" ] || fail "files beside the program: $(ls -A "$prefix/bin")"
echo "check-install: $name installed into $prefix kept its files in $home"
