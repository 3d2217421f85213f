#!/usr/bin/python3
"""Writes large_body.docx: a main part of about 241 MB that deflates about 190 : 1 (under the
engine's zip-bomb ratio, so it must be edited), in 10 sections each with its own header and
footer. Usage: make_large_body.py <folder> [megabytes]"""
import os
import random
import sys
import zipfile

from make_heavy import CT, DECL, R, W, finish, rels, story

WORDS = ["lorem", "ipsum", "dolor", "sit", "amet", "consectetur", "adipiscing", "elit", "sed", "eiusmod"]
SECTIONS = 10


def paragraph(i, rng):
    # One paragraph in twenty says something else: that keeps deflate near 190 : 1.
    text = rng.choice(WORDS) if i % 20 == 0 else "The same line of body text again."
    return ('<w:p><w:pPr><w:spacing w:after="120"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>'
            f'<w:t xml:space="preserve">{text}</w:t></w:r></w:p>')


def write(path, megabytes):
    rng = random.Random(1)
    target = megabytes * 1000 * 1000
    main_rels = [("rIdStyles", "styles", "styles.xml")]
    overrides = {"/word/document.xml": CT + "document.main+xml", "/word/styles.xml": CT + "styles+xml"}
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=6) as z:
        for s in range(SECTIONS):
            for kind in ("header", "footer"):
                name = f"{kind}{s + 1}.xml"
                main_rels.append((f"rId{kind[0]}{s + 1}", kind, name))
                overrides["/word/" + name] = CT + kind + "+xml"
                z.writestr("word/" + name, story(kind, f"{kind} {s + 1}"))
        with z.open("word/document.xml", "w", force_zip64=False) as out:
            head = f'{DECL}<w:document xmlns:w="{W}" xmlns:r="{R}"><w:body>'.encode()
            out.write(head)
            written = len(head)
            per_section = target // SECTIONS
            i = 0
            for s in range(SECTIONS):
                chunk = []
                while written < per_section * (s + 1) - 4096:
                    p = paragraph(i, rng)
                    chunk.append(p)
                    written += len(p)
                    i += 1
                    if len(chunk) == 4096:
                        out.write("".join(chunk).encode())
                        chunk = []
                refs = "".join(f'<w:{k}Reference w:type="default" r:id="rId{k[0]}{s + 1}"/>' for k in ("header", "footer"))
                sect = f'<w:sectPr>{refs}<w:pgSz w:w="12240" w:h="15840"/></w:sectPr>'
                chunk.append(f"<w:p><w:pPr>{sect}</w:pPr></w:p>" if s + 1 < SECTIONS else sect)
                data = "".join(chunk).encode()
                out.write(data)
                written += len(data)
            out.write(b"</w:body></w:document>")
        finish(z, main_rels, overrides)


if __name__ == "__main__":
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "large_body.docx"), int(sys.argv[2]) if len(sys.argv) > 2 else 241)
