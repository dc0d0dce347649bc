#!/usr/bin/env bash
# Runs the layer check on small made-up trees: one clean, one with an include of each kind
# that must be refused. The check must fail and name every offending line, and only those.
set -uo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() { mkdir -p "$tree/$(dirname "$1")"; printf '%s\n' "$2" >>"$tree/$1"; }

# Allowed: down the layers, a header beside the file, system headers, tests and tools.
put frame/LKScreen.h '#include "data/LKRecord.h"'
put frame/LKScreen.h '#include "LKOther.h"'
put comics/LKList.cpp '#include "frame/LKScreen.h"'
put comics/LKList.cpp '#include <string>'
put platform/render/Painter.cpp '#include <SDL2/SDL.h>'
put platform/ui/Font.cpp '#include <pango/pangocairo.h>'
put app/main.cpp '#include "platform/render/WindowHost.h"'
put tests/any/AnyTest.cpp '#include "app/AppDelegate.h"'
put tools/driver/Driver.cpp '#include "comics/LKList.h"'
put data/LKRecord.h '// #include "comics/LKList.h" in a comment is no include'

output=$("$check" "$tree" 2>&1)
if [[ $? -ne 0 ]]; then
  echo "a clean tree was refused:"; echo "$output"; exit 1
fi

# Refused: up, sideways, and system headers outside the layers that own them.
put data/LKRecord.cpp '#include "frame/LKScreen.h"'
put platform/net/Client.cpp '#include "platform/ui/View.h"'
put platform/kit/Hud.cpp '#include "platform/render/Painter.h"'
put news/LKNews.cpp '#include "comics/LKList.h"'
put comics/LKList.cpp '#include <SDL2/SDL.h>'
put platform/kit/Hud.cpp '#include <cairo.h>'
put platform/foundation/Log.cpp '  #  include "app/AppDelegate.h"'

output=$("$check" "$tree" 2>&1)
status=$?
failed=0
if [[ $status -ne 1 ]]; then echo "expected exit status 1, got $status"; failed=1; fi
for expected in \
  "data/LKRecord.cpp:1: data may not include frame/LKScreen.h" \
  "platform/net/Client.cpp:1: platform/net may not include platform/ui/View.h" \
  "platform/kit/Hud.cpp:1: platform/kit may not include platform/render/Painter.h" \
  "news/LKNews.cpp:1: news may not include comics/LKList.h" \
  "comics/LKList.cpp:3: comics may not include <SDL2/SDL.h>" \
  "platform/kit/Hud.cpp:2: platform/kit may not include <cairo.h>" \
  "platform/foundation/Log.cpp:1: platform/foundation may not include app/AppDelegate.h"; do
  if ! grep -qxF "$expected" <<<"$output"; then echo "missing: $expected"; failed=1; fi
done
offending=$(grep -c 'may not include' <<<"$output")
if [[ $offending -ne 7 ]]; then echo "expected 7 offending includes, got $offending"; failed=1; fi
[[ $failed -eq 0 ]] || { echo "--- output:"; echo "$output"; }
exit $failed
