#!/bin/sh
# Draws the battery watch's icon (resource 112): an upright battery, two thirds charged, with a
# clock hand across it; 32 x 32. Run it to remake voltmind.ico.
convert -size 32x32 xc:none \
    -fill '#303030' -draw 'rectangle 12,2 19,5' \
    -fill white -stroke '#303030' -strokewidth 2 -draw 'rectangle 8,5 23,29' \
    -stroke none -fill '#30B040' -draw 'rectangle 10,13 21,27' \
    -stroke '#202080' -strokewidth 2 -draw 'line 15,18 20,10' \
    -define icon:auto-resize=32 "${1:-voltmind.ico}"
