/*
 * Lists the notes under one folder with their modification times. The notes are read from disk
 * into m_all on the first show, and that copy is filtered into m_shown on every change of the find
 * text. Row i of the tree stands for m_shown[i], which is how selectedPaths turns selected rows
 * into paths. OK or a double click then closes the dialog and emits notesChosen with those paths.
 */
#include "ui/notes/TdlgLastModifiedNotes.h"

#include "core/Clock.h"
#include "ui/notes/NoteKindIcon.h"
#include "ui/widgets/LanguageUi.h"
#include "utilities/translation/Translation.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ov {

TdlgLastModifiedNotes::TdlgLastModifiedNotes(const QString &notesFolder, QWidget *parent)
    : QDialog(parent)
    , m_notesFolder(notesFolder)
{
    setObjectName(QStringLiteral("TdlgLastModifiedNotes"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2359));

    auto *findLabel = new QLabel(GetText(2043), this);
    findLabel->setObjectName(QStringLiteral("LabelFind"));
    m_find = new QLineEdit(this);
    m_find->setObjectName(QStringLiteral("dfFind"));
    findLabel->setBuddy(m_find);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("lvNotes"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({ GetText(2143), GetText(2360) });
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The name column takes the spare width; the time column fits its text.
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    // Sorting stays off so the row order keeps matching m_shown.
    m_list->setSortingEnabled(false);

    m_ok = new QPushButton(GetText(2361), this);
    m_ok->setObjectName(QStringLiteral("OKBtn"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(GetText(1010), this);
    m_cancel->setObjectName(QStringLiteral("CancelBtn"));

    connect(m_find, &QLineEdit::textChanged, this, &TdlgLastModifiedNotes::fill);
    connect(m_ok, &QPushButton::clicked, this, &TdlgLastModifiedNotes::openSelected);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TdlgLastModifiedNotes::openSelected);

    auto *findRow = new QHBoxLayout;
    findRow->addWidget(findLabel);
    findRow->addWidget(m_find, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(findRow);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(560, 420);
}

void TdlgLastModifiedNotes::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Only the first show reads the disk; later shows keep the list and the find text as they
    // were.
    if (!m_collected) {
        collect();
        m_list->setFocus();
    }
}

void TdlgLastModifiedNotes::collect()
{
    m_collected = true;
    m_all = CollectNotesByDate(m_notesFolder);
    fill();
}

void TdlgLastModifiedNotes::fill()
{
    m_shown = FilterNotesByDate(m_all, m_find->text());
    // Taken once, so every row's time text is measured against the same instant.
    const QDateTime now = clock().now();
    m_list->clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(m_shown.size());
    for (const NoteByDate &note : std::as_const(m_shown)) {
        auto *item = new QTreeWidgetItem({ note.displayName, NotesByDateTimeText(note.modified, now) });
        item->setIcon(0, NoteKindIcon(note.type));
        item->setToolTip(0, note.displayName);
        items << item;
    }
    m_list->addTopLevelItems(items);
    // The first row is the one Enter opens.
    if (!items.isEmpty()) {
        m_list->setCurrentItem(items.first());
        items.first()->setSelected(true);
    }
}

QStringList TdlgLastModifiedNotes::selectedPaths() const
{
    QStringList paths;
    // The row < m_shown.size() test guards the row-to-note mapping.
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        if (m_list->topLevelItem(row)->isSelected() && row < m_shown.size())
            paths << m_shown.at(row).path;
    }
    return paths;
}

void TdlgLastModifiedNotes::openSelected()
{
    // Paths are read before accept() closes the dialog. Nothing is emitted when no row is
    // selected, though the dialog still closes.
    const QStringList paths = selectedPaths();
    accept();
    if (!paths.isEmpty())
        emit notesChosen(paths);
}

} // namespace ov
