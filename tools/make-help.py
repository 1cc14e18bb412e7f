#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Writes the in-app Help page, resource/help.html, from the user guide,
docs/user-guide.md, so that the two never disagree.

    tools/make-help.py            write resource/help.html
    tools/make-help.py --check    write nothing; exit 1 when the committed
                                  page is not what the guide gives
    tools/make-help.py GUIDE PAGE [--check]   the same for other files

Needs Debian's python3-markdown (scripts/install-deps.sh installs it). The
Help window is a wxHtmlWindow: it draws plain HTML 3 (headings, paragraphs,
lists, tables, b/i/code) and follows only links within the page, so the page
is that and no more: no style sheet, no script, and a link to anything but a
heading of the guide is refused here rather than left dead in the window.
"""

import re
import sys
import unicodedata
from pathlib import Path

try:
    import markdown
except ImportError:
    sys.exit("make-help: needs the Debian package python3-markdown (scripts/install-deps.sh)")

ROOT = Path(__file__).resolve().parent.parent
TITLE = "Drovana Help"

HEAD = f"""<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<title>{TITLE}</title>
</head>
<body>
"""
TAIL = """</body>
</html>
"""


def slug(text, separator="-"):
    """A heading's anchor as the guide's links spell it, the way a web
    view of the guide names it: lower case, punctuation dropped, each blank
    a hyphen."""
    text = unicodedata.normalize("NFKC", text).strip().lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", separator)


def page_of(guide_text):
    body = markdown.markdown(
        guide_text,
        extensions=["tables", "toc"],
        extension_configs={"toc": {"slugify": slug}},
        output_format="html",
    )
    # wxHTML jumps to <a name>, not to an id on a heading.
    body = re.sub(r'<(h[1-6]) id="([^"]+)">', r'<\1><a name="\2"></a>', body)
    anchors = set(re.findall(r'<a name="([^"]+)">', body))
    problems = []
    for target in re.findall(r'href="([^"]*)"', body):
        if not target.startswith("#"):
            problems.append(f"a link out of the guide ({target}): the Help window cannot follow it")
        elif target[1:] not in anchors:
            problems.append(f"a link to no heading ({target})")
    if re.search(r"<(style|script|img|div|span)\b", body):
        problems.append("markup the Help window does not draw (style, script, img, div or span)")
    return HEAD + body + "\n" + TAIL, problems


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv if a != "--check"]
    if len(paths) not in (0, 2):
        sys.exit(__doc__)
    guide, page = (Path(p) for p in paths) if paths else (ROOT / "docs/user-guide.md", ROOT / "resource/help.html")

    html, problems = page_of(guide.read_text(encoding="utf-8"))
    for problem in problems:
        print(f"make-help: {guide}: {problem}", file=sys.stderr)
    if problems:
        return 1
    if not check:
        page.write_text(html, encoding="utf-8")
        return 0

    committed = page.read_text(encoding="utf-8") if page.exists() else ""
    if committed == html:
        print(f"make-help: {page} is what {guide} gives")
        return 0
    old, new = committed.splitlines(), html.splitlines()
    line = next((i for i, (a, b) in enumerate(zip(old, new)) if a != b), min(len(old), len(new)))
    print(f"make-help: {page} differs from what {guide} gives, from line {line + 1}:", file=sys.stderr)
    print(f"  committed: {old[line] if line < len(old) else '(end of file)'}", file=sys.stderr)
    print(f"  generated: {new[line] if line < len(new) else '(end of file)'}", file=sys.stderr)
    print("Run tools/make-help.py and commit both files.", file=sys.stderr)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
