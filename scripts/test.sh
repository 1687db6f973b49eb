#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the unit and integration
# tests under AddressSanitizer and UndefinedBehaviorSanitizer, the threaded tests under
# ThreadSanitizer, a replay of every fuzz target's seed corpus, and the program's real window
# under Xvfb (screenshot kept in build/window-check/window.png).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

cmake -S . -B build/asan -DBRELUN_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/asan -j"$jobs"

cmake -S . -B build/tsan -DBRELUN_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/tsan -j"$jobs"

cmake -S . -B build/fuzz -DBRELUN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build build/fuzz -j"$jobs"

# A comma-decimal locale of the build's own, so the tests that check that numbers in files never
# follow the process locale run on every machine.
mkdir -p build/locale
if [ ! -d build/locale/de_DE.UTF-8 ]; then
  localedef -i de_DE -f UTF-8 build/locale/de_DE.UTF-8 >/dev/null 2>&1 || true
fi
export LOCPATH="$PWD/build/locale"

status=0
ctest --test-dir build/tsan -L threads --output-on-failure -j"$jobs" || status=1
ctest --test-dir build/fuzz --output-on-failure -j"$jobs" || status=1
ctest --test-dir build/asan --output-on-failure -j"$jobs" || status=1
scripts/window-check.sh build/asan/app/brelunsoft build/window-check || status=1
exit $status
