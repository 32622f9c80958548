/*
 * Shows and edits the list of note locations kept as text lines in the source's paths file. The
 * constructor loads the lines once into m_lines; each command changes m_lines and then rebuilds
 * the tree with fillList, so row i always shows line i parsed against the program path. New and
 * Edit run a TdlgNoteFolderPathEdit through m_runEditor and store the editor's line(); Delete asks
 * first. done() writes m_lines back whatever result closes the dialog, which is why showModal
 * refuses to open when NoteLocationsFileUnreadable reports the file.
 */
#include "ui/notes/TdlgNoteFolderPaths.h"

#include "core/MessageBox.h"
#include "core/Settings.h"
#include "ui/widgets/HelpTopic.h"
#include "ui/widgets/LanguageUi.h"
#include "ui/notes/TdlgNoteFolderPathEdit.h"
#include "utilities/translation/Translation.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ov {

// The lines are loaded before any widget exists; fillList at the end of the constructor shows
// them. The default runner simply execs the editor.
TdlgNoteFolderPaths::TdlgNoteFolderPaths(
    const NoteLocationsSource &source, const QString &defaultFolder, QWidget *parent)
    : QDialog(parent)
    , m_source(source)
    , m_lines(LoadNoteLocationLines(source.pathsFile))
    , m_runEditor([](TdlgNoteFolderPathEdit &editor) { return editor.exec(); })
{
    setObjectName(QStringLiteral("TdlgNoteFolderPaths"));
    ApplyInterfaceFont(this);
    setWindowTitle(GetText(2209));

    auto *defaultLabel = new QLabel(GetText(2210), this);
    defaultLabel->setObjectName(QStringLiteral("LabelDefault"));
    // The default folder is shown with native separators and is read-only; it is not part of
    // m_lines and is never saved.
    m_default = new QLineEdit(QDir::toNativeSeparators(defaultFolder), this);
    m_default->setObjectName(QStringLiteral("dfDefault"));
    m_default->setReadOnly(true);
    defaultLabel->setBuddy(m_default);

    auto *listLabel = new QLabel(GetText(2211), this);
    listLabel->setObjectName(QStringLiteral("LabelNotePaths"));
    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("vtNotePaths"));
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({ GetText(2086), GetText(2208) });
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // No in-place editing: rows change only through the editor, which keeps rows and m_lines in
    // step.
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(true);
    listLabel->setBuddy(m_list);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TdlgNoteFolderPaths::updateButtons);
    // Double-click edits whatever selectedLine() reports, not the item passed with the signal.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { editLocation(); });

    m_new = new QPushButton(GetText(1002), this);
    m_new->setObjectName(QStringLiteral("pbNew"));
    m_edit = new QPushButton(GetText(1008), this);
    m_edit->setObjectName(QStringLiteral("pbEdit"));
    m_delete = new QPushButton(GetText(1009), this);
    m_delete->setObjectName(QStringLiteral("pbDelete"));
    // Turning auto-default off keeps Enter on the Close button, the dialog's default.
    for (QPushButton *b : { m_new, m_edit, m_delete })
        b->setAutoDefault(false);
    connect(m_new, &QPushButton::clicked, this, &TdlgNoteFolderPaths::newLocation);
    connect(m_edit, &QPushButton::clicked, this, &TdlgNoteFolderPaths::editLocation);
    connect(m_delete, &QPushButton::clicked, this, &TdlgNoteFolderPaths::deleteLocation);

    auto *help = new QPushButton(GetText(2026), this);
    help->setObjectName(QStringLiteral("pbHelp"));
    help->setAutoDefault(false);
    connect(help, &QPushButton::clicked, this, [] { OpenHelpTopic(kHelpTopicNoteLocations); });
    auto *close = new QPushButton(GetText(1010), this);
    close->setObjectName(QStringLiteral("pbClose"));
    close->setDefault(true);
    // Close goes through accept() and so through done(), which saves the list.
    connect(close, &QPushButton::clicked, this, &TdlgNoteFolderPaths::accept);

    auto *listButtons = new QVBoxLayout;
    listButtons->addWidget(m_new);
    listButtons->addWidget(m_edit);
    listButtons->addWidget(m_delete);
    listButtons->addStretch();
    auto *listRow = new QHBoxLayout;
    listRow->addWidget(m_list, 1);
    listRow->addLayout(listButtons);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(defaultLabel);
    layout->addWidget(m_default);
    layout->addWidget(listLabel);
    layout->addLayout(listRow, 1);
    layout->addLayout(bottom);
    resize(560, 340);

    // -1 selects no row, so Edit and Delete start disabled.
    fillList(-1);
}

