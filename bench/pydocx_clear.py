#!/usr/bin/python3
"""python-docx baseline: empty every header and footer of every given document, save to a folder."""
import os
import sys

import docx


def empty(part):
    if part.is_linked_to_previous:
        return
    element = part._element
    for child in list(element):
        element.remove(child)
    part.add_paragraph()


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for path in sys.argv[2:]:
        d = docx.Document(path)
        for section in d.sections:
            for part in (section.header, section.first_page_header, section.even_page_header,
                         section.footer, section.first_page_footer, section.even_page_footer):
                empty(part)
        d.save(os.path.join(out, os.path.basename(path)))


if __name__ == "__main__":
    main()
