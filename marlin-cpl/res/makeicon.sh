#!/bin/sh
# Draws the shell-properties applet's icon (resource 309): a desktop of four icons under a
# gear-like dial; 32 x 32. Run it to remake marlin.ico.
convert -size 32x32 xc:none \
    -fill '#2060A0' -draw 'roundrectangle 2,4 29,27 3,3' \
    -fill '#F0C020' -draw 'rectangle 6,8 12,14' -draw 'rectangle 17,8 23,14' \
    -fill '#F0F0F0' -draw 'rectangle 6,18 12,24' \
    -fill '#E04030' -draw 'circle 21,21 25,21' \
    -fill '#2060A0' -draw 'circle 21,21 22,21' \
    -define icon:auto-resize=32 "${1:-marlin.ico}"
