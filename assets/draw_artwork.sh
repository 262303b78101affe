#!/bin/sh
# Draws the program's artwork: the icon (globe circled by two golden arrows,
# held out on an open hand) in its three images, the two animated banners of
# "Special Offers!" and the still banner of "Submit Now!". Needs ImageMagick 6
# and the DejaVu fonts (fonts-dejavu-core). Run from anywhere; writes next to
# this script, the same bytes at every run.
set -eu

HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT INT TERM

FONTS=/usr/share/fonts/truetype/dejavu
SANS=$FONTS/DejaVuSans.ttf
BOLD=$FONTS/DejaVuSans-Bold.ttf
NARROW=$FONTS/DejaVuSansCondensed.ttf
NARROW_BOLD=$FONTS/DejaVuSansCondensed-Bold.ttf

# A curved arrow as one polygon: the band along the ellipse (cx, cy, rx, ry)
# from angle a to b (degrees, clockwise on screen), w wide, with its head at b,
# the whole turned by rot degrees about the centre. (ImageMagick 6 closes wide
# stroked arcs, so the band is built from its two edges.)
ARROW='
function px(x, y) { return cx + (x - cx) * cr - (y - cy) * sr }
function py(x, y) { return cy + (x - cx) * sr + (y - cy) * cr }
function pt(x, y) { return sprintf("%.1f,%.1f ", px(x, y), py(x, y)) }
BEGIN {
  pi = atan2(0, -1); cr = cos(rot * pi / 180); sr = sin(rot * pi / 180)
  hl = w * 2; hw = w * 5 / 4; n = 0
  for (t = a; t <= b + 0.001; t += (b - a) / 24) {
    r = t * pi / 180
    x[n] = cx + rx * cos(r); y[n] = cy + ry * sin(r)
    dx = -rx * sin(r); dy = ry * cos(r); l = sqrt(dx * dx + dy * dy)
    nx[n] = -dy / l; ny[n] = dx / l; tx = dx / l; ty = dy / l
    n++
  }
  out = "polygon "
  for (i = 0; i < n; i++) out = out pt(x[i] + nx[i] * w / 2, y[i] + ny[i] * w / 2)
  e = n - 1
  out = out pt(x[e] + nx[e] * hw, y[e] + ny[e] * hw)
  out = out pt(x[e] + tx * hl, y[e] + ty * hl)
  out = out pt(x[e] - nx[e] * hw, y[e] - ny[e] * hw)
  for (i = e; i >= 0; i--) out = out pt(x[i] - nx[i] * w / 2, y[i] - ny[i] * w / 2)
  print out
}'
arrow() {  # cx cy rx ry a b rot w
  awk -v cx="$1" -v cy="$2" -v rx="$3" -v ry="$4" -v a="$5" -v b="$6" -v rot="$7" -v w="$8" "$ARROW"
}

# ---------------------------------------------------------------- the icon
# Drawn large, then scaled down to the icon sizes.
CX=136 CY=92 R=66
GOLD='#f7c51e' GOLDLINE='#7a5600'
SKIN='#f4c48f' SKINLINE='#9a5b2e'

convert -size 256x256 xc:none -fill "$GOLD" -stroke "$GOLDLINE" -strokewidth 4 \
  -draw "$(arrow $CX $CY 112 34 195 335 -14 16)" "$WORK/back.png"
convert -size 256x256 xc:none -fill "$GOLD" -stroke "$GOLDLINE" -strokewidth 4 \
  -draw "$(arrow $CX $CY 112 34 15 155 -14 16)" "$WORK/front.png"

# Sea shaded from the upper left, three continents, a dark rim.
D=$(( R * 2 ))
convert -size 200x200 radial-gradient:'#a6dcff'-'#0a3a8c' -alpha set \
  -crop ${D}x${D}+30+30 +repage \
  \( -size ${D}x${D} xc:none -fill white -draw "circle $R,$R $R,1" \) \
  -compose DstIn -composite -compose Over \
  -fill '#2e9e3e' -stroke '#1d6b28' -strokewidth 2 \
  -draw "path 'M 30,28 C 45,18 62,22 66,34 C 70,44 58,50 60,60 C 62,72 50,80 44,96 C 40,84 30,74 26,62 C 22,50 22,36 30,28 Z'" \
  -draw "path 'M 80,22 C 96,18 112,28 114,42 C 104,44 98,38 90,44 C 84,38 76,32 80,22 Z'" \
  -draw "path 'M 84,58 C 98,54 116,60 120,76 C 122,94 110,108 98,116 C 94,102 90,94 82,84 C 78,74 78,64 84,58 Z'" \
  -fill none -stroke '#0a2a66' -strokewidth 4 -draw "circle $R,$R $R,2" \
  "$WORK/globe.png"

