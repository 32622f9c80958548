#pragma once

#include <QDialog>

class QPrinter;
class QTextBrowser;

namespace ov {

// The Today window: the day's summary page in a browser, with print and
// print preview. It stands apart from the main window and stays on top; its
// size is kept in "ShowToday" of the layout file.
class TdlgToday : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgToday)

public:
    // `page` is the filled page; `layoutFile` is "velinpad2.ini"; relative
    // links of the page (pictures) resolve in `baseFolder`.
    TdlgToday(const QString &page, const QString &layoutFile, const QString &baseFolder = {},
        QWidget *parent = nullptr);
    ~TdlgToday() override;

    QTextBrowser *browser() const { return m_browser; }
    // Prints the page as it is shown.
    void printTo(QPrinter &printer) const;
    // The print dialog, then printing; the window is disabled meanwhile.
    void print();
    void printPreview();

    void done(int result) override;

private:
    QTextBrowser *m_browser = nullptr;
    QString m_layoutFile;
};

} // namespace ov
