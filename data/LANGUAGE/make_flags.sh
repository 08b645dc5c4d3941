#!/bin/sh
# Draws the flag bitmaps of the shipped languages (48 x 48, 24-bit BMP) with ImageMagick.
# The bitmaps are kept in the repository; run this only to redraw them.
set -eu
cd "$(dirname "$0")"
# draw TARGET CONVERT-ARGUMENTS...
draw() {
    target=$1
    shift
    convert "$@" -alpha off -type TrueColor "BMP3:$target"
}

# English: a blue field with white diagonals, thin red diagonals, and a red cross edged in white.
draw English.bmp -size 48x48 xc:'rgb(1,33,105)' \
    -stroke white -strokewidth 8 -draw 'line 0,0 47,47' -draw 'line 47,0 0,47' \
    -stroke 'rgb(200,16,46)' -strokewidth 3 -draw 'line 0,0 47,47' -draw 'line 47,0 0,47' \
    -stroke none -fill white -draw 'rectangle 0,17 47,30' -draw 'rectangle 17,0 30,47' \
    -fill 'rgb(200,16,46)' -draw 'rectangle 0,20 47,27' -draw 'rectangle 20,0 27,47'

# Italiano: green, white and red vertical thirds.
draw Italiano.bmp -size 48x48 xc:white \
    -fill 'rgb(0,140,69)' -draw 'rectangle 0,0 15,47' \
    -fill 'rgb(205,33,42)' -draw 'rectangle 32,0 47,47'

# Any other language: a grey globe with two meridians and three parallels.
draw DefaultFlag.bmp -size 48x48 xc:'rgb(236,236,236)' \
    -fill 'rgb(170,170,170)' -stroke 'rgb(100,100,100)' -strokewidth 2 -draw 'circle 24,24 24,4' \
    -fill none -strokewidth 1 \
    -draw 'ellipse 24,24 9,20 0,360' -draw 'line 24,4 24,44' \
    -draw 'line 4,24 44,24' -draw 'line 8,14 40,14' -draw 'line 8,34 40,34'
