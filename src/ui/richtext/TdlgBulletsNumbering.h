#pragma once

#include "documents/richtext/RichTextFormatting.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace ov {

// The bullets-and-numbering dialog of text notes (title text 2522): the list
// style (`lstListStyle`: none, three bullets, five numberings) and for
// numbers the text before and after the number (`dfPrefix`, `dfSuffix`).
// Lists in notes always count from 1. OK with settings ListSettingsValid
// refuses shows text 2751 and keeps the dialog open.
class TdlgBulletsNumbering : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgBulletsNumbering)

public:
    explicit TdlgBulletsNumbering(QWidget *parent = nullptr);
    ~TdlgBulletsNumbering() override;

    void setSettings(const ListSettings &settings);
    ListSettings settings() const;

    void accept() override;

private:
    void styleChanged();

    QListWidget *m_styles = nullptr;
    QLineEdit *m_prefix = nullptr;
    QLineEdit *m_suffix = nullptr;
};

} // namespace ov
