#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The in-app Help page against the user guide it is generated from.
#   check-help.sh <source dir> committed   the committed resource/help.html is
#                                          what docs/user-guide.md gives
#   check-help.sh <source dir> catches     the check refuses a page that
#                                          differs and a guide whose links the
#                                          Help window cannot follow
set -euo pipefail
root="$1"
make_help="$root/tools/make-help.py"
fail() { echo "help check: $*" >&2; exit 1; }

case "$2" in
committed)
  "$make_help" --check
  ;;
catches)
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  cp "$root/docs/user-guide.md" "$work/guide.md"
  "$make_help" "$work/guide.md" "$work/help.html"
  "$make_help" "$work/guide.md" "$work/help.html" --check >/dev/null || fail "a page just written does not pass"

  # One word of the guide changed, the page left as it was.
  sed -i '0,/turning wheels/s//spinning wheels/' "$work/guide.md"
  ! "$make_help" "$work/guide.md" "$work/help.html" --check 2>"$work/out" || fail "a changed guide passed"
  grep -q "spinning wheels" "$work/out" || fail "the report does not show the line that differs: $(cat "$work/out")"

  # No page at all.
  ! "$make_help" "$work/guide.md" "$work/missing.html" --check 2>/dev/null || fail "a missing page passed"

  # Links the Help window cannot follow.
  printf '# Guide\n\nSee [the notes](notes.md).\n' >"$work/out-link.md"
  ! "$make_help" "$work/out-link.md" "$work/out.html" 2>"$work/out" || fail "a link out of the guide passed"
  grep -q "notes.md" "$work/out" || fail "the link out is not named: $(cat "$work/out")"
  printf '# Guide\n\n## Start\n\nSee [the end](#the-end).\n' >"$work/dead-link.md"
  ! "$make_help" "$work/dead-link.md" "$work/out.html" 2>"$work/out" || fail "a link to no heading passed"
  grep -q "#the-end" "$work/out" || fail "the dead link is not named: $(cat "$work/out")"
  [ ! -e "$work/out.html" ] || fail "a refused guide wrote a page"

  # A heading's anchor is one wxHTML jumps to, spelt as the guide's links
  # spell it.
  printf '# Guide\n\n## Moving, copying and filling\n\n[there](#moving-copying-and-filling)\n' >"$work/anchor.md"
  "$make_help" "$work/anchor.md" "$work/anchor.html"
  grep -qF '<h2><a name="moving-copying-and-filling"></a>Moving, copying and filling</h2>' "$work/anchor.html" \
    || fail "the heading's anchor: $(grep '<h2' "$work/anchor.html")"
  grep -qF '<title>Drovana Help</title>' "$work/anchor.html" || fail "the page's title"
  echo "help check: differences and dead links are caught"
  ;;
*)
  fail "usage: check-help.sh <source dir> committed|catches"
  ;;
esac
