#pragma once

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace ov::test {

// Acts on the modal dialog of type Dialog once the caller's exec() has shown
// it. The action must close the dialog; one left open is closed here and
// reported, so a broken dialog fails the test instead of hanging it.
template<class Dialog> void whenModal(std::function<void(Dialog &)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *dialog = qobject_cast<Dialog *>(modal);
        if (!dialog) {
            ADD_FAILURE() << "the expected modal dialog is not showing";
            if (auto *other = qobject_cast<QDialog *>(modal))
                other->done(QDialog::Rejected);
            return;
        }
        act(*dialog);
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the dialog was left open";
            dialog->done(QDialog::Rejected);
        }
    });
}

} // namespace ov::test
