/*
 * Exercises the commands that bring content into a note, namely insert image, insert file, paste
 * special and plain paste, and checks what they put into the editor and what they refuse. The
 * fixture replaces the note file chooser with one that records the filter it is given and returns
 * a fixed path, and whenModal answers the paste-special dialog by clicking its buttons. The last
 * two tests open an encrypted note as a second tab and make the chooser, the dialog or the picture
 * fetcher minimise the window during the command. They expect that tab to close and the other note
 * to keep its text. TearDown resets the chooser and clears the clipboard so that no later test
 * sees them.
 */
#include "support/MainWindowHarness.h"
#include "support/ModalHelper.h"
#include "documents/richtext/DocumentInsert.h"
#include "documents/crypto/EncryptedNote.h"
#include "documents/rvf/Rvf.h"
#include "support/TestFiles.h"
#include "ui/commands/MainMenus.h"
#include "ui/richtext/NoteEditorMenu.h"
#include "ui/notes/NoteTabs.h"
#include "ui/richtext/NoteTextEdit.h"
#include "ui/notes/TMyNote.h"
#include "ui/richtext/TdlgInsertLink.h"
#include "ui/richtext/TdlgPasteSpecial.h"
#include "utilities/translation/Translation.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

using namespace ov;
using namespace ov::test;

namespace {

class MainWindowPaste : public MainWindowFixture
{
protected:
    void configure(RecordingNotes &notes) override { notes.realNotes = true; }
    void TearDown() override
    {
        // The chooser and clipboard outlive a single window, so both are reset before the base
        // fixture tears down.
        SetNoteFileChooser({});
        QGuiApplication::clipboard()->clear();
        MainWindowFixture::TearDown();
    }

    // Starts with a note holding the text, the caret at its end.
    void startWithNote(const QString &text)
    {
        QTextDocument doc;
        doc.setPlainText(text);
        const QString path = m_dir.filePath(QStringLiteral("Plan.rvf"));
        writeAll(path, SaveRvf(doc));
        startUp({ QStringLiteral("--note=") + path });
        ASSERT_TRUE(note());
        ASSERT_EQ(note()->fileName(), path);
        // The caret is put at the end so that inserted content follows the note's text.
        QTextCursor end = note()->editor()->textCursor();
        end.movePosition(QTextCursor::End);
        note()->editor()->setTextCursor(end);
    }
    void chooseFile(const QString &path)
    {
        // Every filter the command passes is recorded, and the chooser returns the given path
        // without showing a dialog.
        SetNoteFileChooser([this, path](QWidget *, const QString &, const QString &filter) {
            m_filters << filter;
            return path;
        });
    }
    // Choosing a file that the command refuses changes nothing and shows
    // the message.
    void expectRefused(const char *command, const char *fileName, const QByteArray &bytes, int message)
    {
        // The text is kept so that the refusal can be shown to leave it unchanged.
        const QString before = text();
        const QString file = m_dir.filePath(QLatin1String(fileName));
        writeAll(file, bytes);
        chooseFile(file);
        action(command)->trigger();
        EXPECT_EQ(text(), before);
        // Exactly one message is expected, and it must begin with the text of the given message
        // number.
        ASSERT_EQ(m_prompter.texts().size(), 1);
        EXPECT_TRUE(m_prompter.texts().first().startsWith(GetText(message)));
    }
    TMyNote *note() const { return m_window->notesModule()->noteTabs()->activeNote(); }
    QAction *action(const char *name) const { return m_window->menus()->action(QString::fromLatin1(name)); }
    QString text() const { return note()->editor()->toPlainText(); }

