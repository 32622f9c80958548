#include "ui/today/OrganiserPrinting.h"

#include "core/FileOps.h"
#include "core/Settings.h"

#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <QWidget>
#include <memory>

namespace ov {

void WritePageCopy(const QString &fileName, const QString &page)
{
    const QString folder = Settings().tempFolder;
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    // A link planted under the name is not written through.
    WriteFileBytesOnce(QDir(folder).filePath(fileName), page.toUtf8(), LinkRule::Refuse);
}

void PrintDocument(const QTextDocument &document, QPrinter &printer)
{
    // QTextDocument::print lays a copy out for the page; the shown document
    // keeps its own layout.
    document.print(&printer);
}

void PrintHtmlPage(const QString &html, QPrinter &printer)
{
    QTextDocument document;
    document.setHtml(html);
    PrintDocument(document, printer);
}

void PrintWidgetPicture(QWidget &widget, const QString &header, QPrinter &printer)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return;
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    QFont font = widget.font();
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), &printer);
    const qreal line = metrics.height();
    QRectF area = QRectF(0, 0, page.width(), page.height()).adjusted(line, line, -line, -line);
    if (!header.isEmpty()) {
        painter.drawText(QRectF(area.left(), area.top(), area.width(), line),
            Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(header, Qt::ElideRight, area.width()));
        area.setTop(area.top() + 2 * line);
    }
    const QSize size = widget.size();
    if (size.isEmpty() || area.isEmpty()) {
        painter.end();
        return;
    }
    // The view is drawn once into a picture at twice its screen resolution
    // and that picture is scaled onto the page: drawing the widgets straight
    // into a scaled printer painter takes seconds for a whole month.
    constexpr int kDetail = 2;
    QPixmap picture(size * kDetail);
    picture.setDevicePixelRatio(kDetail);
    picture.fill(widget.palette().color(QPalette::Window));
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    const qreal scale = qMin(area.width() / size.width(), area.height() / size.height());
    const QRectF target(area.topLeft(), QSizeF(size) * scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, picture, QRectF(QPointF(0, 0), QSizeF(picture.size())));
    painter.end();
}

void ShowPrintPreview(QWidget *parent, const QString &title, const std::function<void(QPrinter &)> &paint)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("dlgPrintPreview"));
    dialog.setWindowTitle(title);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
        [&paint](QPrinter *target) { paint(*target); });
    AAA_STRUCT &s = Settings();
    if (s.previewMaximized)
        dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
    s.previewMaximized = dialog.isMaximized();
}

} // namespace ov
