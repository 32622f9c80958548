#include "notes/NotesByDate.h"

#include "support/FakeClock.h"
#include "ui/notes/NoteKindIcon.h"
#include "ui/notes/TdlgLastModifiedNotes.h"
#include "utilities/translation/Translation.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace ov;

namespace {

const QString kLanguageFolder = QStringLiteral(OV_SOURCE_DIR "/resources/lang");
const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 0));

// A note location with notes of every kind, in the root and in subfolders,
// and the files beside them that are not notes.
class NotesByDateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder));
        m_previousLocale = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        write(QStringLiteral("b.rvf"), kNow.addSecs(-3600));
        write(QStringLiteral("A.tbl"), kNow.addDays(-3));
        write(QStringLiteral("Work/Plan.dgr"), kNow.addSecs(-60));
        write(QStringLiteral("Work/Deep/Secret.RVFENC"), kNow.addDays(-2));
        write(QStringLiteral(".hidden/h.rvf"), kNow.addDays(-10));
        write(QStringLiteral("Work/x.y.rvf"), kNow.addDays(-20));
        // Not notes: backups, lock files, the folder index, other files.
        for (const char *name : { "b.rvf_bak", "b.rvf_bak2", "b.rvf.tmp", "_folder.cfg", "readme.txt",
                 "Work/.rvf", "Work/Plan.dgr_bak3" })
            write(QLatin1String(name), kNow);
    }
    void TearDown() override { QLocale::setDefault(m_previousLocale); }

    void write(const QString &relative, const QDateTime &modified)
    {
        const QString path = m_dir.filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        f.flush();
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }

    QString sep(const char *path) const { return QDir::toNativeSeparators(QLatin1String(path)); }

    QTemporaryDir m_dir;
    QLocale m_previousLocale;
};

// Lists compare as one readable text.
std::string joined(const QStringList &list)
{
    return list.join(QLatin1Char('|')).toStdString();
}

QStringList names(const QList<NoteByDate> &notes)
{
    QStringList out;
    for (const NoteByDate &n : notes)
        out << n.displayName;
    return out;
}

TEST_F(NotesByDateTest, collectsEveryNoteNewestFirstWithItsPathBelowTheLocation)
{
    const QList<NoteByDate> notes = CollectNotesByDate(m_dir.path());
    EXPECT_EQ(joined(names(notes)),
        joined({ sep("/Work/Plan"), QStringLiteral("b"), sep("/Work/Deep/Secret"), QStringLiteral("A"),
            sep("/.hidden/h"), sep("/Work/x.y") }));
    ASSERT_EQ(notes.size(), 6);
    EXPECT_EQ(notes[0].type, etDiagram);
    EXPECT_EQ(notes[1].type, etText);
    EXPECT_EQ(notes[2].type, etEncrypted);
    EXPECT_EQ(notes[3].type, etSpreadsheet);
    EXPECT_EQ(notes[0].path, QDir(m_dir.path()).absoluteFilePath(QStringLiteral("Work/Plan.dgr")));
    EXPECT_EQ(notes[2].path, QDir(m_dir.path()).absoluteFilePath(QStringLiteral("Work/Deep/Secret.RVFENC")));
    EXPECT_EQ(notes[1].modified, kNow.addSecs(-3600));

    EXPECT_TRUE(CollectNotesByDate(m_dir.filePath(QStringLiteral("missing"))).isEmpty());
    EXPECT_TRUE(CollectNotesByDate(QString()).isEmpty());
}

TEST_F(NotesByDateTest, findTextNeedsEveryWordSomewhereInThePath)
{
    const QList<NoteByDate> notes = CollectNotesByDate(m_dir.path());
    struct Case
    {
        const char *find;
        QStringList shown;
    };
    const Case cases[] = {
        { "", names(notes) }, { "   ", names(notes) }, { "plan", { sep("/Work/Plan") } },
        { "  PLAN  work ", { sep("/Work/Plan") } }, // any case, any order, extra blanks
        { "work", { sep("/Work/Plan"), sep("/Work/Deep/Secret"), sep("/Work/x.y") } }, { "plan secret", {} },
        { "deep secret", { sep("/Work/Deep/Secret") } },
        { "a", { sep("/Work/Plan"), QStringLiteral("A") } }, // the name "A" too
    };
    for (const Case &c : cases)
        EXPECT_EQ(joined(names(FilterNotesByDate(notes, QLatin1String(c.find)))), joined(c.shown)) << c.find;
}

