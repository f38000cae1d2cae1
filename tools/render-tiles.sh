#!/usr/bin/env bash
# Regenerates the pictures under assets/: the textures the models carry until
# their thing paints its own (assets/tex/), and the objects-bar tiles
# (calcT1.bmp, ...) drawn from the models themselves. Textures are painted with
# the very overlay texts and drawing scripts the things send, so a model looks
# the same before and after its thing sets it up.
#
# Usage: tools/render-tiles.sh [BUILD_DIR] [PREVIEW_DIR]
#   BUILD_DIR    where tesmo-paint and tesmo-render are built (default: build)
#   PREVIEW_DIR  also writes a 640x480 preview PNG of every model there
# Needs ImageMagick (convert) and, without a display, xvfb-run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
preview=${2:-}
assets=$root/assets
tex=$assets/tex
paint=$build/bin/tesmo-paint
render=$build/bin/tesmo-render
for tool in "$paint" "$render"; do
  if [ ! -x "$tool" ]; then
    echo "render-tiles: $tool is missing; build it first:" >&2
    echo "  cmake --build $build --target tesmo-paint tesmo-render" >&2
    exit 2
  fi
done
export LIBGL_ALWAYS_SOFTWARE=1
mkdir -p "$tex"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

overlay() { "$paint" overlay "$1" "$tex/$2"; }
script() { "$paint" script "$1" "$tex/$2" "${@:3}"; }
# Writes a drawing script given as lines, with the CR LF line ends scripts use.
write_script() {
  local out=$1
  shift
  printf '%s\r\n' "$@" >"$out"
}

# --- Shared looks --------------------------------------------------------------
# The brand label of the calculator and the clock.
overlay "Tesmo|>fn:Arial|fs:26|x:79|y:26|fc:0|ft:b|bt:zf|fa:c|bc:13557503|bd:33023" label.bmp
# White-to-silver surface of clock hands, the dial's back and computer cases.
overlay " |>x:50|y:100|fn:Arial|fs:40|ft:b|bt:z|bc:16777215|bd:12632256" plain.bmp

# --- Calculator ----------------------------------------------------------------
key_look="|>x:48|y:48|fn:Symbol|fs:46|ft:b|fa:c|sh:1|bt:z|bc:16777215|bd:12632256"
for d in 0 1 2 3 4 5 6 7 8 9; do
  overlay "$d$key_look" "calc_k$d.bmp"
done
overlay "+$key_look" calc_plus.bmp
overlay "-$key_look" calc_minus.bmp
overlay "*$key_look" calc_mul.bmp
overlay "/$key_look" calc_div.bmp
overlay ".$key_look" calc_tk.bmp
overlay "=$key_look" calc_res.bmp
overlay $'\xD3'"$key_look|fc:16777215|bt:z|bc:3289850" calc_clr.bmp
overlay "/-/$key_look" calc_neg.bmp
overlay "%$key_look" calc_prc.bmp
overlay $'\xD6'"$key_look" calc_sqrt.bmp
memory_look="|>x:48|y:40|fn:Arial|fs:36|ft:b|fa:c|sh:1|bt:z|bc:16777215|bd:12632256"
overlay "M+$memory_look" calc_m1.bmp
overlay "M-$memory_look" calc_m2.bmp
overlay "MR$memory_look" calc_m3.bmp
overlay "MS$memory_look" calc_m4.bmp
overlay "MC$memory_look" calc_m5.bmp
overlay " 0|>fn:System|fs:45|x:266|y:44|fc:0|ft:b|bt:zd|bc:7962983|bd:10988952|sh:2" calc_indik.bmp
# Grey surfaces that the main colour and the keys colours tint: the body and
# lid a shade darker than the keys, the rims darker still (dark.bmp also
# darkens the computer's drive door, tray and keyboard base).
overlay " |>x:50|y:100|fn:Arial|fs:40|ft:b|bt:z|bc:7368816|bd:5263440" calc_body.bmp
overlay " |>x:50|y:50|fn:Arial|fs:40|ft:b|bt:z|bc:3355443|bd:2302755" dark.bmp
# The picture places until the settings bring their pictures (the
# calculator's lid insert, the clock's face medallion and frame inlay): soft
# bubbles, a picture of the kind "Randomize" paints.
write_script "$work/bubbles.dat" "size:250,250" "gradient:16763080,15255730" \
  "color:250,200,150" "bcolor:250,200,150" "fcircle:70,80,40" \
  "color:150,210,240" "bcolor:150,210,240" "fcircle:180,70,30" \
  "color:200,170,240" "bcolor:200,170,240" "fcircle:150,170,50" \
  "color:160,230,180" "bcolor:160,230,180" "fcircle:60,190,25" "blur:9"
script "$work/bubbles.dat" bubbles.bmp

# --- Clock ---------------------------------------------------------------------
# The face as the clock paints it over a face picture, here the bubbles.
script "$assets/clockT1r.dat" clock_face.bmp --params "ppr1=no;ppr2=yes;ppr3=no" \
  --background "$tex/bubbles.bmp"
overlay " |>x:50|y:100|fn:Arial|fs:40|ft:b|bt:z|bc:12632256|bd:8421504" clock_frame.bmp
overlay " 10:10|>fn:Arial|fs:44|x:115|y:44|fc:0|ft:b|fa:c|bt:zf|bc:15921906|bd:16765606" \
  clock_digit.bmp

