#pragma once

#include "core/ColorValue.h"

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

namespace ov {

class ColorPicker;

// What the name dialog gives back: the name and the entry's colour text
// (empty for the default colour, else RRGGBB).
struct NoteProperties
{
    QString name;
    QString colorText;
};

// The name dialog of notes and folders (creating and renaming): the name
// `dfName` and the colour `rzColorNote`, whose default entry is the default
// text colour. OK accepts only a name CheckNoteName accepts: an empty name
// keeps the dialog open without a word, one of blanks only says so, one
// with a refused character names the characters.
class TdlgNoteProp : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgNoteProp)

public:
    explicit TdlgNoteProp(QWidget *parent = nullptr);

    void setFields(const QString &caption, const QString &name, const QString &colorText);
    NoteProperties properties() const;
    ColorPicker *colorPicker() const { return m_color; }

    void accept() override;
    // The message for a name with a refused character: it lists them all.
    static QString RefusedNameMessage();

    // Shows the dialog modally; nothing when cancelled. The dialog unless a
    // test installs another asker.
    using Asker = std::function<std::optional<NoteProperties>(
        QWidget *parent, const QString &caption, const QString &name, const QString &colorText)>;
    static std::optional<NoteProperties> ask(
        QWidget *parent, const QString &caption, const QString &name, const QString &colorText);
    static void setAsker(Asker asker);

private:
    QLineEdit *m_name = nullptr;
    ColorPicker *m_color = nullptr;
};

} // namespace ov
