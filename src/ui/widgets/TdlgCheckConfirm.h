#pragma once

#include "core/MessageBox.h"

#include <QMessageBox>

class QCheckBox;

namespace ov {

// A confirmation box with a check box below its buttons ("do not ask
// again"): the standard box of the kind, captioned with the application
// title and centred over its owner, made 20 pixels taller; the check box
// (object name "cbConfirm") stands 25 pixels from the left and 25 pixels
// above the bottom, as wide as the box less 50 pixels. Button captions are
// "Yes", "No", "OK" and "Cancel".
class TdlgCheckConfirm : public QMessageBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgCheckConfirm)

public:
    TdlgCheckConfirm(
        QWidget *owner, MessageKind kind, const QString &text, const QString &checkText, bool checked);
    ~TdlgCheckConfirm() override;

    // Resets the cursor, shows the box modally, writes the check state back
    // to checked (whichever button closed it) and returns the button.
    static MessageResult ask(
        QWidget *owner, MessageKind kind, const QString &text, const QString &checkText, bool &checked);

    QCheckBox *confirmCheckBox() const { return m_check; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int px(int pixels) const;
    void placeCheckBox();

    QCheckBox *m_check = nullptr;
};

} // namespace ov