# Open hand, palm up and fingers to the right, the thumb raised on the left
# to hold the globe; a blue cuff at the wrist.
convert -size 256x256 xc:none \
  -fill "$SKIN" -stroke "$SKINLINE" -strokewidth 6 \
  -draw "path 'M 30,256 L 52,206 C 50,188 54,160 66,144 C 74,134 90,138 90,152 L 92,172 L 232,166 C 254,166 254,196 234,198 L 160,204 C 136,218 116,236 104,256 Z'" \
  -fill none -strokewidth 4 \
  -draw "line 160,179 238,177" -draw "line 160,188 238,187" \
  -fill '#2850b4' -stroke '#142c6e' -strokewidth 5 \
  -draw "polygon 2,256 28,202 86,230 68,256" \
  "$WORK/hand.png"

convert -size 256x256 xc:none \
  "$WORK/back.png" -composite \
  "$WORK/hand.png" -composite \
  "$WORK/globe.png" -geometry +$(( CX - R ))+$(( CY - R )) -composite \
  "$WORK/front.png" -composite \
  "$WORK/icon256.png"

# The three images of the icon: 32 x 32 and 16 x 16 in 16 colours, 32 x 32 in
# 256 colours. Each pixel is either drawn or clear, as an icon's mask has it.
icon_image() {  # pixels colours
  convert "$WORK/icon256.png" -filter Lanczos -resize "${1}x$1" \
    -channel A -threshold 50% +channel -background black -alpha background \
    -dither None -colors "$2" -type PaletteAlpha "$WORK/icon$1-$2.png"
}
icon_image 32 16
icon_image 16 16
icon_image 32 256
# Held in this order, as 4, 4 and 8 bits a pixel; no timestamps go in.
convert "$WORK/icon32-16.png" "$WORK/icon16-16.png" "$WORK/icon32-256.png" -type PaletteAlpha \
  "$HERE/tarnwick.ico"

# ------------------------------------------------- banner 1: the prize site
# 125 x 125, four frames of one second, endless: the site's logo (a gold coin
# with a wren) and its name, with a changing line below and moving sparkles.
sparkle() {  # x y size: a four-pointed star
  echo "polygon $1,$(( $2 - $3 )) $(( $1 + $3 / 4 )),$(( $2 - $3 / 4 )) $(( $1 + $3 )),$2 $(( $1 + $3 / 4 )),$(( $2 + $3 / 4 )) $1,$(( $2 + $3 )) $(( $1 - $3 / 4 )),$(( $2 + $3 / 4 )) $(( $1 - $3 )),$2 $(( $1 - $3 / 4 )),$(( $2 - $3 / 4 ))"
}
offer_frame() {  # number, line below the name, two sparkle places (x y, x y)
  convert -size 125x125 gradient:'#fff7d1'-'#ffcf40' \
    -fill '#e8a200' -stroke '#7a5600' -strokewidth 2 -draw "circle 62,44 62,14" \
    -fill '#ffd84a' -stroke '#b07e00' -strokewidth 2 -draw "circle 62,44 62,20" \
    -fill '#6b3f1d' -stroke none \
    -draw "ellipse 60,48 13,9 0,360" \
    -draw "circle 71,38 71,31" \
    -draw "polygon 76,36 86,39 76,41" \
    -draw "polygon 49,46 38,30 45,31 52,42" \
    -fill white -draw "circle 73,36 73,34.5" \
    -fill '#7a5600' -draw "line 56,57 54,64" -draw "line 63,57 64,64" \
    -fill '#1f6b2a' -font "$BOLD" -pointsize 20 -gravity north -annotate +0+78 'Cashwren' \
    -fill '#b3261e' -font "$BOLD" -pointsize 11 -annotate +0+104 "$2" -gravity northwest \
    -fill white -stroke '#e8a200' -strokewidth 1 -draw "$(sparkle "$3" "$4" 7)" -draw "$(sparkle "$5" "$6" 5)" \
    -fill none -stroke '#1f6b2a' -strokewidth 2 -draw 'rectangle 1,1 123,123' \
    "$WORK/offer$1.gif"
}
offer_frame 1 'WIN CASH DAILY!' 24 20 104 70
offer_frame 2 'FREE TO PLAY!' 100 16 20 66
offer_frame 3 'BIG PRIZES!' 30 64 96 24
offer_frame 4 'JOIN TODAY!' 104 60 22 14
convert -loop 0 -delay 100 "$WORK/offer1.gif" "$WORK/offer2.gif" "$WORK/offer3.gif" "$WORK/offer4.gif" \
  "$HERE/offer_banner.gif"