# --- Calendar ------------------------------------------------------------------
# A sample month (January 2025: day 1 in column 4) until the calendar draws today's.
weekdays=(Sunday Monday Tuesday Wednesday Thursday Friday Saturday)
for i in 0 1 2 3 4 5 6; do
  overlay "${weekdays[$i]}|>fn:Arial|fs:46|x:229|y:49|fc:0|ft:bi|fa:c|bt:z|bc:16777215|sh:2" \
    "cal_n$((i + 1)).bmp"
done
overlay "January|>fn:Arial|fs:40|x:200|y:48|fc:0|ft:b|fa:c|bt:zf|bc:16777215|sh:2" cal_month.bmp
overlay "2025|>fn:Arial|fs:40|x:97|y:41|fc:0|ft:b|fa:c|bt:zf|bc:16777215|sh:2" cal_year.bmp
day_look="|>fn:Arial|fs:46|x:53|y:46|fc:0|ft:b|bt:zf|fa:c|bc:16777215|bd:16768703|sh:2"
overlay "$day_look" cal_d0.bmp
for d in $(seq 1 31); do
  overlay "$d$day_look" "cal_d$d.bmp"
done
overlay '/\|>x:40|y:48|fn:Arial|fs:40|ft:b|fa:c|bt:f|sh:3' cal_up.bmp
overlay '\/|>x:40|y:48|fn:Arial|fs:40|ft:b|fa:c|bt:f|sh:3' cal_dn.bmp
# The front picture: a lake under a summer sky.
write_script "$work/landscape.dat" "size:320,160" \
  "gradient:16242564,16770250" \
  "color:250,220,90" "bcolor:255,236,120" "fcircle:250,40,20" \
  "color:70,120,70" "bcolor:84,140,80" "fcircle:60,170,90" "fcircle:210,190,110" \
  "color:50,100,60" "bcolor:60,110,64" "fcircle:320,175,70" \
  "color:60,110,170" "bcolor:70,130,200" "frect:0,128,320,160" \
  "color:240,240,255" "line:40,140,120,140" "line:170,148,260,148" \
  "color:255,255,255" "bcolor:255,255,255" "fcircle:90,38,12" "fcircle:106,34,15" "fcircle:122,40,11"
script "$work/landscape.dat" cal_picture.bmp

# --- Computer ------------------------------------------------------------------
script "$assets/kboxr.dat" comp_kbox.bmp
script "$assets/keybr.dat" comp_keyb.bmp
script "$assets/kdinr.dat" comp_kdin.bmp
write_script "$work/cdface.dat" "size:210,50" "rect:0,0,210,50" "rect:171,36,198,44" "fcircle:25,41,5"
script "$work/cdface.dat" comp_cdface.bmp
overlay " |>x:50|y:100|fn:Arial|fs:40|ft:b|bt:z|bc:16626589|bd:9257769" comp_screen.bmp
overlay " CPU|>fn:Arial|fs:46|x:108|y:44|fc:0|ft:b|bt:zf|bc:14449443|bd:16777215|sh:1" comp_cpu.bmp
overlay " 2400 MHz|>fn:Arial|fs:21|x:90|y:21|fc:65280|bc:3618615|bd:0|bt:z" comp_mhz.bmp
overlay "     cd-rom     |>x:90|y:48|fn:Arial|fa:c|fs:34" comp_disk.bmp

# --- Picture and desktop ring --------------------------------------------------
write_script "$work/flowers.dat" \
  "size:256,256" "gradient:15779980,16775920" \
  "color:60,140,60" "bcolor:80,170,70" "frect:0,190,256,256" \
  "color:40,120,40" "line:70,120,70,200" "line:128,90,128,200" "line:190,130,190,200" \
  "color:200,40,60" "bcolor:230,60,80" "fcircle:70,112,18" \
  "color:220,160,20" "bcolor:250,200,40" "fcircle:128,82,22" \
  "color:120,50,180" "bcolor:150,80,210" "fcircle:190,122,17" \
  "bcolor:255,250,200" "fcircle:70,112,6" "fcircle:128,82,7" "fcircle:190,122,5"
script "$work/flowers.dat" pict_sample.bmp
# Desktop cards show an entry's icon and name; these stand in for real entries.
write_script "$work/card.dat" \
  "size:64,64" "bcolor:255,255,255" "clear" \
  "color:150,110,20" "bcolor:250,200,70" "frect:14,8,30,14" "frect:14,12,50,40" \
  "textfnt:Arial,7" "tcolor:0,0,0" "textout:4,46,cardname"
n=0
for name in Documents Pictures Music Notes Projects Games Letters Trash; do
  n=$((n + 1))
  script "$work/card.dat" "desk_card$n.bmp" --params "cardname=$name"
done

# --- Tiles and previews --------------------------------------------------------
# Tiles look along the default camera's line from a little closer, so the
# object fills the small square.
tile() {
  local model=$1 picture=$2
  "$render" "$assets/$model" "$work/${model%.gkv}.png" --size 480x480 --camera 13.05,17.4,8.7
  convert "$work/${model%.gkv}.png" -resize 96x96 -type TrueColor "BMP3:$assets/$picture"
  if [ -n "$preview" ]; then
    mkdir -p "$preview"
    "$render" "$assets/$model" "$preview/${model%.gkv}.png"
  fi
}
tile calcT1.gkv calcT1.bmp
tile clockT1.gkv clockT1.bmp
tile calendT1.gkv calendT1.bmp
tile compT1.gkv compT1.bmp
tile pictT1.gkv pictT1.bmp
tile desktopT1.gkv desktopT1.bmp
echo "render-tiles: textures in $tex, tiles in $assets${preview:+, previews in $preview}"
