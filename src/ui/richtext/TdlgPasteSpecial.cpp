/*
 * Lets the user pick one of the given clipboard formats from a list, each row captioned by
 * PasteFormatCaption. Row i stands for formats[i], because the list is filled in order from
 * m_formats and chosen() indexes that same list. choose() builds the dialog, runs it modally and
 * returns the pick, or nullopt on cancel.
 */
#include "ui/richtext/TdlgPasteSpecial.h"

#include "ui/widgets/DialogButtons.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace ov {

// A value that none of the cases handles gets an empty caption.
QString PasteFormatCaption(PasteFormat format)
{
    switch (format) {
    case PasteFormat::Native:
        return GetText(2701);
    case PasteFormat::Rtf:
        return GetText(2702);
    case PasteFormat::Html:
        return GetText(2703);
    case PasteFormat::Picture:
        return GetText(2252);
    case PasteFormat::PlainText:
        return GetText(2705);
    }
    return QString();
}

TdlgPasteSpecial::TdlgPasteSpecial(const QList<PasteFormat> &formats, QWidget *parent)
    : QDialog(parent)
    , m_formats(formats)
{
    setObjectName(QStringLiteral("TdlgPasteSpecial"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2126));

    auto *label = new QLabel(GetText(2700) + u':', this);
    label->setObjectName(QStringLiteral("lblFormats"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbFormats"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(260, 140);
    label->setBuddy(m_list);
    for (const PasteFormat format : std::as_const(m_formats))
        m_list->addItem(PasteFormatCaption(format));
    // Preselecting the first row lets OK return it without a click. An empty format list leaves no
    // current row, and chosen() then returns nullopt.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);

    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    QHBoxLayout *buttons = OkCancelRow(this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

TdlgPasteSpecial::~TdlgPasteSpecial() = default;

std::optional<PasteFormat> TdlgPasteSpecial::chosen() const
{
    const int row = m_list->currentRow();
    // Covers both no current row (-1) and a row beyond the formats.
    if (row < 0 || row >= m_formats.size())
        return std::nullopt;
    return m_formats[row];
}

std::optional<PasteFormat> TdlgPasteSpecial::choose(const QList<PasteFormat> &formats, QWidget *parent)
{
    TdlgPasteSpecial dialog(formats, parent);
    // Cancelling gives nullopt. An accepted dialog with an empty list also gives nullopt through
    // chosen().
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}

} // namespace ov
