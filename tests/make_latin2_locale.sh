#!/usr/bin/env bash
# make_latin2_locale.sh FOLDER: makes FOLDER/hu_HU, a Hungarian locale in
# ISO-8859-2, for LOCPATH=FOLDER (no root needed), and prints the folder. Its
# name says no character set: only the locale itself can tell it. Made once;
# safe to run in parallel. A FOLDER this user may not write (another user's
# build) gives way to one in TMPDIR, which is printed instead.
set -euo pipefail
dir=${1:?folder}
if [ ! -r "$dir/hu_HU/LC_CTYPE" ] && ! { mkdir -p "$dir" 2>/dev/null && [ -w "$dir" ]; }; then
    dir=${TMPDIR:-/tmp}/ora-test-locales-$(id -u)
    mkdir -p "$dir"
fi
if [ -r "$dir/hu_HU/LC_CTYPE" ]; then
    echo "$dir"
    exit 0
fi
tmp=$(mktemp -d "$dir/new.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# -c: the source names a few characters ISO-8859-2 lacks, which is no error here.
localedef -c -i hu_HU -f ISO-8859-2 "$tmp/hu_HU" >/dev/null 2>&1 || true
if [ ! -r "$tmp/hu_HU/LC_CTYPE" ]; then
    echo "localedef could not make hu_HU in ISO-8859-2 (its sources come with the Debian package locales: make deps)" >&2
    exit 1
fi
mv -T "$tmp/hu_HU" "$dir/hu_HU" 2>/dev/null || [ -r "$dir/hu_HU/LC_CTYPE" ]
echo "$dir"
