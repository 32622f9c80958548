#pragma once

#include "core/MessageBox.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <optional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextBrowser;
class QWidget;

namespace ov {

// The modal task dialog: a bold header, an icon, a read-only message with the
// light mark-up of core/TaskMarkup.h, optional radio options or an input
// line, and a row of buttons with free captions.
//
// Object names of the controls, for tests and tools:
//   pnlHeader, lblHeader      header panel and its label (hidden when empty)
//   lblIcon                   the icon
//   memMessage                the message (QTextBrowser; hidden when empty)
//   pnlOptions                panel of the options or the input line
//   rbOption1, rbOption2, ... radio options; a formatted caption is shown by
//                             the label lblOption<n> beside its radio button
//   dfInput                   the input line
//   pnlButtons                the button row
//   pbTask1, pbTask2, ...     the buttons, numbered as returned
//
// Closing is guarded: Esc closes only when allowed (a button carries the
// standard cancelling caption, or the dialog only shows a text), and any
// other close (close box, Alt+F4) is refused with a beep unless a button was
// pressed or Esc was allowed and pressed. The beep goes through
// ov::prompter().beep().
class TMyTaskDialog : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMyTaskDialog)

public:
    enum class Icon { Information, Question, Warning };

    // A top-most dialog has no owner and stays above all windows.
    explicit TMyTaskDialog(QWidget *owner = nullptr, bool topMost = false);
    ~TMyTaskDialog() override;

    // --- the four operations (modal) ----------------------------------------
    static void showText(QWidget *owner, const QString &header, const QString &text,
        Prompter::TextSize size = Prompter::TextSize::Normal, bool topMost = false);
    // 1-based number of the pressed button, -1 when closed without one.
    static int chooseButton(
        QWidget *owner, const QString &header, const QString &text, const QStringList &buttons);
    // selectedIndex is the 0-based option selected at start. Returns the
    // 1-based number of the chosen option when the first button was
    // pressed, else -1.
    static int chooseOption(QWidget *owner, const QString &header, const QString &text,
        const QStringList &options, int selectedIndex);
    // True with the edited text when the first button was pressed; false
    // leaves text unchanged.
    static bool askText(QWidget *owner, const QString &header, const QString &prompt, QString &text,
        std::optional<QPoint> screenPos = std::nullopt);

    // --- set-up for a custom use (call before prepare() or show) ------------
    void setHeader(const QString &header);
    void setMessage(const QString &text);
    void setButtons(const QStringList &captions);
    void setOptions(const QStringList &captions, int selectedIndex);
    void setInputText(const QString &text); // makes the input line visible
    void setLarge(bool large);
    void setScreenPosition(std::optional<QPoint> pos);
    void setIcon(Icon icon);
    // Esc is also allowed when a button carries the standard cancelling caption.
    void setEscapeAllowed(bool allowed);

    // Creates and lays out the controls; show() calls it when not yet done.
    void prepare();

    // 1-based, -1 until a button is pressed.
    int pressedButton() const { return m_pressedButton; }
    // 1-based number of the selected option.
    int chosenOption() const { return m_chosenOption; }
    QString inputText() const;
    bool escapeAllowed() const;

    // The option panel and button row inform each other through these.
    void selectOption(int number);

public slots:
    void reject() override;
    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int px(int pixels) const;
    void buildMessage();
    int layoutButtons(int clientWidth);
    int layoutOptions(int left, int clientWidth);
    void placeOnScreen();
    void buttonPressed(int number);

    QString m_header;
    QString m_message;
    QStringList m_buttonCaptions;
    QStringList m_optionCaptions;
    std::optional<QString> m_input;
    std::optional<QPoint> m_screenPos;
    Icon m_icon = Icon::Information;
    bool m_large = false;
    bool m_topMost = false;
    bool m_escAllowedAlways = false;
    bool m_escPressed = false;
    bool m_activated = false;
    bool m_prepared = false;
    int m_pressedButton = -1;
    int m_chosenOption = 1;

    QWidget *m_pnlHeader = nullptr;
    QLabel *m_lblHeader = nullptr;
    QLabel *m_lblIcon = nullptr;
    QTextBrowser *m_memMessage = nullptr;
    QWidget *m_pnlOptions = nullptr;
    QLineEdit *m_dfInput = nullptr;
    QWidget *m_pnlButtons = nullptr;
    QList<QPushButton *> m_buttons;
    QList<QRadioButton *> m_options;
    QButtonGroup *m_optionGroup = nullptr;
    QPushButton *m_defaultButton = nullptr;
};

} // namespace ov
