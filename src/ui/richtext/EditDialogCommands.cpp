/*
 * Carries out the text-note editing dialogs and table commands on whichever QTextEdit is currently
 * set. setEditor wires the editor's caret and selection signals to stateChanged, and state() sums
 * up what the caret stands in so callers can enable commands. Dialog commands read the current
 * formatting to prefill their modal dialog and apply the accepted result. Most apply it through
 * edit(), which works on a copy of the editor's cursor and hands it back; the colour and font
 * commands merge straight into the editor's current char format. Each command returns false when
 * there is no writable editor, the dialog was cancelled or the helper reported no change.
 */
#include "ui/richtext/EditDialogCommands.h"

#include "core/Settings.h"
#include "documents/richtext/RichTextCommands.h"
#include "documents/richtext/RichTextFormatting.h"
#include "documents/richtext/RichTextTables.h"
#include "ui/richtext/EditDialogParts.h"
#include "ui/richtext/TdlgBulletsNumbering.h"
#include "ui/richtext/TdlgFont.h"
#include "ui/richtext/TdlgInsertSymbol.h"
#include "ui/richtext/TdlgInsertTable.h"
#include "ui/richtext/TdlgItemProperties.h"
#include "ui/richtext/TdlgParagraph.h"
#include "ui/richtext/TdlgParagraphBackground.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>

