#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; quiet when all are there.
# `deps.sh fuzz`: only what the fuzz harnesses add (clang and its libFuzzer), which `make test`
# does not need.
set -euo pipefail
if [ "${1:-}" = fuzz ]; then
  packages=(clang libclang-rt-dev)
else
packages=(
  build-essential cmake pkg-config git
  libgtk-3-dev libwebkit2gtk-4.1-dev webkit2gtk-driver
  xvfb xauth x11-utils xdotool openbox imagemagick
  libfreetype-dev libpng-dev libbrotli-dev brotli
  libsodium-dev libcurl4-openssl-dev nlohmann-json3-dev
  libcups2-dev cups cups-client cups-bsd cups-ipp-utils
  fonts-dejavu-core fonts-noto-color-emoji
  libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64
  minisign openssl python3 python3-pil
  chromium
  nodejs
)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
