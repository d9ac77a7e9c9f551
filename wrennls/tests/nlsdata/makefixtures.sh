#!/bin/sh
# Code-page fixtures of the string tests: Big5 and GB bytes of the sample texts and what
# iconv decodes them to, the HZ sample, and the built-in list as a Localize.txt.
#   makefixtures.sh DATA_DIR STRINGS_TXT OUT_DIR
set -e
data="$1"; strings="$2"; out="$3"
mkdir -p "$out"
iconv -f UTF-8 -t BIG5 "$data/big5.utf8" > "$out/big5.txt"
iconv -f BIG5 -t UTF-16LE "$out/big5.txt" > "$out/big5.u16"
iconv -f UTF-8 -t GBK "$data/gb.utf8" > "$out/gbk.txt"
iconv -f GBK -t UTF-16LE "$out/gbk.txt" > "$out/gbk.u16"
cp "$data/gb.hz" "$out/hz.txt"
cp "$strings" "$out/Localize.txt"
