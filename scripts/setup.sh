#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing) and builds everything.
# Usage: scripts/setup.sh [build-dir]   (run as root, or with sudo available, on Debian 12)
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${1:-$ROOT/build}"

PACKAGES=(
  build-essential cmake pkg-config clang-format
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libbox2d-dev
  nlohmann-json3-dev libssl-dev libsqlite3-dev libpqxx-dev postgresql postgresql-15 libboost-dev
  libspdlog-dev libfmt-dev libcli11-dev fonts-ipafont-gothic xvfb xauth
  libgtest-dev libgmock-dev libbenchmark-dev
)

missing=()
for pkg in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done
if ((${#missing[@]})); then
  echo "==> installing ${#missing[@]} missing packages: ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

JOBS="$(nproc)"
echo "==> configuring in $BUILD_DIR"
cmake -S "$ROOT" -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSIEGE_WERROR=ON >/dev/null
echo "==> building with $JOBS jobs"
cmake --build "$BUILD_DIR" -j "$JOBS"
