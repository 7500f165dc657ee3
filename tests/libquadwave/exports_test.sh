#!/usr/bin/env bash
# libquadwave.so exports exactly the functions the header declares, and its SONAME
# carries the major version.
# Usage: exports_test.sh LIBQUADWAVE_SO QUADWAVE_H
set -uo pipefail
library=$1 header=$2
fail() { echo "FAIL: $*"; exit 1; }
for tool in nm objdump; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (binutils)"; exit 77; }
done

exported=$(nm -D --defined-only "$library" | awk '{print $3}' | sort)
declared=$(grep -oE '\bqw_[a-z0-9_]+\(' "$header" | tr -d '(' | sort -u)
[ -n "$declared" ] || fail "no functions found in $header"
[ "$exported" = "$declared" ] ||
  fail "exported and declared names differ: $(diff <(echo "$declared") <(echo "$exported") | grep '^[<>]' | xargs)"
echo "ok: $(echo "$exported" | wc -l) names exported, every one declared in the header"

soname=$(objdump -p "$library" | awk '$1 == "SONAME" {print $2}')
[ "$soname" = libquadwave.so.1 ] || fail "SONAME is '$soname', not libquadwave.so.1"
echo "ok: SONAME $soname"
