#pragma once

#include <QString>
#include <QStringList>

// Small RTF documents of the structures Word documents come in (title pages, even and odd
// pages, linked sections, many sections, tables, pictures, text boxes, watermarks, PAGE fields,
// tracked changes). Every header, footer and body page carries tags of the form Q<section><H|F|B>
// <what> ("Q01HDEF": section 1's default header), seven characters each, so that the rendered text
// of a page tells which stories it shows, and how often.
namespace StructureFixture {

// The structures, by name.
const QStringList& names();
// The RTF text of one of them.
QString rtf(const QString& name);
// The tags a page's text shows, each as often as it shows.
QStringList tagsOn(const QString& page);
// What page `page` (from 0) must show after removing the kinds asked from all pages or from the
// first page only, when it showed `before`: what it showed, less the removed kinds where removed.
QStringList expectedTags(const QStringList& before, bool headers, bool footers, bool firstPageOnly, int page);

} // namespace StructureFixture
