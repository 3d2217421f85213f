#pragma once

// UNO headers; private to the office engine.
#include <com/sun/star/frame/XModel.hpp>
#include <rtl/ustring.hxx>

#include <vector>

namespace office {

// The page style each section of a Writer document's body starts with, in body order: page 1's,
// then that of every paragraph or table that starts a new page style. A document with hundreds
// of pages may have thousands of paragraphs and only a few such starts, and every call crosses
// to LibreOffice, so they are found by LibreOffice's own attribute search rather than by
// walking the body.
std::vector<rtl::OUString> sectionStarts(const css::uno::Reference<css::frame::XModel>& document);

} // namespace office
