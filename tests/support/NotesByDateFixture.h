#pragma once

// A note location with notes of every kind and the files beside them that
// are not notes, for the notes-by-date rules and their dialog.

#include "notes/NotesByDate.h"
#include "utilities/translation/Translation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ov::test {

inline const QString kLanguageFolder = QStringLiteral(OV_SOURCE_DIR "/resources/lang");
inline const QDateTime kNow(QDate(2026, 3, 14), QTime(10, 0));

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
inline std::string joined(const QStringList &list)
{
    return list.join(QLatin1Char('|')).toStdString();
}

inline QStringList names(const QList<NoteByDate> &notes)
{
    QStringList out;
    for (const NoteByDate &n : notes)
        out << n.displayName;
    return out;
}

} // namespace ov::test
