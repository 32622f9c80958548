#pragma once

// A notes folder in which a test writes rich-text notes, with the prompts
// scripted and the clock replaced: what every test of an open note needs,
// whether it drives the widget-free session or the note with its editors.

#include "core/Settings.h"
#include "documents/rvf/Rvf.h"
#include "support/FakeClock.h"
#include "support/ScriptedPrompter.h"
#include "support/SettingsFixtures.h"
#include "support/TestFiles.h"

#include <QTextDocument>

namespace ov::test {

inline QByteArray rvfOf(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return SaveRvf(doc);
}

class NoteFileTest : public NotesFolderTest
{
protected:
    void SetUp() override
    {
        NotesFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        Settings().clipsFolder = m_dir.path() + QStringLiteral("/clips");
    }

    // Writes a rich-text note into the notes folder; returns its path.
    QString notePath(const QString &name, const QString &html = QStringLiteral("<p>Hello <b>world</b></p>"))
    {
        const QString path = m_dir.filePath(name);
        writeAll(path, rvfOf(html));
        return path;
    }

    ScriptedPrompter m_prompter;
    FakeClock m_clock;
};

} // namespace ov::test
