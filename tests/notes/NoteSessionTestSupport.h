#pragma once

#include "notes/NoteSession.h"
#include "support/NoteFileFixture.h"

#include <QList>
#include <QTextDocument>
#include <optional>

namespace ov::test {

// A text document whose saving can be made to fail.
class FailableTextDocument : public TextNoteDocument
{
public:
    using TextNoteDocument::TextNoteDocument;
    QByteArray saveToBytes() const override { return failSave ? QByteArray() : TextNoteDocument::saveToBytes(); }
    bool failSave = false;
};

// One tab as the session sees it: a text document and no other kind, the
// password answers from a list, and what the session asked of the editors.
class TestTab : public NoteEditors
{
public:
    TestTab()
        : text(&doc)
        , session(*this)
    { }

    NoteDocument *document(NoteKind kind) const override
    {
        return kind == nkText ? const_cast<FailableTextDocument *>(&text) : nullptr;
    }
    void showKind(NoteKind kind) override { shown = kind; }
    void applyReadOnly(bool readOnly) override { editorsReadOnly = readOnly; }
    void textReset() override { ++textResets; }
    void startNewText() override { ++newTexts; }
    std::optional<QString> askPassword() override
    {
        ++passwordsAsked;
        return passwords.isEmpty() ? std::nullopt : passwords.takeFirst();
    }

    QTextDocument doc;
    FailableTextDocument text;
    QList<std::optional<QString>> passwords;
    int passwordsAsked = 0;
    NoteKind shown = nkNone;
    bool editorsReadOnly = false;
    int textResets = 0;
    int newTexts = 0;
    NoteSession session;
};

} // namespace ov::test