// Rebuilds every row from m_lines; a selectLine out of range selects nothing, for example 3 when
// there are three lines (indexes 0 to 2).
void TdlgNoteFolderPaths::fillList(int selectLine)
{
    m_list->clear();
    for (const QString &line : std::as_const(m_lines)) {
        const NoteLocation location = ParseNoteLocation(line, m_source.programPath);
        auto *item
            = new QTreeWidgetItem(m_list, { location.name, QDir::toNativeSeparators(location.folder) });
        // The tooltip shows the full folder when the column is too narrow for it.
        item->setToolTip(1, item->text(1));
    }
    if (selectLine >= 0 && selectLine < m_list->topLevelItemCount())
        m_list->setCurrentItem(m_list->topLevelItem(selectLine));
    updateButtons();
}

// A row's top-level index equals its index in m_lines, because fillList adds one item per line in
// order.
int TdlgNoteFolderPaths::selectedLine() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return -1;
    return m_list->indexOfTopLevelItem(selected.first());
}

void TdlgNoteFolderPaths::selectLine(int line)
{
    // An out-of-range line, such as -1, clears the selection instead of selecting.
    if (line < 0 || line >= m_list->topLevelItemCount())
        m_list->clearSelection();
    else
        m_list->setCurrentItem(m_list->topLevelItem(line));
    updateButtons();
}

void TdlgNoteFolderPaths::updateButtons()
{
    // Edit and Delete are enabled only while a row is selected, and never for an empty list.
    const bool selected = !m_lines.isEmpty() && selectedLine() >= 0;
    m_edit->setEnabled(selected);
    m_delete->setEnabled(selected);
}

void TdlgNoteFolderPaths::newLocation()
{
    TdlgNoteFolderPathEdit editor(this);
    editor.setFields(QString(), QString(), false);
    // A cancelled editor leaves m_lines and the list untouched.
    if (m_runEditor(editor) != QDialog::Accepted)
        return;
    m_lines.append(editor.line(m_source.programPath));
    // The new line goes at the end and is selected: with two lines before, it becomes index 2.
    fillList(static_cast<int>(m_lines.size()) - 1);
}

void TdlgNoteFolderPaths::editLocation()
{
    const int line = selectedLine();
    // Nothing selected (-1) means nothing to edit.
    if (line < 0 || line >= m_lines.size())
        return;
    // The editor is filled from the parsed line, and its rebuilt line replaces the stored text
    // whole.
    const NoteLocation location = ParseNoteLocation(m_lines.at(line), m_source.programPath);
    TdlgNoteFolderPathEdit editor(this);
    editor.setFields(location.name, location.folder, location.closeOnMinimize);
    if (m_runEditor(editor) != QDialog::Accepted)
        return;
    // Replaced in place, so the location keeps its position and stays selected after the rebuild.
    m_lines[line] = editor.line(m_source.programPath);
    fillList(line);
}

void TdlgNoteFolderPaths::deleteLocation()
{
    const int line = selectedLine();
    if (line < 0 || line >= m_lines.size())
        return;
    // Any answer but Yes keeps the line.
    if (ShowMessage(MessageKind::QuestionYesNo, GetText(1006)) != MessageResult::Yes)
        return;
    m_lines.removeAt(line);
    // Selects the row that moved into the deleted place, or the new last row: deleting index 0 of
    // three selects 0, index 2 of three selects 1, and deleting the only line passes -1, selecting
    // nothing.
    fillList(std::min(line, static_cast<int>(m_lines.size()) - 1));
}

// QDialog sends accept(), reject(), Esc and closing from the title bar through done(), so each of
// them saves m_lines first.
void TdlgNoteFolderPaths::done(int result)
{
    // A failed write is not reported: the file layer has already retried.
    SaveNoteLocationLines(m_source.pathsFile, m_lines);
    QDialog::done(result);
}

void TdlgNoteFolderPaths::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        OpenHelpTopic(kHelpTopicNoteLocations);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TdlgNoteFolderPaths::showModal(
    const NoteLocationsSource &source, const QString &defaultFolder, QWidget *parent)
{
    // An empty list in place of one that could not be read would be saved
    // over it when the dialog closes.
    if (NoteLocationsFileUnreadable(source.pathsFile)) {
        // The message text is fixed and untranslated; the dialog is not shown, so nothing is
        // saved.
        ShowMessage(
            MessageKind::Information, QStringLiteral("Error: Could not read file: ") + source.pathsFile);
        return;
    }
    // The dialog lives on the stack and is destroyed, after done() has saved, when exec returns.
    TdlgNoteFolderPaths dialog(source, defaultFolder, parent);
    dialog.exec();
}

void ShowLocationsDialog(QWidget *parent)
{
    // The source comes from CurrentNoteLocationsSource and the default folder from a fresh
    // Settings object.
    TdlgNoteFolderPaths::showModal(CurrentNoteLocationsSource(), Settings().defaultNotesFolder, parent);
}

} // namespace ov
