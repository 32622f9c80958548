#pragma once

#include "documents/paste/PasteFormats.h"
#include "ui/noteview/NoteView.h"

#include <QTextEdit>

namespace ov {

// The rich-text editor of a text note.
class NoteTextEdit : public QTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NoteTextEdit)

public:
    explicit NoteTextEdit(QWidget *parent = nullptr);
    ~NoteTextEdit() override;

    // The formatting, colour, alignment, clipboard and undo commands; false
    // when a clipboard command failed and nothing changed.
    bool runCommand(NoteCommand command);

    static QColor commandColor(NoteCommand command);
    // The colour of the page break markers: halfway between the text and
    // the background of the editor's palette, so that it shows on light and
    // dark backgrounds alike without looking like text.
    static QColor pageBreakMarkerColor(const QPalette &palette);

    // --- pasting and inserting (NoteTextEditPaste.cpp) -------------------------
    // Pasting takes the first form the data offers of: our native format,
    // RTF, HTML (with the pictures of the source rules), a picture, plain
    // text. Copying puts our native format on the clipboard beside plain
    // text and HTML.
    //
    // Inserts one form of the clipboard at the caret (paste special); false
    // when the note is read-only or the clipboard lacks that form.
    bool pasteAs(PasteFormat format);
    // Inserts a note file in our native format at the caret (a clip); false
    // when the file is missing or unreadable.
    bool insertNativeFile(const QString &path);
    // Fetches the pictures of pasted HTML; an empty fetcher restores the
    // standard one (HtmlPictureLoader). Tests install their own.
    static HtmlPictureFetcher SetPictureFetcher(HtmlPictureFetcher fetcher);

protected:
    // Marks every paragraph that begins a new page when printed with a
    // dashed line across its top and a small hint; neither the layout nor
    // printing changes.
    void paintEvent(QPaintEvent *event) override;
    // Ctrl+V (and the platform's other paste keys) runs the paste command,
    // which shows the busy cursor and beeps when it fails. A paragraph break
    // typed after a page break does not begin another page.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    // A picture the note does not hold stays a broken picture: it is never
    // read from the file or address its name points to.
    QVariant loadResource(int type, const QUrl &name) override;
    // Drops: a clip from the clip list (ClipDrag.h), and moving the
    // selection within this editor; nothing else.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void paintPageBreakMarkers(const QRect &area);

    bool isOwnDrag(const QDropEvent *event) const;
    // Accepts a clip, ignores foreign drags; false for a move of this
    // editor's own selection, which QTextEdit handles.
    bool decideDrag(QDragMoveEvent *event) const;
    HtmlPictureFetcher pictureFetcher();

    // The last paint drew page break markers: a change anywhere may move or
    // remove them, so the next one repaints the whole editor.
    bool m_markersShown = false;
};

} // namespace ov
