#!/usr/bin/python3
"""Writes the heavy documents: many sections each with its own header and footer, and many
headers each related to many small parts that have relationships of their own.
Usage: make_heavy.py <folder> [sections] [headers] [small-parts]"""
import os
import sys
import zipfile

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
R = "http://schemas.openxmlformats.org/officeDocument/2006/relationships"
PR = "http://schemas.openxmlformats.org/package/2006/relationships"
RT = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
CT = "application/vnd.openxmlformats-officedocument.wordprocessingml."
DECL = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'


def rels(entries):
    body = "".join(f'<Relationship Id="{i}" Type="{RT}{t}" Target="{target}"/>' for i, t, target in entries)
    return f'{DECL}<Relationships xmlns="{PR}">{body}</Relationships>'


def story(kind, text):
    root = "w:hdr" if kind == "header" else "w:ftr"
    return f'{DECL}<{root} xmlns:w="{W}" xmlns:r="{R}"><w:p><w:r><w:t>{text}</w:t></w:r></w:p></{root}>'


def finish(z, main_rels, overrides):
    """The parts every generated package shares: styles, relationships and content types."""
    z.writestr("word/styles.xml", f'{DECL}<w:styles xmlns:w="{W}"/>')
    z.writestr("word/_rels/document.xml.rels", rels(main_rels))
    z.writestr("_rels/.rels", rels([("rId1", "officeDocument", "word/document.xml")]))
    types = "".join(f'<Override PartName="{p}" ContentType="{t}"/>' for p, t in overrides.items())
    z.writestr("[Content_Types].xml", f'{DECL}<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
               '<Default Extension="xml" ContentType="application/xml"/>'
               f'<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>{types}</Types>')


def write(path, sections, kinds, types, small_per_story):
    """`sections` sections; each has its own stories of `kinds` for `types` (a different first page
    when "first" is one); each header relates to `small_per_story` small parts, each with a
    relationships part."""
    main_rels = [("rIdStyles", "styles", "styles.xml")]
    overrides = {"/word/document.xml": CT + "document.main+xml", "/word/styles.xml": CT + "styles+xml"}
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        body = []
        for s in range(sections):
            refs = []
            for kind, kind_type in ((k, t) for k in kinds for t in types):
                name = f"{kind}{s + 1}{kind_type}.xml"
                rid = f"rId{kind[0]}{s + 1}{kind_type}"
                main_rels.append((rid, kind, name))
                overrides["/word/" + name] = CT + kind + "+xml"
                refs.append(f'<w:{kind}Reference w:type="{kind_type}" r:id="{rid}"/>')
                story_rels = []
                if kind == "header":
                    for p in range(small_per_story):
                        item = f"items/item{s}_{p}.xml"
                        story_rels.append((f"rIdI{p}", "customXml", f"../{item}"))
                        z.writestr(item, f"<item n=\"{p}\"/>")
                        z.writestr(f"items/_rels/item{s}_{p}.xml.rels", rels([("rId1", "customXmlProps", f"item{s}_{p}.xml")]))
                z.writestr("word/" + name, story(kind, f"{kind} {kind_type} {s + 1}"))
                if story_rels:
                    z.writestr(f"word/_rels/{name}.rels", rels(story_rels))
            title = "<w:titlePg/>" if "first" in types else ""
            sect = f'<w:sectPr>{"".join(refs)}<w:pgSz w:w="12240" w:h="15840"/>{title}</w:sectPr>'
            text = f'<w:r><w:t>Section {s + 1}</w:t></w:r>'
            body.append(f"<w:p><w:pPr>{sect}</w:pPr>{text}</w:p>" if s + 1 < sections else f"<w:p>{text}</w:p>{sect}")
        z.writestr("word/document.xml", f'{DECL}<w:document xmlns:w="{W}" xmlns:r="{R}"><w:body>{"".join(body)}</w:body></w:document>')
        finish(z, main_rels, overrides)


if __name__ == "__main__":
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(os.path.join(folder, "sections.docx"), int(sys.argv[2]) if len(sys.argv) > 2 else 2000,
          ("header", "footer"), ("first", "default"), 0)
    write(os.path.join(folder, "parts.docx"), int(sys.argv[3]) if len(sys.argv) > 3 else 1000, ("header",), ("default",),
          int(sys.argv[4]) // int(sys.argv[3]) if len(sys.argv) > 4 else 31)
