#pragma once

#include <QString>
#include <functional>

class QPrinter;
class QTextDocument;
class QWidget;

namespace ov {

// Leaves a copy of a page in the temporary folder, where a browser can
// open it. The windows work from memory, so a failure is quiet.
void WritePageCopy(const QString &fileName, const QString &page);

// Prints a document onto the printer's pages, laid out for the page width.
void PrintDocument(const QTextDocument &document, QPrinter &printer);

// Prints an HTML page (a filled list template).
void PrintHtmlPage(const QString &html, QPrinter &printer);

// Draws the widget as a picture on one page: `header` on top, below it the
// widget scaled to fit, keeping its proportions, into the page inset by the
// height of one line of text on every side.
void PrintWidgetPicture(QWidget &widget, const QString &header, QPrinter &printer);

// The print preview window; it opens maximised when the setting says so and
// keeps its last state in that setting. `paint` draws the pages.
void ShowPrintPreview(QWidget *parent, const QString &title, const std::function<void(QPrinter &)> &paint);

} // namespace ov
