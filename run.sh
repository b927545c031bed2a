#!/usr/bin/env bash
# Installs the dependencies, builds the application and starts it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBRINDLEMOR_TESTS=OFF
cmake --build build/release -j "$(nproc)"
exec build/release/src/MyBrindlemorLE "$@"
