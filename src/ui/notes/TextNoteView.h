#pragma once

#include "ui/noteview/NoteView.h"

#include <memory>

class QTextDocument;
class QWidget;

namespace ov {

class NoteRuler;
class NoteTextEdit;

// The text kind of a note: the rich-text editor with its ruler above it;
// its document is loaded and saved as a text note's document.
class TextNoteView : public NoteView
{
public:
    explicit TextNoteView(QWidget *tab);
    ~TextNoteView() override;

    NoteKind kind() const override { return nkText; }
    void setShown(bool shown) override;
    void clear() override;
    bool loadFile(const QString &path, QString &error) override;
    bool saveFile(const QString &path) override;
    bool isModified() const override;
    void setModified(bool modified) override;
    void clearUndo() override;
    void setReadOnly(bool readOnly) override;
    void setBackground(const QColor &color) override;
    void moveCaretToStart() override;
    bool supports(NoteCommand command) const override;
    bool run(NoteCommand command) override;
    QWidget *focusTarget() const override;

    // The document in our native format; empty when a picture cannot be
    // encoded.
    QByteArray saveToBytes() const override;
    bool loadData(const QByteArray &data) override;

    // The ruler shows while the view shows and the View menu wants it.
    void setRulerWanted(bool wanted);
    void setWordWrap(bool wrap);

    NoteTextEdit *editor() const { return m_editor; }
    NoteRuler *ruler() const { return m_ruler; }
    QTextDocument *document() const;

private:
    void updateRuler();

    NoteTextEdit *m_editor = nullptr;
    NoteRuler *m_ruler = nullptr;
    std::unique_ptr<TextNoteDocument> m_document;
    bool m_shown = true;
    bool m_rulerWanted = true;
};

} // namespace ov
