#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ov {

// Whether the password dialog may close with OK: asking for an existing
// password accepts anything; setting a new one needs both fields to match.
bool PasswordEntryAccepted(bool confirmMode, const QString &password1, const QString &password2);

// The password question of encrypted notes: a fixed-size dialog centred on
// its parent, titled "Ostravelina", with two password fields (`dfPassword1`,
// `dfPassword2`) under labels of texts 2079 and 2080, a separator line, OK
// (default, text 1003) and Cancel (text 1004).
//
// In confirm mode (setting a new password) both fields are used; OK with two
// different texts shows the information message of text 2081 and keeps the
// dialog open. Otherwise (asking for an existing password, the default) the
// second label and field are disabled and the field is painted in the
// inactive-border colour.
class TdlgPassword : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgPassword)

public:
    explicit TdlgPassword(QWidget *parent = nullptr);
    ~TdlgPassword() override;

    bool ConfirmMode() const { return m_confirmMode; }
    void setConfirmMode(bool on);

    // The password the user typed: after OK the text taken from dfPassword1
    // (both fields are emptied then), before it the field's text.
    QString password() const;

    // Shows a fresh dialog modally with the default cursor: the typed password
    // when it was closed with OK (possibly empty), nothing when cancelled. The
    // dialog is released afterwards; the caller puts back its busy cursor.
    static std::optional<QString> ask(QWidget *parent, bool confirmMode);

    void accept() override;
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void takeAndEmptyFields();

    bool m_confirmMode = false;
    QString m_taken; // the password taken at OK; overwritten when the dialog goes
    bool m_hasTaken = false;
    QLabel *m_label2 = nullptr;
    QLineEdit *m_password1 = nullptr;
    QLineEdit *m_password2 = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace ov