# ------------------------------------------ banner 2: the affiliate network
# 125 x 125, 13 frames of 0.2 to 2 seconds, endless: the network's logo, a
# panel whose text scrolls up, and a bar that invites a click.
convert -size 125x210 xc:'#12306b' -fill white -font "$BOLD" -pointsize 12 -gravity north \
  -annotate +0+4 'Own a web site?' \
  -fill '#ffd84a' -annotate +0+26 'Earn extra' -annotate +0+41 'advertising' -annotate +0+56 'revenue!' \
  -fill white -font "$SANS" -pointsize 11 \
  -annotate +0+78 'Give away free' -annotate +0+92 'trials, samples' -annotate +0+106 'and coupons' \
  -annotate +0+120 'from your pages.' \
  -fill '#ffd84a' -font "$BOLD" -pointsize 12 -annotate +0+142 'It is free' -annotate +0+157 'to join!' \
  "$WORK/strip.png"
set --  # the frames with their delays gather here
n=1
for top in 0 12 24 36 48 60 72 84 96 108 120 132 142; do
  case $n in 1) delay=200 ;; 13) delay=200 ;; 4|8) delay=100 ;; *) delay=20 ;; esac
  convert -size 125x125 xc:white \
    -fill '#2e9e3e' -stroke '#1d6b28' -strokewidth 1 \
    -draw 'line 14,34 24,6' \
    -draw 'ellipse 12,26 6,3 -30,210' -draw 'ellipse 24,24 6,3 -30,210' \
    -draw 'ellipse 14,16 5,2.5 -30,210' -draw 'ellipse 25,14 5,2.5 -30,210' \
    -draw 'ellipse 19,8 4,2 -30,210' \
    -stroke none -fill '#1d6b28' -font "$BOLD" -pointsize 16 -annotate +33+19 'Fernlight' \
    -fill '#12306b' -font "$SANS" -pointsize 8 -annotate +36+32 'AFFILIATE NETWORK' \
    \( "$WORK/strip.png" -crop 125x60+0+$top +repage \) -geometry +0+38 -composite \
    -fill '#f26b1d' -draw 'rectangle 0,99 124,124' \
    -fill white -font "$BOLD" -pointsize 10 -gravity center -annotate +0+49 'Click to learn more' \
    -gravity northwest -fill none -stroke '#12306b' -strokewidth 2 -draw 'rectangle 1,1 123,123' \
    "$WORK/net$n.gif"
  set -- "$@" -delay $delay "$WORK/net$n.gif"
  n=$(( n + 1 ))
done
convert -loop 0 "$@" "$HERE/affiliate_banner.gif"

# ------------------------------------------- the "Submit Now!" still banner
# 150 x 40: a prize draw in which a computer can be won.
convert -size 150x40 gradient:'#3b1f8f'-'#6a3fd0' \
  -fill '#d9d9d9' -stroke '#333333' -strokewidth 1 -draw 'roundrectangle 4,5 30,26 2,2' \
  -fill '#4fa3ff' -stroke none -draw 'rectangle 7,8 27,23' \
  -fill '#b9e1ff' -draw 'polygon 7,8 16,8 7,15' \
  -fill '#d9d9d9' -stroke '#333333' -draw 'rectangle 14,26 20,30' -draw 'roundrectangle 5,30 29,34 1,1' \
  -stroke none -fill '#ffd84a' -font "$NARROW_BOLD" -pointsize 11 -annotate +36+17 'WIN A COMPUTER!' \
  -fill white -font "$NARROW" -pointsize 9 -annotate +36+31 'Enter our free prize draw' \
  -fill none -stroke '#ffd84a' -strokewidth 1 -draw 'rectangle 0,0 149,39' \
  "$HERE/contest_banner.gif"