TEST_F(NotesByDateTest, timeColumnNamesTodayAndYesterday)
{
    struct Case
    {
        QDateTime now;
        QDateTime modified;
        QString text;
    };
    const Case cases[] = {
        { kNow, QDateTime(QDate(2026, 3, 14), QTime(8, 5, 9)), QStringLiteral("Today, 08:05:09") },
        { kNow, QDateTime(QDate(2026, 3, 14), QTime(0, 0)), QStringLiteral("Today, 00:00:00") },
        { kNow, QDateTime(QDate(2026, 3, 13), QTime(23, 59, 59)), QStringLiteral("Yesterday, 23:59:59") },
        { kNow, QDateTime(QDate(2026, 3, 12), QTime(23, 59, 59)), QStringLiteral("12-Mar-2026   23:59:59") },
        { kNow, QDateTime(QDate(2026, 3, 15), QTime(7, 0)), QStringLiteral("15-Mar-2026   07:00:00") },
        { QDateTime(QDate(2026, 1, 1), QTime(0, 30)), QDateTime(QDate(2025, 12, 31), QTime(22, 0)),
            QStringLiteral("Yesterday, 22:00:00") },
        { QDateTime(QDate(2026, 1, 1), QTime(0, 30)), QDateTime(QDate(2025, 1, 1), QTime(0, 30)),
            QStringLiteral("01-Jan-2025   00:30:00") },
    };
    for (const Case &c : cases)
        EXPECT_EQ(NotesByDateTimeText(c.modified, c.now).toStdString(), c.text.toStdString());

    ASSERT_TRUE(LoadLanguage(QStringLiteral("german.lng"), kLanguageFolder));
    EXPECT_EQ(NotesByDateTimeText(kNow.addSecs(-1), kNow), QStringLiteral("Heute, 09:59:59"));
    LoadLanguage(QStringLiteral("english.lng"), kLanguageFolder);
}

QStringList rows(const QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

TEST_F(NotesByDateTest, dialogListsFiltersAndOpensTheSelectedNotes)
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

    EXPECT_EQ(list->topLevelItemCount(), 0); // read when shown
    dialog.show();
    EXPECT_EQ(joined(rows(list, 0)), joined(names(CollectNotesByDate(m_dir.path()))));
    EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("Today, 09:59:00"));
    EXPECT_EQ(list->topLevelItem(3)->text(1), QStringLiteral("11-Mar-2026   10:00:00"));
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    // Every row shows the note tree's icon of its type.
    const QList<NoteByDate> notes = CollectNotesByDate(m_dir.path());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        EXPECT_EQ(list->topLevelItem(i)->icon(0).cacheKey(), NoteKindIcon(notes[i].type).cacheKey()) << i;
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
    EXPECT_EQ(dialog.selectedPaths(), QStringList({ QDir(m_dir.path()).absoluteFilePath("Work/Plan.dgr") }));

    find->setText(QStringLiteral("work"));
    EXPECT_EQ(
        joined(rows(list, 0)), joined({ sep("/Work/Plan"), sep("/Work/Deep/Secret"), sep("/Work/x.y") }));
    EXPECT_EQ(list->currentItem(), list->topLevelItem(0)); // the first row again
    list->topLevelItem(2)->setSelected(true);

    QSignalSpy chosen(&dialog, &TdlgLastModifiedNotes::notesChosen);
    ok->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first().toStringList(),
        QStringList({ QDir(m_dir.path()).absoluteFilePath("Work/Plan.dgr"),
            QDir(m_dir.path()).absoluteFilePath("Work/x.y.rvf") }));
}

TEST_F(NotesByDateTest, cancelOpensNothing)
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
