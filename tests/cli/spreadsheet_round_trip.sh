#!/bin/bash
# The schedule's way through an office spreadsheet, with LibreOffice Calc
# run headless as the converter: `ora list --csv` opened as a Hungarian user
# opens it (language 1038, times read as times) and saved as .xlsx, then the
# .xlsx saved as a Hungarian spreadsheet saves CSV: semicolons, in
# Windows-1250, and in UTF-8 with a BOM. Each CSV imported back gives the
# program file it came from, byte for byte.
#
#   spreadsheet_round_trip.sh ORA FIXTURES
#       the live round trip of FIXTURES/programs.dat and of a file with all
#       50 slots used; exit 77 (skipped) where the converter cannot run.
#   spreadsheet_round_trip.sh --write-fixtures ORA FIXTURES
#       makes FIXTURES' CSV files from FIXTURES/programs.dat (how the
#       checked-in ones were made).
#
# The converter runs with a profile of its own in a temporary folder, so
# neither the user's settings nor a Hungarian system locale play a part.
set -u

write_fixtures=0
if [ "${1:-}" = --write-fixtures ]; then
  write_fixtures=1
  shift
fi
if [ $# -ne 2 ]; then
  echo "usage: $0 [--write-fixtures] ORA FIXTURES" >&2
  exit 2
fi
ora=$(realpath "$1")
fixtures=$(realpath "$2")

work=$(mktemp -d "${TMPDIR:-/tmp}/ora-spreadsheet.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT

# Field separator, text delimiter, character set (76 UTF-8, 33 Windows-1250),
# first line, column formats, language; then quoted fields as text, detect
# special numbers (times), save as shown, formulas, trim spaces, sheet,
# evaluate formulas, BOM (the last one taken from LibreOffice 7.6 on).
csv_in='CSV:44,34,76,1,,1038,false,true'
csv_windows1250='csv:Text - txt - csv (StarCalc):59,34,33,1,,1038'
csv_utf8_bom='csv:Text - txt - csv (StarCalc):59,34,76,1,,1038,false,true,true,false,false,0,false,true'

soffice=$(command -v soffice || command -v libreoffice) || {
  echo "SKIP: no soffice on PATH (Debian: libreoffice-calc-nogui)"
  exit 77
}

# convert OUTDIR FORMAT FILE [INFILTER]: one conversion, the converter's
# chatter kept for a failure.
convert() {
  local outdir=$1 format=$2 file=$3 filter=${4:-}
  mkdir -p "$outdir"
  timeout 300 "$soffice" --headless --norestore "-env:UserInstallation=file://$work/profile" \
    ${filter:+"--infilter=$filter"} --convert-to "$format" --outdir "$outdir" "$file" \
    >"$work/convert.log" 2>&1
  local status=$?
  local out="$outdir/$(basename "${file%.*}").${format%%:*}"
  if [ $status -ne 0 ] || [ ! -s "$out" ]; then
    echo "conversion of $file to $format failed (status $status):"
    cat "$work/convert.log"
    return 1
  fi
}

# Whether the converter runs here at all: a one-cell sheet.
printf 'a\n' >"$work/probe.csv"
if ! convert "$work/probe" xlsx "$work/probe.csv" "$csv_in" >"$work/probe.log"; then
  echo "SKIP: the converter cannot run here:"
  cat "$work/probe.log"
  exit 77
fi

# spreadsheet_csvs DAT OUTDIR: OUTDIR/programs.csv (the list's), and the
# spreadsheet's programs-windows1250.csv and programs-utf8-bom.csv.
spreadsheet_csvs() {
  local dat=$1 out=$2
  mkdir -p "$out"
  "$ora" list --csv "$dat" >"$out/programs.csv" || { echo "ora list --csv $dat failed"; return 1; }
  convert "$work/xlsx" xlsx "$out/programs.csv" "$csv_in" || return 1
  convert "$work/windows1250" "$csv_windows1250" "$work/xlsx/programs.xlsx" || return 1
  convert "$work/utf8" "$csv_utf8_bom" "$work/xlsx/programs.xlsx" || return 1
  mv "$work/windows1250/programs.csv" "$out/programs-windows1250.csv"
  # LibreOffice before 7.6 has no BOM option: the BOM is what Excel and a
  # later LibreOffice put before the same text.
  if [ "$(head -c 3 "$work/utf8/programs.csv" | od -An -tx1 | tr -d ' ')" != efbbbf ]; then
    printf '\xEF\xBB\xBF' | cat - "$work/utf8/programs.csv" >"$out/programs-utf8-bom.csv"
  else
    mv "$work/utf8/programs.csv" "$out/programs-utf8-bom.csv"
  fi
  rm -rf "$work/xlsx" "$work/windows1250" "$work/utf8"
}

if [ $write_fixtures = 1 ]; then
  spreadsheet_csvs "$fixtures/programs.dat" "$fixtures" || exit 1
  echo "written: $fixtures/programs*.csv"
  exit 0
fi

# All 50 slots used: every day, repeat type and count, timing, each output
# set, times through the day.
days=(Vasárnap Hétfő Kedd Szerda Csütörtök Péntek Szombat Mindig)
repeats=(Nincs Naponta Hetente)
{
  echo "slot,on_day,on_time,off_day,off_time,timing_s,repeat,repeat_count,outputs"
  for n in $(seq 1 50); do
    day=$((n % 8)) type=$(((n / 8) % 3)) outputs=$(((n % 7) + 1))
    hour=$(((n * 5) % 24)) minute=$(((n * 7) % 60))
    count=1
    [ $type = 1 ] && count=$((1 + n % 6))
    [ $type = 2 ] && count=$((1 + n % 4))
    list=""
    for o in 1 2 3; do
      [ $((outputs & (1 << (o - 1)))) != 0 ] && list="$list $o"
    done
    if [ $day != 7 ] && [ $((n % 5)) = 0 ]; then
      printf '%d,%s,%02d:%02d,%s,%02d:%02d,%d,%s,%d,%s\n' $n "${days[$day]}" $hour $minute "${days[$day]}" \
        $hour $minute $((n % 59 + 1)) "${repeats[$type]}" $count "${list# }"
    else
      off=$day
      [ $day != 7 ] && off=$(((day + n % 2) % 7))
      printf '%d,%s,%02d:%02d,%s,%02d:%02d,0,%s,%d,%s\n' $n "${days[$day]}" $hour $minute "${days[$off]}" \
        $(((hour + 3) % 24)) $(((minute + 30) % 60)) "${repeats[$type]}" $count "${list# }"
    fi
  done
} >"$work/full.csv"
"$ora" import "$work/full.csv" "$work/full.dat" || { echo "the 50 programs were not imported"; exit 1; }
if [ "$("$ora" list "$work/full.dat" | grep -c 'Üres')" != 0 ]; then
  echo "the file of 50 programs has an empty slot:"
  "$ora" list "$work/full.dat"
  exit 1
fi

failed=0
for dat in "$fixtures/programs.dat" "$work/full.dat"; do
  name=$(basename "$dat" .dat)
  spreadsheet_csvs "$dat" "$work/$name" || { failed=1; continue; }
  for csv in "$work/$name"/programs-*.csv; do
    rm -f "$work/back.dat"
    if ! "$ora" import "$csv" "$work/back.dat" || ! cmp "$work/back.dat" "$dat"; then
      echo "FAIL: $name through $(basename "$csv") does not come back as it was; the CSV:"
      head -20 "$csv"
      failed=1
    else
      echo "ok: $name through $(basename "$csv")"
    fi
  done
done
exit $failed
