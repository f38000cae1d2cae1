#!/bin/sh
# Anchor for the blur benchmark: how fast ImageMagick blurs a 1024x1024 RGB
# picture with sigma 9 on one thread. hyperfine times the conversion with and
# without "-blur 0x9"; the difference is the blur alone.
# Usage: bench/paint/blur_anchor.sh [runs]
set -eu

runs=${1:-10}
convert=convert-im6.q16
command -v "$convert" >/dev/null || { echo "blur_anchor: $convert not found" >&2; exit 1; }
command -v hyperfine >/dev/null || { echo "blur_anchor: hyperfine not found" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# Random noise, stored as a 24-bit BMP like the textures.
"$convert" -size 1024x1024 xc:gray +noise Random -type TrueColor "BMP3:$work/in.bmp"

export MAGICK_THREAD_LIMIT=1
hyperfine --style basic --warmup 2 --runs "$runs" --export-json "$work/times.json" \
    -n plain "$convert $work/in.bmp BMP3:$work/plain.bmp" \
    -n blur "$convert $work/in.bmp -blur 0x9 BMP3:$work/blur.bmp"

python3 - "$work/times.json" <<'PY'
import json, sys
results = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
megapixels = 1024 * 1024 / 1e6
# Wall time, and user CPU time for a machine that other work keeps busy.
for key, what in (("mean", "wall"), ("user", "user CPU")):
    blur = results["blur"][key] - results["plain"][key]
    print(f"anchor ({what} time): blur 0x9 of 1024x1024 takes {blur * 1000:.1f} ms"
          f" on one thread = {megapixels / blur:.2f} MP/s")
PY