namespace ov {

EditDialogCommands::EditDialogCommands(QWidget *dialogParent, QObject *parent)
    : QObject(parent)
    , m_dialogParent(dialogParent)
{ }

EditDialogCommands::~EditDialogCommands() = default;

void EditDialogCommands::setEditor(QTextEdit *editor)
{
    // Setting the same editor again does nothing, so no duplicate connections are made and no
    // extra stateChanged is emitted.
    if (m_editor == editor)
        return;
    // Drops every connection from the old editor to this object; otherwise its caret moves would
    // still emit stateChanged.
    if (m_editor)
        disconnect(m_editor, nullptr, this, nullptr);
    m_editor = editor;
    if (m_editor) {
        connect(m_editor, &QTextEdit::cursorPositionChanged, this, &EditDialogCommands::stateChanged);
        connect(m_editor, &QTextEdit::selectionChanged, this, &EditDialogCommands::stateChanged);
    }
    // Emitted even when the new editor is null, so the enabling falls back to the all-false State.
    emit stateChanged();
}

EditDialogCommands::State EditDialogCommands::state() const
{
    // All fields start false, so with no editor every command shows disabled.
    State s;
    if (!m_editor)
        return s;
    const QTextCursor cursor = m_editor->textCursor();
    s.editor = true;
    s.writable = writable();
    s.inTable = cursor.currentTable() != nullptr;
    // Merge and split are asked only inside a table; outside one they stay false without calling
    // the helpers.
    s.canMerge = s.inTable && CanMergeTableCells(cursor);
    s.canSplit = s.inTable && CanSplitTableCells(cursor);
    s.onPicture = PictureAtCursor(cursor).has_value();
    return s;
}

bool EditDialogCommands::writable() const
{
    // m_editor is a QPointer, so an editor deleted elsewhere reads as null here and counts as not
    // writable.
    return m_editor && !m_editor->isReadOnly();
}

template<typename Edit> bool EditDialogCommands::edit(Edit &&run)
{
    // With a read-only or missing editor, run is never called and the result is false.
    if (!writable())
        return false;
    QTextCursor cursor = m_editor->textCursor();
    // run reports whether it changed the document; that value is returned as it is, while the
    // cursor is handed back in either case.
    const bool changed = run(cursor);
    // Checked again after run because the QPointer reads null if the editor was destroyed
    // meanwhile.
    if (m_editor)
        m_editor->setTextCursor(cursor);
    return changed;
}

// --- dialogs ------------------------------------------------------------------------

bool EditDialogCommands::font()
{
    if (!writable())
        return false;
    TdlgFont dialog(m_dialogParent);
    dialog.setChoice(FontChoiceOf(m_editor->currentCharFormat(), m_editor->document()->defaultFont()));
    // The dialog is modal and the editor may have been removed or made read-only while it was
    // open, hence the second writable() check.
    if (dialog.exec() != QDialog::Accepted || !writable())
        return false;
    // Only the font choice is merged, so character properties the dialog does not cover are kept.
    m_editor->mergeCurrentCharFormat(FontChoiceFormat(dialog.choice()));
    return true;
}

bool EditDialogCommands::paragraph()
{
    if (!writable())
        return false;
    TdlgParagraph dialog(Settings().rulerInInch, m_dialogParent);
    const QTextCursor cursor = m_editor->textCursor();
    dialog.setSettings(ParagraphSettingsOf(cursor.blockFormat(), m_editor->document()->indentWidth()));
    // After acceptance, writability is checked by edit() rather than here.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const ParagraphSettings settings = dialog.settings();
    // settings is captured by reference; the lambda runs synchronously inside edit(), so the local
    // is still alive.
    return edit([&](QTextCursor &c) {
        ApplyParagraphSettings(c, settings);
        return true;
    });
}

bool EditDialogCommands::bulletsAndNumbering()
{
    if (!writable())
        return false;
    TdlgBulletsNumbering dialog(m_dialogParent);
    dialog.setSettings(ListSettingsAt(m_editor->textCursor()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const ListSettings settings = dialog.settings();
    return edit([&](QTextCursor &c) {
        ApplyListSettings(c, settings);
        return true;
    });
}

bool EditDialogCommands::paragraphBackground()
{
    if (!writable())
        return false;
    TdlgParagraphBackground dialog(m_dialogParent);
    dialog.setBackground(ParagraphBackgroundAt(m_editor->textCursor()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QColor color = dialog.background();
    return edit([&](QTextCursor &c) {
        SetParagraphBackground(c, color);
        return true;
    });
}

bool EditDialogCommands::insertSymbol()
{
    if (!writable())
        return false;
    TdlgInsertSymbol dialog(m_dialogParent);
    // The symbol dialog starts at the family in effect at the caret, taken from the current char
    // format or the document's default font.
    dialog.setFontFamily(
        FontChoiceOf(m_editor->currentCharFormat(), m_editor->document()->defaultFont()).family);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QString symbol = dialog.symbol();
    const QTextCharFormat font = FontNameFormat(dialog.fontFamily());
    return edit([&](QTextCursor &c) {
        // The current char format is read inside the edit and overlaid with only the chosen
        // family, so the symbol keeps the surrounding size, colour and weight and differs only in
        // font.
        QTextCharFormat format = m_editor->currentCharFormat();
        format.merge(font);
        c.insertText(symbol, format);
        return true;
    });
}

bool EditDialogCommands::itemProperties()
{
    if (!writable())
        return false;
    // Works only with a picture at the caret; its position and format are captured before the
    // dialog opens.
    const std::optional<PictureAt> picture = PictureAtCursor(m_editor->textCursor());
    if (!picture)
        return false;
    QTextDocument &document = *m_editor->document();
    TdlgItemProperties dialog(m_dialogParent);
    dialog.setSizes(
        PictureShownSize(document, picture->format), PictureNaturalSize(document, picture->format));
    if (dialog.exec() != QDialog::Accepted || !writable())
        return false;
    // Resizes the picture at the position found before the dialog, directly on the document rather
    // than through edit(), so the caret is not handed back.
    return SetPictureSize(*m_editor->document(), picture->position, dialog.pictureSize());
}

bool EditDialogCommands::textColor()
{
    if (!writable())
        return false;
    const QTextCharFormat current = m_editor->currentCharFormat();
    // The starting colour is the format's own foreground if it has one, black otherwise.
    const QColor initial = current.hasProperty(QTextFormat::ForegroundBrush) ? current.foreground().color()
                                                                             : QColor(Qt::black);
    const std::optional<QColor> color = ChooseColor(m_dialogParent, initial);
    if (!color || !writable())
        return false;
    // A format with only the foreground set, so merging changes the colour and nothing else.
    QTextCharFormat format;
    format.setForeground(*color);
    m_editor->mergeCurrentCharFormat(format);
    return true;
}

bool EditDialogCommands::textBackground()
{
    if (!writable())
        return false;
    const QTextCharFormat current = m_editor->currentCharFormat();
    // The background starts at yellow when the text has none of its own.
    const QColor initial = current.hasProperty(QTextFormat::BackgroundBrush) ? current.background().color()
                                                                             : QColor(Qt::yellow);
    const std::optional<QColor> color = ChooseColor(m_dialogParent, initial);
    if (!color || !writable())
        return false;
    QTextCharFormat format;
    format.setBackground(*color);
    m_editor->mergeCurrentCharFormat(format);
    return true;
}

// --- commands -----------------------------------------------------------------------

bool EditDialogCommands::insertHorizontalLine()
{
    return edit([](QTextCursor &c) {
        InsertHorizontalLine(c);
        return true;
    });
}

bool EditDialogCommands::insertPageBreak()
{
    return edit([](QTextCursor &c) {
        InsertPageBreak(c);
        return true;
    });
}

bool EditDialogCommands::toggleList(bool numbered)
{
    return edit([numbered](QTextCursor &c) {
        ToggleList(c, numbered);
        return true;
    });
}

bool EditDialogCommands::changeIndent(int delta)
{
    // The result comes from ChangeIndent rather than a fixed true, so an indent change that did
    // nothing reports false.
    return edit([delta](QTextCursor &c) { return ChangeIndent(c, delta); });
}

// --- tables -------------------------------------------------------------------------

bool EditDialogCommands::tableInsert()
{
    if (!writable())
        return false;
    TdlgInsertTable dialog(m_dialogParent);
    // Prefilled from the saved settings; InsertTableWithSettings also receives Settings() for what
    // the dialog does not set.
    dialog.setValues(NewTableSettingsFrom(Settings()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const NewTableSettings values = dialog.values();
    return edit([&](QTextCursor &c) { return InsertTableWithSettings(c, values, Settings()); });
}

bool EditDialogCommands::tableProperties()
{
    // A table must be at the caret before the dialog opens.
    if (!writable() || !m_editor->textCursor().currentTable())
        return false;
    TdlgTableProperties dialog(m_dialogParent);
    dialog.setProperties(TablePropertiesOf(*m_editor->textCursor().currentTable()));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const TableProperties properties = dialog.properties();
    // Properties that fail validation are dropped without touching the table.
    if (!TablePropertiesValid(properties))
        return false;
    return edit([&](QTextCursor &c) {
        // Looked up again on the fresh cursor copy, since the table may be gone after the modal
        // dialog.
        QTextTable *table = c.currentTable();
        if (!table)
            return false;
        ApplyTableProperties(*table, properties);
        return true;
    });
}

bool EditDialogCommands::tableDelete()
{
    return edit([](QTextCursor &c) { return DeleteTable(c); });
}

bool EditDialogCommands::tableSelect()
{
    // Selecting needs an editor but not writability, so it bypasses edit() and also works on
    // read-only notes.
    if (!m_editor)
        return false;
    QTextCursor cursor = m_editor->textCursor();
    if (!SelectTable(cursor))
        return false;
    m_editor->setTextCursor(cursor);
    return true;
}

bool EditDialogCommands::tableMergeCells()
{
    return edit([](QTextCursor &c) { return MergeTableCells(c); });
}

bool EditDialogCommands::tableCellBorders(int command)
{
    // The int is converted to CellBorderCommand as it is; callers pass the menu's command value.
    return edit([command](QTextCursor &c) { return ApplyCellBorders(c, CellBorderCommand(command)); });
}

bool EditDialogCommands::tableSplitCells()
{
    return edit([](QTextCursor &c) { return SplitTableCells(c); });
}

bool EditDialogCommands::tableInsertRow(bool below)
{
    if (!writable())
        return false;
    // The caret's char format, together with the block format of the cursor copy, is passed so the
    // new cells take the caret's text and paragraph formatting.
    const QTextCharFormat text = m_editor->currentCharFormat();
    return edit([&](QTextCursor &c) { return InsertTableRow(c, below, text, c.blockFormat()); });
}

bool EditDialogCommands::tableInsertColumn(bool right)
{
    if (!writable())
        return false;
    const QTextCharFormat text = m_editor->currentCharFormat();
    return edit([&](QTextCursor &c) { return InsertTableColumn(c, right, text, c.blockFormat()); });
}

bool EditDialogCommands::tableDeleteRows()
{
    return edit([](QTextCursor &c) { return DeleteTableRows(c); });
}

bool EditDialogCommands::tableDeleteColumns()
{
    return edit([](QTextCursor &c) { return DeleteTableColumns(c); });
}

} // namespace ov
