#!/usr/bin/env bash
# Installs the Debian packages the build and the game need (librsvg2-dev
# renders the SVG pictures, espeak-ng speaks the tutorial at build time);
# with --tests also those of the test suites, with --sanitize or --fuzz also
# those of the sanitizer and fuzzing builds.
# Does nothing when they are all present. Installing needs root or sudo that
# asks no password (it never stops at a prompt, so it can run unattended);
# without either it prints the command to run as root and fails.
set -euo pipefail

packages=(
  cmake make g++ pkg-config ccache lld
  zlib1g-dev libminizip-dev libpng-dev libjpeg62-turbo-dev libfreetype-dev
  libogg-dev libvorbis-dev libtheora-dev libsdl2-dev librsvg2-dev espeak-ng
  fonts-dejavu-core
)
# The OpenGL renderer's tests draw on Mesa's software rasteriser through an
# EGL context of SDL's offscreen video driver. The end-to-end walk runs the
# game on an Xvfb X server, drives it with xdotool and captures it with xwd
# (x11-apps); SDL's message boxes on that server need its core fonts
# (xfonts-base), which a desktop has but a bare Xvfb does not.
test_packages=(libgtest-dev libgmock-dev googletest libbenchmark-dev libpixman-1-dev
  libegl1 libgl1 libegl-mesa0 libgl1-mesa-dri xvfb xfonts-base xdotool x11-apps)
for option in "$@"; do
  case "$option" in
    --tests) packages+=("${test_packages[@]}") ;;
    # The sanitizer build (the test suites under AddressSanitizer and
    # UndefinedBehaviorSanitizer) and the fuzzing build (which also makes the
    # seed-corpus tool, on the test support code) compile with clang and its
    # sanitizer runtimes.
    --sanitize | --fuzz) packages+=("${test_packages[@]}" clang libclang-rt-14-dev) ;;
    *) echo "install-deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

root_command() {
  echo "Missing packages: ${missing[*]}" >&2
  echo "$1 Run this as root, then try again:" >&2
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
}
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null 2>&1 || root_command "Neither root nor sudo is available here."
  sudo -n true 2>/dev/null || root_command "sudo needs a password here."
  sudo="sudo -n"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
