#!/usr/bin/env bash
# Checks scripts/install-deps.sh as a user who is not root, with stand-ins for
# id, dpkg-query (every package missing) and, in the later cases, sudo: no
# real package is installed.
set -uo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in bash grep env; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!/bin/sh\necho 1000\n' >"$work/bin/id"
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod +x "$work/bin/id" "$work/bin/dpkg-query"
failed=0

# Neither root nor sudo: the exact command for root, and a failure.
output=$(PATH="$work/bin" bash "$script" 2>&1)
status=$?
if [ $status -ne 1 ] || ! grep -q "apt-get install -y --no-install-recommends cmake make g++" <<<"$output" ||
  grep -q "libgtest-dev\|xvfb" <<<"$output"; then
  echo "without sudo: status $status, output:"; echo "$output"; failed=1
fi

# With a sudo that wants a password: no prompt, the exact command for root,
# and a failure.
printf '#!/bin/sh\n[ "$1" = -n ] && exit 1\necho "$@" >>"%s/sudo.log"\n' "$work" >"$work/bin/sudo"
chmod +x "$work/bin/sudo"
output=$(PATH="$work/bin" bash "$script" </dev/null 2>&1)
status=$?
if [ $status -ne 1 ] || ! grep -q "apt-get install -y --no-install-recommends cmake make g++" <<<"$output" ||
  [ -e "$work/sudo.log" ]; then
  echo "with a password-asking sudo: status $status, output:"; echo "$output"; failed=1
fi

# With sudo that asks nothing, it installs through sudo -n, the test
# packages only when asked.
printf '#!/bin/sh\n[ "$1" = -n ] || exit 2\nshift\n[ "$1" = true ] || echo "$@" >>"%s/sudo.log"\n' "$work" >"$work/bin/sudo"
chmod +x "$work/bin/sudo"
output=$(PATH="$work/bin" bash "$script" --tests 2>&1)
status=$?
if [ $status -ne 0 ] || ! grep -q "^apt-get update" "$work/sudo.log" ||
  ! grep -q "apt-get install .*libsdl2-dev.*libgtest-dev.*xvfb xfonts-base xdotool x11-apps" "$work/sudo.log"; then
  echo "with sudo: status $status, output:"; echo "$output"; cat "$work/sudo.log"; failed=1
fi
[ $failed -eq 0 ] && echo "install-deps: every case passes"
exit $failed
