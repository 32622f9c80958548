#pragma once

#include "notes/PlainName.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace ov {

// The plain name dialog: one name field `dfName`, OK and Cancel. OK accepts
// only a valid name (see CheckPlainName); a refused one is refused as the
// note name dialog does (text 2850 naming the characters, 2851 for blanks
// only) and the dialog stays open.
class TdlgNewNote : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgNewNote)

public:
    explicit TdlgNewNote(const QString &caption, QWidget *parent = nullptr);

    void setName(const QString &name);
    // The name as typed, trimmed.
    QString name() const;
    void accept() override;
    // Text 2850 with every character a plain name may not hold.
    static QString RefusedNameMessage();

    // Asks for a name with the dialog, pre-filled with `initial`; nothing
    // when cancelled. Tests replace the dialog with setAsker().
    using Asker = std::function<std::optional<QString>(
        QWidget *parent, const QString &caption, const QString &initial)>;
    static std::optional<QString> ask(QWidget *parent, const QString &caption, const QString &initial = {});
    static void setAsker(Asker asker);

private:
    QLineEdit *m_name = nullptr;
};

} // namespace ov
