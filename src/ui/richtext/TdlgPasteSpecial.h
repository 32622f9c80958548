#pragma once

#include "documents/paste/PasteFormats.h"

#include <QDialog>
#include <QList>
#include <optional>

class QListWidget;

namespace ov {

// The caption of a clipboard form in the paste-special list: our native
// format (2701), RTF (2702), HTML (2703), picture (2252), unformatted text
// (2705).
QString PasteFormatCaption(PasteFormat format);

// Paste special (mnuEditPasteSpecial): title 2126, the forms the clipboard
// offers in a list (`lbFormats`, label 2700, the first selected), OK
// (`pbOK`, 1003, default; also a double click) and Cancel (`pbCancel`,
// 1004).
class TdlgPasteSpecial : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgPasteSpecial)

public:
    TdlgPasteSpecial(const QList<PasteFormat> &formats, QWidget *parent = nullptr);
    ~TdlgPasteSpecial() override;

    // The selected form; nothing when the list is empty.
    std::optional<PasteFormat> chosen() const;

    // Runs the dialog; the chosen form, nothing when cancelled.
    static std::optional<PasteFormat> choose(const QList<PasteFormat> &formats, QWidget *parent);

private:
    QList<PasteFormat> m_formats;
    QListWidget *m_list = nullptr;
};

} // namespace ov
