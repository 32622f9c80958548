#pragma once

#include <QRandomGenerator>

class QTextDocument;

namespace ov::test {

// Fills an empty document with random content the way an editor builds it,
// through QTextCursor at random places: text runs with random character
// formats (fonts, sizes, weights, styles, colours, links, bookmarks with one
// or more names), paragraph formats, line breaks, bullet and numbered lists
// (nested, several lists), tables with formats, cell formats, merged cells
// and sometimes a table inside a cell, pictures (some shared by several
// names, some shown twice), horizontal rules. steps is the number of edits.
void FillRandomDocument(QTextDocument &doc, QRandomGenerator &rng, int steps);

} // namespace ov::test
