#!/bin/sh
# Draws the information applet's icon (resource 120): a processor chip with its pins and a
# letter i; 32 x 32. Run it to remake wrensi.ico.
convert -size 32x32 xc:none \
    -stroke '#606060' -strokewidth 2 \
    -draw 'line 11,2 11,30' -draw 'line 16,2 16,30' -draw 'line 21,2 21,30' \
    -draw 'line 2,11 30,11' -draw 'line 2,16 30,16' -draw 'line 2,21 30,21' \
    -stroke none -fill '#204080' -draw 'roundrectangle 6,6 26,26 3,3' \
    -fill white -draw 'rectangle 15,14 17,22' -draw 'rectangle 15,10 17,12' \
    -define icon:auto-resize=32 "${1:-wrensi.ico}"
