#!/usr/bin/env bash
# Checks every C++ file of the repository against the committed .clang-format, or with --fix
# rewrites them. The formatter's version is pinned (scripts/install-deps.sh installs it), since
# another version formats some constructs differently and the check would flap.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$clang_format" >/dev/null 2>&1; then
  echo "format: $clang_format not found (bash scripts/install-deps.sh installs it)" >&2
  exit 2
fi

if [ -d .git ] || git rev-parse --git-dir >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
else
  mapfile -d '' files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
fi

if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$clang_format" -i
  exit 0
fi

if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$clang_format" --dry-run --Werror; then
  echo "format: files above differ from .clang-format; run: bash scripts/format.sh --fix" >&2
  exit 1
fi
