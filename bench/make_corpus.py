#!/usr/bin/python3
"""Writes the benchmark corpus: a few hundred ordinary Word documents made with python-docx
(sections, tables, headers and footers with page fields, first-page and even/odd variants,
some with a large logo in the header) and one very large document full of big pictures."""
import os
import random
import struct
import sys
import zlib

import docx
from docx.enum.section import WD_SECTION
from docx.oxml import OxmlElement
from docx.oxml.ns import qn
from docx.shared import Inches

WORDS = ("quarterly report budget review meeting minutes project schedule milestone contract "
         "supplier invoice customer delivery quality audit summary appendix revision").split()


def png(path, width, height, seed):
    """A valid PNG of random pixels: it does not compress, like a photo-quality logo."""
    rng = random.Random(seed)
    rows = b"".join(b"\0" + rng.randbytes(width * 3) for _ in range(height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows, 1)) + chunk(b"IEND", b""))


def page_field(paragraph):
    run = paragraph.add_run()
    for kind, text in (("begin", None), (None, " PAGE "), ("separate", None), (None, "1"), ("end", None)):
        if kind:
            element = OxmlElement("w:fldChar")
            element.set(qn("w:fldCharType"), kind)
        elif text == "1":
            element = OxmlElement("w:t")
            element.text = text
        else:
            element = OxmlElement("w:instrText")
            element.text = text
        run._r.append(element)


def sentence(rng, n):
    return " ".join(rng.choice(WORDS) for _ in range(n)).capitalize() + "."


def make(path, index, logos, rng):
    d = docx.Document()
    sections = rng.choice((1, 1, 1, 2, 3, 5))
    first = rng.random() < 0.3
    even = rng.random() < 0.2
    d.settings.odd_and_even_pages_header_footer = even
    for s in range(sections):
        section = d.sections[0] if s == 0 else d.add_section(WD_SECTION.NEW_PAGE)
        section.different_first_page_header_footer = first and s == 0
        if s == 0 or rng.random() < 0.5:
            header = section.header
            header.is_linked_to_previous = False
            p = header.paragraphs[0]
            if logos and s == 0:
                p.add_run().add_picture(rng.choice(logos), width=Inches(1.5))
            p.add_run(f"Brisvane Ltd. - document {index} - section {s + 1}")
            footer = section.footer
            footer.is_linked_to_previous = False
            fp = footer.paragraphs[0]
            fp.add_run("Confidential - page ")
            page_field(fp)
            if even:
                section.even_page_header.paragraphs[0].text = f"Even page header {index}"
                section.even_page_footer.paragraphs[0].text = "Even page footer"
            if section.different_first_page_header_footer:
                section.first_page_header.paragraphs[0].text = "Cover page header"
        d.add_heading(sentence(rng, 4), level=1)
        for _ in range(rng.randint(5, 40)):
            d.add_paragraph(sentence(rng, rng.randint(8, 40)))
        if rng.random() < 0.4:
            table = d.add_table(rows=rng.randint(3, 12), cols=4)
            for row in table.rows:
                for cell in row.cells:
                    cell.text = rng.choice(WORDS)
    d.save(path)


def main():
    out = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 300
    os.makedirs(out, exist_ok=True)
    media = os.path.join(out, "_media")
    os.makedirs(media, exist_ok=True)
    logos = []
    for i, (w, h) in enumerate(((600, 300), (900, 450), (1200, 600))):
        logos.append(os.path.join(media, f"logo{i}.png"))
        png(logos[-1], w, h, i)
    rng = random.Random(20261212)
    docs = os.path.join(out, "docs")
    os.makedirs(docs, exist_ok=True)
    for i in range(count):
        make(os.path.join(docs, f"doc{i:04d}.docx"), i, logos if i % 5 == 0 else [], rng)

    big = docx.Document()
    big.sections[0].header.paragraphs[0].add_run().add_picture(logos[2], width=Inches(2))
    big.sections[0].header.paragraphs[0].add_run("Large document header")
    big.sections[0].footer.paragraphs[0].text = "Large document footer"
    for i in range(8):
        picture = os.path.join(media, f"photo{i}.png")
        png(picture, 3000, 2800, 100 + i)
        big.add_paragraph(f"Photograph {i + 1}")
        big.add_picture(picture, width=Inches(6))
    os.makedirs(os.path.join(out, "big"), exist_ok=True)
    big.save(os.path.join(out, "big", "large.docx"))


if __name__ == "__main__":
    main()