    QStringList m_filters;
};

TEST_F(MainWindowPaste, insertImage_putsThePictureIntoTheNote)
{
    startWithNote(QStringLiteral("see "));
    QImage picture(7, 5, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    // The name ends in .jpg while the bytes are PNG; the expectations below need the insert to
    // succeed anyway.
    const QString file = m_dir.filePath(QStringLiteral("shot.jpg"));
    ASSERT_TRUE(picture.save(file, "PNG"));
    chooseFile(file);
    ASSERT_TRUE(action("mnuInsertImage")->isEnabled());
    action("mnuInsertImage")->trigger();
    // The inserted picture appears in the plain text as one object replacement character after
    // "see ".
    EXPECT_EQ(text(), QStringLiteral("see \uFFFC"));
    ASSERT_EQ(m_filters.size(), 1);
    // The filter must start with text 2706 followed by " (" and must list *.png among its
    // patterns.
    EXPECT_TRUE(m_filters.first().startsWith(GetText(2706) + QStringLiteral(" (")));
    EXPECT_TRUE(m_filters.first().contains(QStringLiteral("*.png")));

    // Saved with the note as PNG.
    note()->Save();
    QTextDocument saved;
    ASSERT_TRUE(LoadRvf(readAll(note()->fileName()), saved).loaded());
    const QString name = DocumentPictureNames(saved).value(0);
    // The picture loaded back from the saved note must match the original pixels.
    EXPECT_EQ(DocumentPicture(saved, name).convertToFormat(QImage::Format_RGB32), picture);

    // A file that is no picture changes nothing and says so.
    expectRefused("mnuInsertImage", "notes.png", "text", 2710);
}

TEST_F(MainWindowPaste, insertFile_insertsTextAndRefusesBinaryData)
{
    startWithNote(QStringLiteral("log: "));
    const QString log = m_dir.filePath(QStringLiteral("today.txt"));
    // The CRLF line ending arrives in the editor as a single line break.
    writeAll(log, "all quiet\r\n");
    chooseFile(log);
    action("mnuInsertFile")->trigger();
    EXPECT_EQ(text(), QStringLiteral("log: all quiet\n"));

    // The explicit length 7 keeps the three zero bytes, which a C string would end at.
    expectRefused("mnuInsertFile", "program.bin",
        QByteArray("\x7f"
                   "ELF\0\0\0",
            7),
        2709);
}

TEST_F(MainWindowPaste, pasteSpecial_insertsTheFormChosenInTheDialog)
{
    startWithNote(QString());
    // The clipboard takes ownership of the mime data passed to setMimeData.
    auto *data = new QMimeData;
    data->setText(QStringLiteral("plain"));
    data->setHtml(QStringLiteral("<i>plain</i>"));
    QGuiApplication::clipboard()->setMimeData(data);

    QStringList offered;
    whenModal<TdlgPasteSpecial>([&](TdlgPasteSpecial &dialog) {
        auto *list = dialog.findChild<QListWidget *>(QStringLiteral("lbFormats"));
        for (int i = 0; i < list->count(); ++i)
            offered << list->item(i)->text();
        // Row 1 chooses the second of the two offered forms.
        list->setCurrentRow(1);
        dialog.findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
    });
    action("mnuEditPasteSpecial")->trigger();
    // The two forms are offered in this order, with texts 2703 and 2705.
    EXPECT_EQ(offered, (QStringList { GetText(2703), GetText(2705) }));
    EXPECT_EQ(text(), QStringLiteral("plain"));
    QTextCursor c(note()->editor()->document());
    c.setPosition(2);
    // Position 2 is inside the pasted word, and it is not italic, so the second form put in plain
    // text.
    EXPECT_FALSE(c.charFormat().fontItalic());

    // OK with the dialog's own choice pastes the HTML form, so the second "plain" comes out
    // italic; position 7 is inside it.
    whenModal<TdlgPasteSpecial>(
        [](TdlgPasteSpecial &dialog) { dialog.findChild<QPushButton *>(QStringLiteral("pbOK"))->click(); });
    action("mnuEditPasteSpecial")->trigger();
    EXPECT_EQ(text(), QStringLiteral("plainplain"));
    c.setPosition(7);
    EXPECT_TRUE(c.charFormat().fontItalic());

    whenModal<TdlgPasteSpecial>([](TdlgPasteSpecial &dialog) {
        dialog.findChild<QPushButton *>(QStringLiteral("pbCancel"))->click();
    });
    action("mnuEditPasteSpecial")->trigger();
    // Cancel leaves the text as it was.
    EXPECT_EQ(text(), QStringLiteral("plainplain"));
}

// In the editor Ctrl+V pastes and Ctrl+Shift+V opens paste special.
TEST_F(MainWindowPaste, pasteKeysInTheEditor)
{
    startWithNote(QStringLiteral("> "));
    m_window->activateWindow();
    QApplication::setActiveWindow(m_window.get());
    NoteTextEdit *editor = note()->editor();
    editor->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));

    // Plain Ctrl+V pastes the clipboard text at the caret.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(), QStringLiteral("> pasted"));

    bool dialogShown = false;
    whenModal<TdlgPasteSpecial>([&](TdlgPasteSpecial &dialog) {
        dialogShown = true;
        dialog.findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
    });
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    // The dialog is handled through whenModal, and processEvents lets the key's handling finish
    // before the checks.
    QApplication::processEvents();
    EXPECT_TRUE(dialogShown);
    EXPECT_EQ(text(), QStringLiteral("> pastedpasted"));
}

TEST_F(MainWindowPaste, commandsAndTheEditorMenuFollowTheActiveNote)
{
    startWithNote(QStringLiteral("text"));
    // The editor's context menu is bound to the active note's editor.
    EXPECT_EQ(m_window->notesModule()->editorMenu()->editor(), note()->editor());
    for (const char *name : { "mnuEditPasteSpecial", "mnuInsertImage", "mnuInsertFile", "ActionSelectAll" })
        EXPECT_TRUE(action(name)->isEnabled()) << name;
    action("ActionSelectAll")->trigger();
    EXPECT_EQ(note()->editor()->textCursor().selectedText(), QStringLiteral("text"));

    // The menu of the note carries out the main window's commands.
    m_window->notesModule()->editorMenu()->prepare(QPoint(1, 1), false);
    // The context menu's Copy copies the whole selection made by Select All.
    QAction *copy = m_window->notesModule()->editorMenu()->item(QStringLiteral("mnuRightCopy"));
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("text"));

    note()->SetReadOnly(true);
    // After the note becomes read-only, switching to Notes again refreshes the actions; commands
    // that insert become disabled, and Select All stays enabled.
    m_window->SwitchModule(Module::Notes);
    for (const char *name : { "mnuEditPasteSpecial", "mnuInsertImage", "mnuInsertFile" })
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    EXPECT_TRUE(action("ActionSelectAll")->isEnabled());

    m_window->SwitchModule(Module::Todo);
    // Outside the Notes module every one of these commands is disabled.
    for (const char *name : { "mnuEditPasteSpecial", "mnuInsertImage", "mnuInsertFile", "ActionSelectAll" })
        EXPECT_FALSE(action(name)->isEnabled()) << name;
}

} // namespace

