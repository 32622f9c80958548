#pragma once

#include "documents/richtext/Bookmarks.h"

#include <QDialog>
#include <QList>
#include <optional>

class QListWidget;
class QPushButton;
class QTextDocument;

namespace ov {

// The bookmark list of a text note: title text 2217, a one-column list
// (`lbBookmarks`) of every bookmark name in document order with the first
// selected; OK (`pbOK`, 1003) or a double click chooses the selected one;
// Delete (`pbDelete`, 1009) removes the selected bookmark from the document
// and from the list; Cancel (`pbCancel`, 1004).
class TdlgBookmark : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TdlgBookmark)

public:
    explicit TdlgBookmark(QTextDocument *document, QWidget *parent = nullptr);
    ~TdlgBookmark() override;

    // A read-only note can be browsed but not changed.
    void setDeleteAllowed(bool allowed);

    // The bookmark chosen with OK or a double click.
    std::optional<Bookmark> chosen() const { return m_chosen; }

    void deleteSelected();
    void accept() override;

private:
    QTextDocument *m_document;
    QList<Bookmark> m_bookmarks;
    QListWidget *m_list = nullptr;
    QPushButton *m_delete = nullptr;
    std::optional<Bookmark> m_chosen;
};

} // namespace ov
