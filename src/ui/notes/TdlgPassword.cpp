#include "ui/notes/TdlgPassword.h"

#include "core/BusyCursor.h"
#include "core/ColorValue.h"
#include "core/MessageBox.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ov {

namespace {

class PasswordStarStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
        QStyleHintReturn *returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        if (hint == SH_LineEdit_PasswordMaskDelay)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

bool PasswordEntryAccepted(bool confirmMode, const QString &password1, const QString &password2)
{
    return !confirmMode || password1 == password2;
}

TdlgPassword::TdlgPassword(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TdlgPassword"));
    ApplyInterfaceFont(this);
    setWindowTitle(QStringLiteral("Ostravelina"));

    auto *label1 = new QLabel(GetText(2079), this);
    label1->setObjectName(QStringLiteral("lblPassword1"));
    m_password1 = new QLineEdit(this);
    m_password1->setObjectName(QStringLiteral("dfPassword1"));
    label1->setBuddy(m_password1);

    m_label2 = new QLabel(GetText(2080), this);
    m_label2->setObjectName(QStringLiteral("lblPassword2"));
    m_password2 = new QLineEdit(this);
    m_password2->setObjectName(QStringLiteral("dfPassword2"));
    m_label2->setBuddy(m_password2);

    // The fields show "*" for every character, whatever mark the platform's
    // style would use.
    auto *stars = new PasswordStarStyle;
    stars->setParent(this);
    for (QLineEdit *field : { m_password1, m_password2 }) {
        field->setStyle(stars);
        field->setEchoMode(QLineEdit::Password);
        field->setMinimumWidth(240);
    }

    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("lnSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    m_ok = new QPushButton(GetText(1003), this);
    m_ok->setObjectName(QStringLiteral("pbOK"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    m_cancel = new QPushButton(GetText(1004), this);
    m_cancel->setObjectName(QStringLiteral("pbCancel"));
    m_cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TdlgPassword::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label1);
    layout->addWidget(m_password1);
    layout->addWidget(m_label2);
    layout->addWidget(m_password2);
    layout->addWidget(separator);
    layout->addLayout(buttons);
    // The user cannot resize it; its size follows its contents.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setConfirmMode(false);
    m_password1->setFocus();
}

namespace {

// Empties a password field: clear() drops the text and the field's undo
// history (which holds what was typed), setText("") the text Qt keeps for
// the display. What Qt does not let us reach stays: the freed buffers of
// both (not overwritten) and the key events that carried the characters.
void EmptyPasswordField(QLineEdit *field)
{
    field->clear();
    field->setText(QString());
}

// Overwrites the characters before the string is released (only this
// copy: a string shared with others is left to them).
void WipeString(QString &text)
{
    if (!text.isEmpty() && !text.isDetached())
        text = QString();
    else if (!text.isEmpty())
        text.fill(QChar(0));
    text.clear();
}

} // namespace

TdlgPassword::~TdlgPassword()
{
    // The typed text does not outlive the dialog in its fields.
    EmptyPasswordField(m_password1);
    EmptyPasswordField(m_password2);
    WipeString(m_taken);
}

void TdlgPassword::takeAndEmptyFields()
{
    WipeString(m_taken);
    m_taken = m_password1->text();
    m_hasTaken = true;
    EmptyPasswordField(m_password1);
    EmptyPasswordField(m_password2);
}

void TdlgPassword::setConfirmMode(bool on)
{
    m_confirmMode = on;
    m_label2->setEnabled(on);
    m_password2->setEnabled(on);
    QPalette palette = m_password1->palette();
    if (!on) {
        const QColor inactive = ToQColor(SystemColor(SysColor::InactiveBorder));
        for (const QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
            palette.setColor(group, QPalette::Base, inactive);
    }
    m_password2->setPalette(palette);
}

QString TdlgPassword::password() const
{
    return m_hasTaken ? m_taken : m_password1->text();
}

void TdlgPassword::accept()
{
    if (!PasswordEntryAccepted(m_confirmMode, m_password1->text(), m_password2->text())) {
        ShowMessage(MessageKind::Information, GetText(2081));
        m_password1->setFocus();
        return;
    }
    // The password is taken at once; the fields hold it no longer than that.
    takeAndEmptyFields();
    QDialog::accept();
}

void TdlgPassword::reject()
{
    EmptyPasswordField(m_password1);
    EmptyPasswordField(m_password2);
    QDialog::reject();
}

void TdlgPassword::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    adjustSize();
    const QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                      : (screen() ? screen()->availableGeometry() : QRect());
    if (area.isValid()) {
        QRect frame = frameGeometry();
        frame.moveCenter(area.center());
        move(frame.topLeft());
    }
}

std::optional<QString> TdlgPassword::ask(QWidget *parent, bool confirmMode)
{
    BusyCursor(0);
    TdlgPassword dialog(parent);
    dialog.setConfirmMode(confirmMode);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

} // namespace ov
