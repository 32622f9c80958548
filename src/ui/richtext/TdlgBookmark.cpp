/*
 * Builds the bookmark chooser for a note. The list is filled once from the document's bookmarks,
 * and m_bookmarks keeps them in the same order, so a list row is also an index into m_bookmarks.
 * Delete removes the bookmark from the document, from m_bookmarks and from the list together,
 * which keeps rows and entries matched. accept stores the selected entry in m_chosen before the
 * dialog closes, and setDeleteAllowed lets the caller switch Delete off.
 */
#include "ui/richtext/TdlgBookmark.h"

#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace ov {

TdlgBookmark::TdlgBookmark(QTextDocument *document, QWidget *parent)
    : QDialog(parent)
    , m_document(document)
{
    setObjectName(QStringLiteral("TdlgBookmark"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2217));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lbBookmarks"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumSize(260, 200);
    // With a null document the list stays empty, and deleteSelected then does nothing.
    if (m_document)
        m_bookmarks = ListBookmarks(*m_document);
    for (const Bookmark &bookmark : std::as_const(m_bookmarks))
        m_list->addItem(bookmark.name);
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);

    auto *ok = new QPushButton(GetText(1003), this);
    ok->setObjectName(QStringLiteral("pbOK"));
    ok->setDefault(true);
    m_delete = new QPushButton(GetText(1009), this);
    m_delete->setObjectName(QStringLiteral("pbDelete"));
    m_delete->setAutoDefault(false);
    auto *cancel = new QPushButton(GetText(1004), this);
    cancel->setObjectName(QStringLiteral("pbCancel"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &TdlgBookmark::accept);
    connect(m_delete, &QPushButton::clicked, this, &TdlgBookmark::deleteSelected);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double click goes through accept, so it records the choice exactly as OK does.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
}

TdlgBookmark::~TdlgBookmark() = default;

void TdlgBookmark::setDeleteAllowed(bool allowed)
{
    m_delete->setEnabled(allowed);
}

void TdlgBookmark::deleteSelected()
{
    const int row = m_list->currentRow();
    // Nothing happens when there is no current row, the row is outside m_bookmarks, there is no
    // document, or Delete is disabled.
    if (row < 0 || row >= m_bookmarks.size() || !m_document || !m_delete->isEnabled())
        return;
    RemoveBookmark(*m_document, m_bookmarks[row]);
    m_bookmarks.removeAt(row);
    // takeItem only detaches the item from the list, so it is deleted here.
    delete m_list->takeItem(row);
    if (m_list->count() > 0)
        m_list->setCurrentRow(std::min(row, m_list->count() - 1));
}

void TdlgBookmark::accept()
{
    const int row = m_list->currentRow();
    // With no current row, m_chosen is left unchanged and the dialog still closes.
    if (row >= 0 && row < m_bookmarks.size())
        m_chosen = m_bookmarks[row];
    QDialog::accept();
}

} // namespace ov
