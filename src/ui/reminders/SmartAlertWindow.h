#pragma once

#include <QWidget>

class QLabel;
class QTimer;

namespace ov {

// The smart alert: a small frameless window in the corner of the screen
// where the tray sits, with today's counts. It closes by itself after
// seven seconds; a click on it asks for the Today overview.
class SmartAlertWindow : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SmartAlertWindow)

public:
    static constexpr int kShowMs = 7000;

    explicit SmartAlertWindow(QWidget *parent = nullptr);
    ~SmartAlertWindow() override;

    // Fills the window, puts it in the bottom right corner of the screen's
    // free area and shows it for seven seconds (again from the start when it
    // is already shown).
    void popup(const QString &caption, const QString &option, const QString &text);

    QLabel *captionLabel() const { return m_caption; }
    QLabel *textLabel() const { return m_text; }
    QLabel *optionLabel() const { return m_option; }
    QTimer *closeTimer() const { return m_closeTimer; }

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_caption = nullptr;
    QLabel *m_text = nullptr;
    QLabel *m_option = nullptr;
    QTimer *m_closeTimer = nullptr;
};

} // namespace ov