// Minimising the window while a command's dialog is open closes an open
// encrypted note with its tab; the command then leaves everything alone
// instead of inserting into the freed editor.
TEST_F(MainWindowPaste, anEncryptedNoteClosedUnderTheDialogGetsNothing)
{
    const QString picture = m_dir.filePath(QStringLiteral("shot.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture, "PNG"));
    const QString textFile = m_dir.filePath(QStringLiteral("words.txt"));
    writeAll(textFile, "inserted words");
    struct Case
    {
        const char *command;
        QString chosen; // the file the file dialog gives; none: paste special
    };
    for (const Case &k : { Case { "mnuEditPasteSpecial", QString() }, Case { "mnuInsertImage", picture },
             Case { "mnuInsertFile", textFile } }) {
        SCOPED_TRACE(k.command);
        // Each case starts its own window with the plain note, and the window is destroyed at the
        // end of the case so the next start builds a fresh one.
        startWithNote(QStringLiteral("plan"));
        const QString secret = m_dir.filePath(QStringLiteral("secret.rvfenc"));
        QTextDocument hidden;
        hidden.setPlainText(QStringLiteral("hidden"));
        // The encrypted note is written with password "pw", and the asker supplies that password
        // while it opens as a second tab.
        ASSERT_TRUE(SaveEncryptedNoteFile(secret, SaveRvf(hidden), QStringLiteral("pw")));
        TMyNote::setPasswordAsker(
            [](QWidget *, bool) { return std::optional<QString>(QStringLiteral("pw")); });
        ASSERT_TRUE(m_window->notesModule()->openNoteFile(secret, true));
        // The asker is cleared again so that it answers nothing later.
        TMyNote::setPasswordAsker({});
        ASSERT_EQ(m_window->notesModule()->noteTabs()->count(), 2);
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted words"));

        // Cases without a file use paste special; the minimise happens while its dialog is open,
        // before OK is clicked.
        if (k.chosen.isEmpty()) {
            whenModal<TdlgPasteSpecial>([this](TdlgPasteSpecial &dialog) {
                m_window->AfterMinimise(false);
                dialog.findChild<QPushButton *>(QStringLiteral("pbOK"))->click();
            });
        } else {
            // For the file commands the minimise happens inside the chooser, before the file is
            // returned to the command.
            SetNoteFileChooser([this, k](QWidget *, const QString &, const QString &) {
                m_window->AfterMinimise(false);
                return k.chosen;
            });
        }
        action(k.command)->trigger();

        // Minimising closed the encrypted note's tab, and the remaining plain note kept its text.
        ASSERT_EQ(m_window->notesModule()->noteTabs()->count(), 1);
        EXPECT_EQ(text(), QStringLiteral("plan"));
        m_window.reset();
    }
}

// The same while the pictures of pasted HTML download.
TEST_F(MainWindowPaste, anEncryptedNoteClosedWhileItsPicturesDownloadGetsNothing)
{
    startWithNote(QStringLiteral("plan"));
    const QString secret = m_dir.filePath(QStringLiteral("secret.rvfenc"));
    QTextDocument hidden;
    hidden.setPlainText(QStringLiteral("hidden"));
    ASSERT_TRUE(SaveEncryptedNoteFile(secret, SaveRvf(hidden), QStringLiteral("pw")));
    TMyNote::setPasswordAsker([](QWidget *, bool) { return std::optional<QString>(QStringLiteral("pw")); });
    ASSERT_TRUE(m_window->notesModule()->openNoteFile(secret, true));
    TMyNote::setPasswordAsker({});
    auto *html = new QMimeData;
    html->setHtml(QStringLiteral("<p>web <img src=\"http://example.org/a.png\"></p>"));
    QGuiApplication::clipboard()->setMimeData(html);
    // The fetcher minimises the window while the pasted HTML's pictures are being fetched and
    // returns no pictures. The previous fetcher is kept and restored right after the paste.
    const HtmlPictureFetcher previous = NoteTextEdit::SetPictureFetcher([this](const QStringList &) {
        m_window->AfterMinimise(false);
        return QHash<QString, QImage>();
    });

    action("ActionPaste")->trigger();
    NoteTextEdit::SetPictureFetcher(previous);

    // As with the dialogs, the encrypted tab is closed and the plain note receives none of the
    // pasted HTML.
    ASSERT_EQ(m_window->notesModule()->noteTabs()->count(), 1);
    EXPECT_EQ(text(), QStringLiteral("plan"));
}
