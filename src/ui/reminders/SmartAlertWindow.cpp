/*
 * Builds a frameless, always-on-top tool window with three labels: a bold caption, the plain-text
 * counts and an underlined option line. popup fills the labels, sizes and places the window in the
 * bottom right of the primary screen's free area, shows it and restarts a single-shot timer that
 * hides it after kShowMs. A left click stops that timer, hides the window and emits clicked.
 */
#include "ui/reminders/SmartAlertWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace ov {

SmartAlertWindow::SmartAlertWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("NxAlertWindow1"));
    // The alert appears without taking focus from the window being typed in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::PointingHandCursor);
    setAutoFillBackground(true);
    QPalette p = palette();
    // The tooltip colours of the current palette give the alert its look.
    p.setColor(QPalette::Window, p.color(QPalette::ToolTipBase));
    p.setColor(QPalette::WindowText, p.color(QPalette::ToolTipText));
    setPalette(p);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 10);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("lblAlertCaption"));
    QFont bold = m_caption->font();
    bold.setBold(true);
    m_caption->setFont(bold);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("lblAlertText"));
    // Plain text keeps any markup characters in the counts from being interpreted.
    m_text->setTextFormat(Qt::PlainText);
    m_option = new QLabel(this);
    m_option->setObjectName(QStringLiteral("lblAlertOption"));
    QFont underlined = m_option->font();
    underlined.setUnderline(true);
    m_option->setFont(underlined);
    layout->addWidget(m_caption);
    layout->addWidget(m_text);
    layout->addWidget(m_option);

    m_closeTimer = new QTimer(this);
    m_closeTimer->setObjectName(QStringLiteral("alertCloseTimer"));
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(kShowMs);
    connect(m_closeTimer, &QTimer::timeout, this, &QWidget::hide);
}

SmartAlertWindow::~SmartAlertWindow() = default;

void SmartAlertWindow::popup(const QString &caption, const QString &option, const QString &text)
{
    m_caption->setText(caption);
    m_option->setText(option);
    // The counts come as lines ended by CR LF; the last ending adds no line.
    m_text->setText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
    adjustSize();
    // adjustSize fits the labels first, and the width is then raised to at least 240 pixels.
    resize(qMax(width(), 240), height());
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect free = screen->availableGeometry();
        // The window sits 12 pixels inside the free area's right and bottom edges. For a free area
        // of 1920 by 1040 at the origin and a window 240 wide, x = 1919 - 240 - 12 = 1667.
        move(free.right() - width() - 12, free.bottom() - height() - 12);
    }
    show();
    raise();
    // start on a running timer restarts it, so a second popup gets the full seven seconds.
    m_closeTimer->start();
}

void SmartAlertWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // Only a left click dismisses the alert; other buttons are ignored.
    if (event->button() != Qt::LeftButton)
        return;
    // The timer is stopped so it cannot hide the window again after a click.
    m_closeTimer->stop();
    hide();
    emit clicked();
}

} // namespace ov
