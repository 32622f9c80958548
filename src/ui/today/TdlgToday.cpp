/*
 * Shows a prepared HTML summary in a top-level, always-on-top window with print and print preview
 * actions. Both actions paint through printTo, which hands the browser's document to
 * PrintDocument, so what prints is what is shown. The window size is read from the "ShowToday"
 * section of the layout file once the widgets are built. It is written back in done, so each way
 * of closing the dialog stores it.
 */
#include "ui/today/TdlgToday.h"

#include "core/Layout.h"
#include "ui/today/OrganiserPrinting.h"
#include "ui/widgets/DialogSizeTarget.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QPrintDialog>
#include <QPrinter>
#include <QStyle>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace ov {

namespace {

const QString kSection = QStringLiteral("ShowToday");

} // namespace

TdlgToday::TdlgToday(
    const QString &page, const QString &layoutFile, const QString &baseFolder, QWidget *parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , m_layoutFile(layoutFile)
{
    setObjectName(QStringLiteral("TdlgToday"));
    setWindowTitle(QStringLiteral("Ostravelina ") + GetText(2357));
    resize(560, 620);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("tbToday"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The theme icon is preferred; the style's standard icon stands in where no icon theme
    // supplies one.
    QAction *print = bar->addAction(
        QIcon::fromTheme(QStringLiteral("document-print"), style()->standardIcon(QStyle::SP_ComputerIcon)),
        GetText(2029) + QStringLiteral("..."));
    print->setObjectName(QStringLiteral("mnuPrint"));
    print->setShortcut(QKeySequence::Print);
    QAction *preview = bar->addAction(QIcon::fromTheme(QStringLiteral("document-print-preview"),
                                          style()->standardIcon(QStyle::SP_FileDialogInfoView)),
        GetText(2235) + QStringLiteral("..."));
    preview->setObjectName(QStringLiteral("mnuPrintPreview"));
    layout->addWidget(bar);

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("wbPreview"));
    // The page is a summary: nothing on it navigates away or opens windows.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    m_browser->setFrameShape(QFrame::NoFrame);
    // The trailing slash makes relative links resolve inside baseFolder; without it, URL
    // resolution would replace the folder's last name.
    if (!baseFolder.isEmpty())
        m_browser->document()->setBaseUrl(QUrl::fromLocalFile(baseFolder + u'/'));
    m_browser->setHtml(page);
    layout->addWidget(m_browser, 1);

    connect(print, &QAction::triggered, this, &TdlgToday::print);
    connect(preview, &QAction::triggered, this, &TdlgToday::printPreview);

    DialogSizeTarget size(*this);
    // Loaded after the default resize, so a stored size wins over 560 by 620.
    LoadFormSize(size, m_layoutFile, kSection);
}

TdlgToday::~TdlgToday() = default;

void TdlgToday::printTo(QPrinter &printer) const
{
    PrintDocument(*m_browser->document(), printer);
}

void TdlgToday::print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Printing runs synchronously within this call; disabling the window blocks input to it until
    // the pages are done.
    setEnabled(false);
    printTo(printer);
    setEnabled(true);
    // Brings the window back to the front after the modal print dialog and the printing.
    raise();
    activateWindow();
}

void TdlgToday::printPreview()
{
    ShowPrintPreview(this, windowTitle(), [this](QPrinter &printer) { printTo(printer); });
    // The preview is modal and returns only once it closes; then the window is brought back to the
    // front.
    raise();
    activateWindow();
}

void TdlgToday::done(int result)
{
    DialogSizeTarget size(*this);
    // Saved before QDialog::done, so the size is kept on accept, reject and close alike.
    SaveFormSize(size, m_layoutFile, kSection);
    QDialog::done(result);
}

} // namespace ov
