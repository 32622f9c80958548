/*
 * Tests TdlgLastModifiedNotes on the NotesByDateTest fixture's note directory, with a FakeClock
 * fixed at kNow so the date column is stable. The dialog's widgets are found by object name and
 * their translated texts checked. The list is filled only when the dialog is shown, and its rows
 * must follow CollectNotesByDate order and icons. Filtering narrows the rows and returns the
 * current item to the first row. OK emits notesChosen with the absolute paths of the selected
 * rows, and Cancel closes without emitting.
 */
#include "ui/notes/TdlgLastModifiedNotes.h"
#include "support/FakeClock.h"
#include "support/NotesByDateFixture.h"
#include "ui/notes/NoteKindIcon.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

using namespace ov;
using namespace ov::test;

namespace {

using TdlgLastModifiedNotesTest = NotesByDateTest;

// Collects one column's text from the top-level rows in display order.
QStringList rows(const QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

TEST_F(TdlgLastModifiedNotesTest, dialogListsFiltersAndOpensTheSelectedNotes)
{
    test::FakeClock clock(kNow);
    TdlgLastModifiedNotes dialog(m_dir.path());
    EXPECT_EQ(dialog.windowTitle(), GetText(2359));
    auto *list = dialog.findChild<QTreeWidget *>(QStringLiteral("lvNotes"));
    auto *find = dialog.findChild<QLineEdit *>(QStringLiteral("dfFind"));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("OKBtn"));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("CancelBtn"));
    ASSERT_TRUE(list && find && ok && cancel);
    EXPECT_EQ(list->headerItem()->text(0), GetText(2143));
    EXPECT_EQ(list->headerItem()->text(1), GetText(2360));
    EXPECT_EQ(ok->text(), GetText(2361));
    EXPECT_EQ(cancel->text(), GetText(1010));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("LabelFind"))->text(), GetText(2043));

    // The directory is not read at construction; rows appear only once the dialog is shown.
    EXPECT_EQ(list->topLevelItemCount(), 0); // read when shown
    dialog.show();
    EXPECT_EQ(joined(rows(list, 0)), joined(names(CollectNotesByDate(m_dir.path()))));
    // Rows from today show a "Today," prefix with the time; older rows show a full date and time.
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Today, 09:59:00"));
    EXPECT_EQ(list->topLevelItem(3)->text(1), QStringLiteral("11-Mar-2026   10:00:00"));
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    // Every row shows the note tree's icon of its type.
    const QList<NoteByDate> notes = CollectNotesByDate(m_dir.path());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_EQ(list->topLevelItem(i)->icon(0).cacheKey(), NoteKindIcon(notes[i].type).cacheKey()) << i;
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    // The first row starts current and selected; its path has the ".dgr" extension, while the row
    // text shows the path without one.
    EXPECT_EQ(dialog.selectedPaths(), QStringList({ QDir(m_dir.path()).absoluteFilePath("Work/Plan.dgr") }));

    find->setText(QStringLiteral("work"));
    // The lowercase filter "work" still matches "Work", so matching ignores case.
    EXPECT_EQ(
        joined(rows(list, 0)), joined({ sep("/Work/Plan"), sep("/Work/Deep/Secret"), sep("/Work/x.y") }));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0)); // the first row again
    // Selecting row 2 adds to the existing selection of row 0, and the emitted paths follow row
    // order.
    list->topLevelItem(2)->setSelected(true);

    QSignalSpy chosen(&dialog, &TdlgLastModifiedNotes::notesChosen);
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toStringList(),
        QStringList({ QDir(m_dir.path()).absoluteFilePath("Work/Plan.dgr"),
            QDir(m_dir.path()).absoluteFilePath("Work/x.y.rvf") }));
}

TEST_F(TdlgLastModifiedNotesTest, cancelOpensNothing)
{
    test::FakeClock clock(kNow);
    TdlgLastModifiedNotes dialog(m_dir.path());
    QSignalSpy chosen(&dialog, &TdlgLastModifiedNotes::notesChosen);
    dialog.show();
    dialog.findChild<QPushButton *>(QStringLiteral("CancelBtn"))->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(chosen.count(), 0);
}

} // namespace
