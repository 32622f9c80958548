/*
 * Keeps at most one non-modal help viewer, found through a static guarded pointer that clears
 * itself when the window deletes itself on close. showPage() reuses or rebuilds that window,
 * records index.html in the page's folder as the start page and loads the page. Link clicks come
 * back through follow(), which keeps existing local files in the viewer and hands any other URL to
 * the platform; history changes update the back and forward buttons.
 */
#include "ui/widgets/TdlgHelp.h"

#include "core/Dpi.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ov {

namespace {

QPointer<TdlgHelp> &openWindow()
{
    // QPointer turns null once WA_DeleteOnClose deletes the window, so current() and showPage()
    // then see no window.
    static QPointer<TdlgHelp> window;
    return window;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Not auto-default, so Enter doesn't fire whichever button last had focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TdlgHelp::TdlgHelp(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2820));

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName(QStringLiteral("tbHelp"));
    // Links are followed here: pages of the manual stay in this window,
    // anything else goes to the platform.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &TdlgHelp::follow);
    connect(m_browser, &QTextBrowser::historyChanged, this, &TdlgHelp::updateButtons);

    m_back = button(this, "pbBack", GetText(2821));
    m_forward = button(this, "pbForward", GetText(2822));
    QPushButton *contents = button(this, "pbContents", GetText(2242));
    QPushButton *close = button(this, "pbClose", GetText(1010));
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(contents, &QPushButton::clicked, this, [this] {
        if (m_start.isValid())
            m_browser->setSource(m_start);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addWidget(contents);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(buttons);

    const int dpi = logicalDpiY();
    resize(ScaleForDpi(820, dpi), ScaleForDpi(620, dpi));
    // Called once here so both buttons start in step with the empty history.
    updateButtons();
}

TdlgHelp *TdlgHelp::showPage(const QUrl &url)
{
    QPointer<TdlgHelp> &window = openWindow();
    // A modal dialog blocks every window but its own children: the help
    // asked for from inside one must be its child to be usable.
    QWidget *modal = QApplication::activeModalWidget();
    // A window owned by another modal dialog, or by none while one is open, is destroyed and
    // rebuilt as a child of the current modal widget; with no modal widget the open window is
    // reused.
    if (window && modal && window->parentWidget() != modal)
        delete window.data();
    if (!window)
        window = new TdlgHelp(modal);
    window->m_start = url.adjusted(QUrl::RemoveFilename | QUrl::RemoveFragment)
                          .resolved(QUrl(QStringLiteral("index.html")));
    window->m_browser->setSource(url);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

TdlgHelp *TdlgHelp::current()
{
    return openWindow();
}

QUrl TdlgHelp::source() const
{
    return m_browser->source();
}

void TdlgHelp::follow(const QUrl &link)
{
    // Relative links resolve against the page now shown.
    const QUrl target = m_browser->source().resolved(link);
    if (target.isLocalFile()) {
        // A local target that isn't an existing file is ignored and the current page stays.
        if (QFileInfo(target.toLocalFile()).isFile())
            m_browser->setSource(target);
        return;
    }
    QDesktopServices::openUrl(target);
}

void TdlgHelp::updateButtons()
{
    m_back->setEnabled(m_browser->isBackwardAvailable());
    m_forward->setEnabled(m_browser->isForwardAvailable());
}

} // namespace ov
