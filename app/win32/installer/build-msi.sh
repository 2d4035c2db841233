#!/usr/bin/env bash
# Builds the Windows installer with wixl from an install of the Windows build
# (cmake --install BUILD --prefix STAGE --strip).
# Usage: build-msi.sh STAGE VERSION HOMEPAGE OUTPUT.msi
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
stage=$1
version=$2
homepage=$3
output=$(realpath -m "$4")
# The CMake package's per-configuration file is named after the build type.
targets=$(cd "$stage/lib/cmake/Tarnwick" && ls TarnwickTargets-*.cmake)
config=${targets#TarnwickTargets-}
config=${config%.cmake}
# wixl takes the files' paths relative to the folder it runs in.
icon=$(realpath --relative-to="$stage" "$here/../../resources/tarnwick.ico")
# The installed size, in KB, for the installed programs' entry.
size_kb=$(du -sk "$stage" | cut -f1)
cd "$stage"
wixl --arch x64 -D Version="$version" -D StageDir=. -D IconFile="$icon" -D HomePage="$homepage" \
     -D TargetsConfig="$config" -D SizeKB="$size_kb" -o "$output" "$here/tarnwick.wxs"
