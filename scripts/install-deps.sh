#!/usr/bin/env bash
# Installs what building, running and testing need on Debian (Qt SVG and the
# Breeze icons only for tools/imagegen, which redraws resources/images/).
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev
          qtbase5-dev qtbase5-dev-tools libqt5network5 libqt5test5
          libssl-dev libbenchmark-dev fonts-liberation
          libqt5svg5-dev breeze-icon-theme desktop-file-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
