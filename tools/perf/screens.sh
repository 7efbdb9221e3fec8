#!/usr/bin/env bash
# Shoots every screen of the game at a phone size with one lasso binary, for comparing the look of
# two builds pixel by pixel (compare_png.py). usage: screens.sh LASSO OUTDIR [WxH]
set -euo pipefail
LASSO=${1:?usage: screens.sh LASSO OUTDIR [WxH]}
OUT=${2:?usage: screens.sh LASSO OUTDIR [WxH]}
SIZE=${3:-1080x1920}
mkdir -p "$OUT"
WIN="0,-3;-1.1,-1;-1.2,0.6;-0.8,1.8;0,2.1;0.8,1.8;1.2,0.6;1.1,-1;0.3,-3"   # wins level 0
shot() { local name=$1; shift; "$LASSO" screenshot --size "$SIZE" --out "$OUT/$name.png" "$@" >/dev/null; }
shot home --level 0 --home
shot settings --level 0 --home --click SettingHome
shot shop --level 0 --home --click ShopButton
shot play --level 0 --frames 60
shot stroke --level 0 --stroke "0,-3;-1.1,-1;-1.2,0.6;-0.8,1.8;0,2.1;0.8,1.8" --frames 0
shot rope --level 9 --stroke "0,-3;-2,-1;-2.2,1;-1,2.4;1,2.4;2.2,1;2,-1;0.4,-3" --frames 90
shot win --level 0 --stroke "$WIN" --frames 700
shot lose --level 0 --stroke "0,-3;-2,-3.2;-2.4,-2" --frames 400
echo "$OUT: home settings shop play stroke rope win lose at $SIZE"
