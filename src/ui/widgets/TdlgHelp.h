#pragma once

#include <QDialog>
#include <QUrl>

class QPushButton;
class QTextBrowser;

namespace ov {

// The program's own help window, for when no browser takes the manual: a
// page viewer that follows the manual's links, with back, forward and the
// start page. One window at a time; it lives until it is closed.
class TdlgHelp : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgHelp)

public:
    // Shows the page in the help window, opening the window when it is not
    // open. Returns the window.
    static TdlgHelp *showPage(const QUrl &url);
    // The open help window, or nullptr.
    static TdlgHelp *current();

    QUrl source() const;

private:
    explicit TdlgHelp(QWidget *owner);
    void follow(const QUrl &link);
    void updateButtons();

    QTextBrowser *m_browser = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_forward = nullptr;
    QUrl m_start;
};

} // namespace ov
