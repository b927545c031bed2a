#!/usr/bin/env bash
# Installs the dependencies, builds the application and the fake device, and
# starts the application. "./run.sh --demo" first starts the demo device on
# port 7001 (stopped again when the application ends).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBRINDLEMOR_TESTS=OFF -DBRINDLEMOR_FAKEDEVICE=ON
cmake --build "$build" -j "$(nproc)" --target MyBrindlemorLE fakedevice
if [[ "${1:-}" == "--demo" ]]; then
  shift
  "$build/tools/fakedevice/fakedevice" --demo --port 7001 >"$build/fakedevice.log" 2>&1 &
  demo=$!
  trap 'kill "$demo" 2>/dev/null || true' EXIT
  echo "Demo device on 127.0.0.1 port 7001 (log: $build/fakedevice.log)"
  "$build/src/MyBrindlemorLE" "$@"
  exit $?
fi
exec "$build/src/MyBrindlemorLE" "$@"
