#!/usr/bin/env bash
# Installs the dependencies, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs all tests, then runs each fuzz target
# briefly on its corpus. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
# The layers' include direction (see README.md, Layout) before anything builds.
scripts/check-includes.sh
build=build/ci
cmake -S . -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" \
  -DBRINDLEMOR_SANITIZE=ON -DBRINDLEMOR_TESTS=ON -DBRINDLEMOR_FUZZ=ON -DBRINDLEMOR_BENCH=ON
cmake --build "$build" -j "$(nproc)"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
scripts/run-fuzzers.sh "$build/fuzz" "${FUZZ_SECONDS:-15}"
