#!/usr/bin/env bash
# The core's stages follow the road text → pattern → match → growth | nomatch → compose:
# a file may include its own stage, an earlier one, or language (beside them
# all), never a later one; growth and nomatch both come after match and do not
# include each other. Only match/ may include <regex>.
# Usage: stage_includes_test.sh CORE_DIR
set -u
core=${1:?core folder}
rank() {
  case $1 in
    text) echo 0 ;; pattern) echo 1 ;; match) echo 2 ;; growth|nomatch) echo 3 ;; compose) echo 4 ;; language) echo -1 ;;
    *) echo "" ;;
  esac
}
faults=0
while IFS= read -r file; do
  from=${file#"$core"/}; from=${from%%/*}
  from_rank=$(rank "$from")
  if [ -z "$from_rank" ]; then echo "$file: in no known stage"; faults=$((faults + 1)); continue; fi
  while IFS= read -r included; do
    to=${included%%/*}
    [ "$to" = "$included" ] && { echo "$file: \"$included\" names no stage"; faults=$((faults + 1)); continue; }
    to_rank=$(rank "$to")
    [ "$to" = "$from" ] && continue
    if [ -z "$to_rank" ] || [ "$from" = language ] ||
       { [ "$to" != language ] && [ "$to_rank" -ge "$from_rank" ]; }; then
      echo "$file: $from includes $included"; faults=$((faults + 1))
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  if [ "$from" != match ] && grep -q '^#include <regex>' "$file"; then
    echo "$file: only match/ reaches the engine"; faults=$((faults + 1))
  fi
done < <(find "$core" -mindepth 2 -name '*.h' -o -mindepth 2 -name '*.cpp')
top=$(find "$core" -maxdepth 1 -type f ! -name CMakeLists.txt)
[ -n "$top" ] && { echo "files at the core's top: $top"; faults=$((faults + 1)); }
[ "$faults" -eq 0 ] && echo "every include follows the road"
[ "$faults" -eq 0 ]
